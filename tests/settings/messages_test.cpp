#include <gtest/gtest.h>

#include <string>

#include "forms/embedded_forms.h"
#include "forms/forms.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

using Id = settings::MessageId;

class Messages : public ::testing::Test {
 protected:
  void TearDown() override { settings::Current().CountryCode = 0; }
  static std::string Text(uint16_t country, settings::MessageId id) {
    settings::Current().CountryCode = country;
    return settings::MessageText(id);
  }
};

// Where each message is shown: a field of the menu form (its length in the
// form of that language), or a line of the 80-column screen.
constexpr forms::FieldNumber kScreenLine = 0;
struct Place {
  settings::MessageId id;
  forms::FieldNumber field;
};
constexpr Place kPlaces[] = {
    {Id::North, 38}, {Id::South, 38}, {Id::East, 28}, {Id::West, 28},
    {Id::WrongLocator, 39}, {Id::WrongCoordinates, 39}, {Id::MissingTownName, 39}, {Id::TownNotFound, 39},
    {Id::CorruptedDataFiles, 39}, {Id::MapKeys, kScreenLine}, {Id::WriteTownNumber, kScreenLine},
    {Id::OrEnterToContinue, kScreenLine}, {Id::TownNumberPrompt, kScreenLine}, {Id::GraphicsStartFailed, kScreenLine},
    {Id::GraphicsNeedAnAdapter, kScreenLine}, {Id::OrVgaAndAllFiles, kScreenLine}, {Id::InOneDirectory, kScreenLine},
    {Id::TryTheAdapterOption, kScreenLine}, {Id::AdapterLetters, kScreenLine}, {Id::HitAKey, kScreenLine},
    {Id::FirstEntrySetLetter, 51}, {Id::SecondEntrySetLetter, 51}, {Id::Title, kScreenLine},
    {Id::Parameters, kScreenLine}, {Id::CgaOption, kScreenLine}, {Id::HerculesOption, kScreenLine},
    {Id::EgaOption, kScreenLine}, {Id::VgaOption, kScreenLine}, {Id::ItalianOption, kScreenLine},
    {Id::FrenchOption, kScreenLine}, {Id::EnglishOption, kScreenLine}, {Id::TextColourOption, kScreenLine},
    {Id::BackgroundColourOption, kScreenLine}, {Id::NoMouseOption, kScreenLine}, {Id::AreaLabel, 42},
    {Id::AltitudeLabel, 42}, {Id::PopulationLabel, 42}, {Id::NoGeographyFile, kScreenLine},
    {Id::GeographyFileDamaged, kScreenLine}, {Id::NoBoundariesFile, kScreenLine},
    {Id::BoundariesFileDamaged, kScreenLine},
};

size_t RoomOf(forms::FieldNumber field) { return field == kScreenLine ? 80 : forms::ReadField(field).size(); }

TEST_F(Messages, EveryTextFitsWhereItIsShown) {
  for (uint16_t country : {39, 33, 1}) {
    settings::Current().CountryCode = country;
    forms::LoadMenuForm();
    ASSERT_TRUE(forms::FormLoaded);
    for (const Place& place : kPlaces) {
      const std::string text = settings::MessageText(place.id);
      EXPECT_FALSE(text.empty()) << "message " << int(place.id);
      // The catalogue's French message 5 is longer than the message field:
      // the menu shows its first 30 characters.
      if (country == 33 && place.id == Id::WrongLocator) {
        EXPECT_EQ(text.size(), 37u);
        EXPECT_EQ(RoomOf(place.field), 30u);
        continue;
      }
      EXPECT_LE(text.size(), RoomOf(place.field)) << "message " << int(place.id) << " in " << country;
    }
  }
}

TEST_F(Messages, ValueLabelsFillTheirFieldAndEndInItsLastColumn) {
  for (uint16_t country : {39, 33, 1}) {
    for (Id id : {Id::AreaLabel, Id::AltitudeLabel, Id::PopulationLabel}) {
      const std::string label = Text(country, id);
      EXPECT_EQ(label.size(), 25u) << label;
      EXPECT_EQ(label.front(), '\xB3') << label;
      EXPECT_EQ(label.back(), ':') << label;
    }
  }
}

TEST_F(Messages, CountryCodeChoosesTheSection) {
  struct Case {
    uint16_t country;
    const char* west;
  } cases[] = {{39, "Ovest"}, {32, "Ouest"}, {33, "Ouest"}, {41, "Ouest"}, {352, "Ouest"},
               {0, "West"},   {1, "West"},   {44, "West"},  {49, "West"},  {65535, "West"},
               {38, "West"},  {40, "West"},  {351, "West"}, {353, "West"}, {34, "West"}};
  for (const Case& c : cases) EXPECT_EQ(Text(c.country, Id::West), c.west) << c.country;
}

TEST_F(Messages, LanguageChangesAtTheNextCall) {
  EXPECT_EQ(Text(39, Id::SecondEntrySetLetter), "T");
  EXPECT_EQ(Text(33, Id::SecondEntrySetLetter), "A");
  EXPECT_EQ(Text(44, Id::SecondEntrySetLetter), "G");
  EXPECT_EQ(Text(39, Id::SecondEntrySetLetter), "T");
  for (uint16_t country : {39, 33, 1}) EXPECT_EQ(Text(country, Id::FirstEntrySetLetter), "I");
}

TEST_F(Messages, HemisphereWordsOfItalianAndFrenchShareAllButWest) {
  for (Id id : {Id::North, Id::South, Id::East}) EXPECT_EQ(Text(39, id), Text(33, id));
  EXPECT_NE(Text(39, Id::West), Text(33, Id::West));
  EXPECT_EQ(Text(1, Id::North), "North");
  EXPECT_EQ(Text(1, Id::South), "South");
  EXPECT_EQ(Text(1, Id::East), "East");
}

TEST_F(Messages, AccentedLettersAreCodePage437Bytes) {
  EXPECT_EQ(Text(33, Id::WrongCoordinates), "Les coordonn\x82" "es sont fautives!");
  EXPECT_EQ(Text(33, Id::WriteTownNumber), "\x90" "crit le numero qui correspond \x85 la commune choisie");
  EXPECT_EQ(Text(33, Id::InOneDirectory), "fichiers de BRUVEX soient contenus dans la m\x88me directory");
  EXPECT_EQ(Text(39, Id::AdapterLetters), "dove scheda \x8A l'iniziale di: Cga Ega Hercules Vga");
  EXPECT_EQ(Text(33, Id::Parameters), "Param\x8Atres:");
  EXPECT_EQ(Text(33, Id::FrenchOption), "/FR     Langue fran\x87" "aise");
  EXPECT_EQ(Text(33, Id::BackgroundColourOption), "/Bn     Couleur de l'\x82" "cran 0-7");
}

TEST_F(Messages, ValueLabelsEndInTheFieldsLastColumn) {
  EXPECT_EQ(Text(1, Id::AreaLabel), "\xB3              Area kmq.:");
  EXPECT_EQ(Text(1, Id::AltitudeLabel), "\xB3            Altitude m.:");
  EXPECT_EQ(Text(1, Id::PopulationLabel), "\xB3               Dwellers:");
  EXPECT_EQ(Text(39, Id::PopulationLabel), "\xB3            Popolazione:");
  EXPECT_EQ(Text(33, Id::AreaLabel), "\xB3                Surface:");
}

TEST_F(Messages, RunsOfBlanksAreKept) {
  EXPECT_EQ(Text(39, Id::MapKeys), "Z:Zoom+    X:Zoom-    L:Locator  +:PopMin+  -:PopMin-  P:punti    Esc:fine");
  EXPECT_EQ(Text(1, Id::MapKeys), "Z:Zoom+  X:Zoom-  L:Loc.on/off  +:MinPop+  -:MinPop-  D:Dots on/off  Esc:exit");
  EXPECT_EQ(Text(1, Id::HerculesOption), "/H      video Hercules");
  EXPECT_EQ(Text(33, Id::WrongLocator), "Le Locator est incorrect ou manquant!");
}

TEST_F(Messages, TitleIsTheSameInEveryLanguage) {
  std::string title = Text(39, Id::Title);
  EXPECT_EQ(title.rfind("Bruvex v1.5", 0), 0u);
  EXPECT_GT(title.size(), std::string("Bruvex v1.5").size());
  EXPECT_EQ(Text(33, Id::Title), title);
  EXPECT_EQ(Text(1, Id::Title), title);
}

TEST_F(Messages, IdsOutsideTheCatalogueAreEmpty) {
  for (int id : {0, 35, 36, 40, 41, 49, 100, 255}) {
    EXPECT_EQ(Text(39, static_cast<settings::MessageId>(id)), "") << id;
    EXPECT_EQ(Text(1, static_cast<settings::MessageId>(id)), "") << id;
  }
}

// Every number that names a message has a text, and no other number does.
TEST_F(Messages, OnlyTheNamedMessagesHaveAText) {
  for (int number = 0; number < 256; ++number) {
    const Id id = static_cast<Id>(number);
    bool named = false;
    for (const Place& place : kPlaces) named = named || place.id == id;
    EXPECT_EQ(Text(1, id).empty(), !named) << number;
  }
}

}  // namespace
