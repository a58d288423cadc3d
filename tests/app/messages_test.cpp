#include "app/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"

namespace {

class Messages : public ::testing::Test {
 protected:
  void TearDown() override { app::CountryCode = 0; }
  static std::string Text(uint16_t country, app::MessageId id) {
    app::CountryCode = country;
    return app::MessageText(id);
  }
};

// Lengths in characters of code page 437, Italian / French / English.
struct Lengths {
  app::MessageId id;
  size_t italian, french, english;
};
constexpr Lengths kLengths[] = {
    {1, 4, 4, 5},    {2, 3, 3, 5},    {3, 3, 3, 4},    {4, 5, 5, 4},    {5, 26, 37, 25},
    {6, 23, 30, 25}, {7, 25, 28, 18}, {8, 19, 17, 15}, {9, 16, 25, 21}, {10, 74, 80, 77},
    {11, 37, 51, 43}, {12, 39, 40, 30}, {13, 18, 21, 12}, {14, 51, 23, 32}, {15, 56, 52, 53},
    {16, 62, 54, 54}, {17, 46, 57, 34}, {18, 47, 27, 41}, {19, 49, 61, 58}, {20, 31, 37, 21},
    {21, 1, 1, 1},   {22, 1, 1, 1},   {24, 22, 11, 11}, {25, 24, 23, 17}, {26, 29, 28, 22},
    {27, 24, 23, 17}, {28, 24, 23, 17}, {29, 23, 24, 24}, {30, 23, 24, 23}, {31, 22, 23, 24},
    {32, 24, 28, 22}, {33, 25, 30, 28}, {34, 24, 20, 23}, {42, 25, 25, 25}, {43, 25, 25, 25},
    {44, 25, 25, 25}, {45, 18, 18, 17}, {46, 21, 21, 22},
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
  for (const Case& c : cases) EXPECT_EQ(Text(c.country, 4), c.west) << c.country;
}

TEST_F(Messages, LanguageChangesAtTheNextCall) {
  EXPECT_EQ(Text(39, 22), "T");
  EXPECT_EQ(Text(33, 22), "A");
  EXPECT_EQ(Text(44, 22), "G");
  EXPECT_EQ(Text(39, 22), "T");
  for (uint16_t country : {39, 33, 1}) EXPECT_EQ(Text(country, 21), "I");
}

TEST_F(Messages, HemisphereWordsOfItalianAndFrenchShareAllButWest) {
  for (app::MessageId id = 1; id <= 3; ++id) EXPECT_EQ(Text(39, id), Text(33, id));
  EXPECT_NE(Text(39, 4), Text(33, 4));
  EXPECT_EQ(Text(1, 1), "North");
  EXPECT_EQ(Text(1, 2), "South");
  EXPECT_EQ(Text(1, 3), "East");
}

TEST_F(Messages, AccentedLettersAreCodePage437Bytes) {
  EXPECT_EQ(Text(33, 6), "Les coordonn\x82" "es sont fautives!");
  EXPECT_EQ(Text(33, 11), "\x90" "crit le numero qui correspond \x85 la commune choisie");
  EXPECT_EQ(Text(33, 17), "fichiers de BRUVEX soient contenus dans la m\x88me directory");
  EXPECT_EQ(Text(39, 19), "dove scheda \x8A l'iniziale di: Cga Ega Hercules Vga");
  EXPECT_EQ(Text(33, 24), "Param\x8Atres:");
  EXPECT_EQ(Text(33, 30), "/FR     Langue fran\x87" "aise");
  EXPECT_EQ(Text(33, 33), "/Bn     Couleur de l'\x82" "cran 0-7");
}

TEST_F(Messages, ValueLabelsEndInTheFieldsLastColumn) {
  EXPECT_EQ(Text(1, 42), "\xB3              Area kmq.:");
  EXPECT_EQ(Text(1, 43), "\xB3            Altitude m.:");
  EXPECT_EQ(Text(1, 44), "\xB3               Dwellers:");
  EXPECT_EQ(Text(39, 44), "\xB3            Popolazione:");
  EXPECT_EQ(Text(33, 42), "\xB3                Surface:");
}

TEST_F(Messages, RunsOfBlanksAreKept) {
  EXPECT_EQ(Text(39, 10), "Z:Zoom+    X:Zoom-    L:Locator  +:PopMin+  -:PopMin-  P:punti    Esc:fine");
  EXPECT_EQ(Text(1, 10), "Z:Zoom+  X:Zoom-  L:Loc.on/off  +:MinPop+  -:MinPop-  D:Dots on/off  Esc:exit");
  EXPECT_EQ(Text(1, 26), "/H      video Hercules");
  EXPECT_EQ(Text(33, 5), "Le Locator est incorrect ou manquant!");
}

TEST_F(Messages, TitleIsTheSameInEveryLanguage) {
  std::string title = Text(39, 23);
  EXPECT_EQ(title.rfind("Bruvex v1.5", 0), 0u);
  EXPECT_GT(title.size(), std::string("Bruvex v1.5").size());
  EXPECT_EQ(Text(33, 23), title);
  EXPECT_EQ(Text(1, 23), title);
}

TEST_F(Messages, IdsOutsideTheCatalogueAreEmpty) {
  for (int id : {0, 35, 36, 40, 41, 47, 100, 255}) {
    EXPECT_EQ(Text(39, static_cast<app::MessageId>(id)), "") << id;
    EXPECT_EQ(Text(1, static_cast<app::MessageId>(id)), "") << id;
  }
}

}  // namespace
