// The keys --find compares names by: letters with the umlauts written
// either way, the words of a typed text with its abbreviations, the
// readings of the saints' abbreviations and their bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "queries/find_keys.h"

namespace {

using queries::Umlauts;
using Words = std::vector<std::string>;

// Code page 437: Ä 8E, Ö 99, Ü 9A, ä 84, ö 94, ü 81, ß E1, é 82.
TEST(FindKeys, LetterKeysWriteTheUmlautsEitherWay) {
  struct {
    const char* cp437;
    const char* plain;
    const char* spelled;
  } const cases[] = {
      {"V\x99LS AM SCHLERN", "VOLSAMSCHLERN", "VOELSAMSCHLERN"},
      {"VILLN\x99\xE1", "VILLNOSS", "VILLNOESS"},
      {"M\x9AHLBACH", "MUHLBACH", "MUEHLBACH"},
      {"m\x81hlbach", "MUHLBACH", "MUEHLBACH"},
      {"\x8E" "RA", "ARA", "AERA"},
      {"L'AQUILA", "LAQUILA", "LAQUILA"},
      {"FORLI'", "FORLI", "FORLI"},
      {"caf\x82 1900", "CAFE1900", "CAFE1900"},
      {"  - / . ", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(queries::LetterKey(c.cp437, Umlauts::Plain), c.plain) << c.plain;
    EXPECT_EQ(queries::LetterKey(c.cp437, Umlauts::SpelledOut), c.spelled) << c.spelled;
  }
  EXPECT_EQ(queries::KeyWords("SANT'ANGELO DEI LOMBARDI"), (Words{"SANT", "ANGELO", "DEI", "LOMBARDI"}));
  EXPECT_EQ(queries::KeyWords("GR\x99" "DEN", Umlauts::SpelledOut), (Words{"GROEDEN"}));
}

TEST(FindKeys, OwnNameLeavesTheBracketsOut) {
  EXPECT_EQ(queries::OwnName("SAN BARTOLOMEO (REGGIO NELL'EMILIA)"), "SAN BARTOLOMEO");
  EXPECT_EQ(queries::OwnName("SAN LEONARDO (PN)"), "SAN LEONARDO");
  EXPECT_EQ(queries::OwnName("ROMA"), "ROMA");
  EXPECT_EQ(queries::OwnName("PIAZZA (SENZA CHIUSA"), "PIAZZA (SENZA CHIUSA");
}

TEST(FindKeys, TypedWordsReadEachAbbreviationAsOneWord) {
  struct {
    const char* folded;
    Words words;
  } const cases[] = {
      {"S. SEVERO", {"S", "SEVERO"}},
      {"S.SEVERO", {"S", "SEVERO"}},
      {"S GIOVANNI ROTONDO", {"S", "GIOVANNI", "ROTONDO"}},
      {"STA MARINELLA", {"STA", "MARINELLA"}},
      {"S.TA MARINELLA", {"STA", "MARINELLA"}},
      {"STO. STEFANO", {"STO", "STEFANO"}},
      {"SS. COSMA E DAMIANO", {"SS", "COSMA", "E", "DAMIANO"}},
      {"ST. ULRICH", {"ST", "ULRICH"}},
      // Words that only begin like an abbreviation are words.
      {"STAZZEMA SSANO STORO", {"STAZZEMA", "SSANO", "STORO"}},
      {"S.TOMMASO", {"S", "TOMMASO"}},
  };
  for (const auto& c : cases) EXPECT_EQ(queries::TypedWords(c.folded), c.words) << c.folded;
}

TEST(FindKeys, TheSaintsWordsMatchTheirReadingsAndNothingElse) {
  struct {
    const char* typed;
    const char* stored;
    bool match;
  } const cases[] = {
      {"S", "SAN", true},        {"S", "SANTA", true},    {"S", "SANT", true},   {"S", "SANTI", false},
      {"STA", "SANTA", true},    {"STA", "SAN", false},   {"STO", "SANTO", true}, {"SS", "SANTI", true},
      {"ST", "SANKT", true},     {"ST", "SAINT", true},   {"SANKT", "ST", true}, {"SAN", "S", true},
      {"SANTA", "STA", true},    {"S", "STA", true},      {"SAN", "SANTO", false}, {"ROMA", "ROMA", true},
      {"ROMA", "ROME", false},   {"S", "SEVERO", false},
  };
  for (const auto& c : cases) EXPECT_EQ(queries::WordsMatch(c.typed, c.stored), c.match) << c.typed << " " << c.stored;
}

TEST(FindKeys, SmallWordsAreSmall) {
  for (const char* word : {"E", "ED", "DI", "DEL", "LA", "NELL", "AN", "DER", "IM", "DE"}) {
    EXPECT_TRUE(queries::IsStopWord(word)) << word;
  }
  for (const char* word : {"S", "SAN", "PO", "VI", "MONTE", "VAL", "ROMA"}) EXPECT_FALSE(queries::IsStopWord(word)) << word;
}

TEST(FindKeys, TheReadingsOfAbbreviationsAreBounded) {
  EXPECT_EQ(queries::SaintReadings("S. SEVERO"), (Words{"SANSEVERO", "SANTOSEVERO", "SANTASEVERO", "SANTSEVERO"}));
  EXPECT_EQ(queries::SaintReadings("SANKT ULRICH"), (Words{"STULRICH"}));
  EXPECT_EQ(queries::SaintReadings("SS COSMA E DAMIANO"), (Words{"SANTICOSMAEDAMIANO"}));
  // No abbreviation, or nothing but abbreviations: no reading.
  EXPECT_TRUE(queries::SaintReadings("ROMA").empty());
  EXPECT_TRUE(queries::SaintReadings("S. S. S.").empty());
  // Two of S are sixteen readings; from three on, kMostReadings.
  EXPECT_EQ(queries::SaintReadings("S. S. X").size(), 16u);
  for (int copies = 3; copies <= 40; ++copies) {
    std::string typed;
    for (int i = 0; i < copies; ++i) typed += "S. ";
    const Words readings = queries::SaintReadings(typed + "X");
    ASSERT_EQ(readings.size(), queries::kMostReadings) << copies;
    std::string first;
    for (int i = 0; i < copies; ++i) first += "SAN";
    EXPECT_EQ(readings.front(), first + "X");
  }
}

}  // namespace
