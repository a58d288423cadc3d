#include "settings/messages.h"

#include <gtest/gtest.h>

#include <string>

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

// Lengths in characters of code page 437, Italian / French / English.
struct Lengths {
  settings::MessageId id;
  size_t italian, french, english;
};
constexpr Lengths kLengths[] = {
    {Id::North, 4, 4, 5},
    {Id::South, 3, 3, 5},
    {Id::East, 3, 3, 4},
    {Id::West, 5, 5, 4},
    {Id::WrongLocator, 26, 37, 25},
    {Id::WrongCoordinates, 23, 30, 25},
    {Id::MissingTownName, 25, 28, 18},
    {Id::TownNotFound, 19, 17, 15},
    {Id::CorruptedDataFiles, 16, 25, 21},
    {Id::MapKeys, 74, 80, 77},
    {Id::WriteTownNumber, 37, 51, 43},
    {Id::OrEnterToContinue, 39, 40, 30},
    {Id::TownNumberPrompt, 18, 21, 12},
    {Id::GraphicsStartFailed, 51, 23, 32},
    {Id::GraphicsNeedAnAdapter, 56, 52, 53},
    {Id::OrVgaAndAllFiles, 62, 54, 54},
    {Id::InOneDirectory, 46, 57, 34},
    {Id::TryTheAdapterOption, 47, 27, 41},
    {Id::AdapterLetters, 49, 61, 58},
    {Id::HitAKey, 31, 37, 21},
    {Id::FirstEntrySetLetter, 1, 1, 1},
    {Id::SecondEntrySetLetter, 1, 1, 1},
    {Id::Parameters, 22, 11, 11},
    {Id::CgaOption, 24, 23, 17},
    {Id::HerculesOption, 29, 28, 22},
    {Id::EgaOption, 24, 23, 17},
    {Id::VgaOption, 24, 23, 17},
    {Id::ItalianOption, 23, 24, 24},
    {Id::FrenchOption, 23, 24, 23},
    {Id::EnglishOption, 22, 23, 24},
    {Id::TextColourOption, 24, 28, 22},
    {Id::BackgroundColourOption, 25, 30, 28},
    {Id::NoMouseOption, 24, 20, 23},
    {Id::AreaLabel, 25, 25, 25},
    {Id::AltitudeLabel, 25, 25, 25},
    {Id::PopulationLabel, 25, 25, 25},
    {Id::NoGeographyFile, 18, 18, 17},
    {Id::GeographyFileDamaged, 21, 21, 22},
};

TEST_F(Messages, EveryTextHasItsLengthInEveryLanguage) {
  for (const Lengths& l : kLengths) {
    EXPECT_EQ(Text(39, l.id).size(), l.italian) << "message " << int(l.id);
    EXPECT_EQ(Text(33, l.id).size(), l.french) << "message " << int(l.id);
    EXPECT_EQ(Text(1, l.id).size(), l.english) << "message " << int(l.id);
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
  for (int id : {0, 35, 36, 40, 41, 47, 100, 255}) {
    EXPECT_EQ(Text(39, static_cast<settings::MessageId>(id)), "") << id;
    EXPECT_EQ(Text(1, static_cast<settings::MessageId>(id)), "") << id;
  }
}

// Every number that names a message has a text, and no other number does.
TEST_F(Messages, OnlyTheNamedMessagesHaveAText) {
  for (int number = 0; number < 256; ++number) {
    const Id id = static_cast<Id>(number);
    bool named = id == Id::Title;
    for (const Lengths& l : kLengths) named = named || l.id == id;
    EXPECT_EQ(Text(1, id).empty(), !named) << number;
  }
}

}  // namespace
