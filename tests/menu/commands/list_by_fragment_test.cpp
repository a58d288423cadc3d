#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "platform/textscreen/text_screen.h"
#include "settings/settings.h"
#include "tests/towndb/search/search_test_support.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "towndb/scramble_keys.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace searchtest {
namespace {

using namespace panel;

// Window of the listing on the screen: columns 3..78, rows 2..24.
constexpr int kLeft = 3;
constexpr int kTop = 2;
constexpr int kRight = 78;
constexpr int kBottom = 24;
constexpr int kSecondColumn = kLeft + 38;

constexpr const char* kLongName = "SANTA MARIA DELLE GRAZIE A MONTELU";  // 34 characters

std::vector<datawriter::PlainEntry> SanEntries() {
  return {
      Entry(2, "SAN ANDREA", 100, 100, 11, 1),
      Entry(2, "ROMA", 200, 200, 12, 58),
      Entry(2, "BORGO SAN DALMAZZO", 300, 300, 13, 4),
      Entry(2, "CASSANO", 400, 400, 14, 15),
      Entry(9, kLongName, 500, 500, 15, 21),
      Entry(2, "VIA SAN", 600, 600, 16, 103),
      Entry(2, "SA N", 700, 700, 17, 1),
  };
}
// The matches of "SAN" in names-file order.
const char* const kSanMatches[] = {"BORGO SAN DALMAZZO", "CASSANO", "SAN ANDREA", kLongName, "VIA SAN"};

std::vector<datawriter::PlainEntry> NumberedEntries(size_t matches) {
  std::vector<datawriter::PlainEntry> entries;
  char name[32];
  for (size_t i = 0; i < matches; ++i) {
    std::snprintf(name, sizeof name, "SAN X%03zu", i);
    entries.push_back(Entry(2, name, static_cast<uint16_t>(10 * i), 100, static_cast<uint16_t>(i)));
    std::snprintf(name, sizeof name, "SAN Y%03zu", i);  // never matches
    entries.push_back(Entry(2, name, static_cast<uint16_t>(10 * i + 5), 100));
  }
  return entries;
}

std::string NumberedName(size_t i) {
  char name[32];
  std::snprintf(name, sizeof name, "SAN X%03zu", i);
  return name;
}

// An entry as the listing writes it: number, the trimmed name cut to 29,
// province code.
std::string ListedEntry(int number, const std::string& name, const std::string& code) {
  char prefix[4];
  std::snprintf(prefix, sizeof prefix, "%2d ", number);
  return prefix + text::TrimSpaces(name).substr(0, 29) + " (" + code + ")";
}

void ExpectWholeScreenWindow() {
  EXPECT_EQ(textscreen::WindowLeft(), 1);
  EXPECT_EQ(textscreen::WindowTop(), 1);
  EXPECT_EQ(textscreen::WindowRight(), 80);
  EXPECT_EQ(textscreen::WindowBottom(), 25);
}

// The last screen row, inside the window, that starts with text.
int LastRowStartingWith(const std::string& text) {
  for (int row = kBottom; row >= kTop; --row) {
    if (ScreenText(row, kLeft, kLeft + static_cast<int>(text.size()) - 1) == text) return row;
  }
  return 0;
}

class ListByFragmentTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMenu(kEnglishComma); }
};

TEST_F(ListByFragmentTest, ListsEveryMatchInOrderTwoToALineThenPrompts) {
  FixtureFiles files(SanEntries());
  Type(TownNameField, "  san ");
  PushLine("");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(KeysLeft(), 0u);
  const char* codes[] = {"CN", "MI", "TO", "BZ", "VB"};
  for (int i = 0; i < 5; ++i) {
    const int row = kTop + i / 2;
    const int column = i % 2 == 0 ? kLeft : kSecondColumn;
    const std::string expected = ListedEntry(i + 1, kSanMatches[i], codes[i]);
    EXPECT_EQ(ScreenText(row, column, column + static_cast<int>(expected.size()) - 1), expected) << i + 1;
  }
  // The name cut to its first 29 characters.
  EXPECT_EQ(ScreenText(kTop + 1, kSecondColumn, kRight), " 4 SANTA MARIA DELLE GRAZIE A MO (BZ) ");
  EXPECT_EQ(ScreenText(kTop + 2, kSecondColumn, kRight), std::string(38, ' ')) << "odd entry alone on its line";
  // The prompt starts on a fresh line after the single fifth entry.
  EXPECT_EQ(text::TrimSpaces(ScreenText(kTop + 3, kLeft, kRight)), "Write the number of the town of your choice");
  EXPECT_EQ(text::TrimSpaces(ScreenText(kTop + 4, kLeft, kRight)), "or hit Enter alone to continue");
  EXPECT_EQ(text::TrimSpaces(ScreenText(kTop + 5, kLeft, kRight)), "Town number:");
  // No choice: the fragment stays in a cleared panel.
  EXPECT_EQ(Field(TownNameField), Name35("SAN"));
  EXPECT_EQ(Trimmed(LocatorField), "");
  EXPECT_EQ(Trimmed(MessageField), "");
  ExpectWholeScreenWindow();
}

// Bytes past a short name's length are leftovers: the name is read as
// padded with spaces, so a fragment that runs into them does not match.
TEST_F(ListByFragmentTest, LeftoverBytesPastTheNameLengthNeverMatch) {
  FixtureFiles files({Entry(2, "SAN", 100, 100), Entry(2, "SANTO", 200, 200)}, [](datawriter::DataImages& images) {
    uint8_t* record = images.names.data();  // "SAN", sorted first
    towndb::ApplyNameKeyStream(record, towndb::kNameRecordSize);
    std::memcpy(record + towndb::kNameOffset + 3, "TA", 2);
    towndb::ApplyNameKeyStream(record, towndb::kNameRecordSize);
  });
  Type(TownNameField, "sant");
  PushLine("");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(text::TrimSpaces(ScreenText(kTop, kLeft, kSecondColumn - 1)), text::TrimSpaces(ListedEntry(1, "SANTO", "TO")));
  EXPECT_EQ(ScreenText(kTop, kSecondColumn, kRight), std::string(38, ' ')) << "SAN with leftover TA not listed";
}

// The names are read in blocks; matches on either side of a block's edge
// and in the last record are all listed, in file order.
TEST_F(ListByFragmentTest, MatchesAcrossBlockEdgesAreListedInOrder) {
  std::vector<datawriter::PlainEntry> entries;
  std::vector<std::string> matches;
  char name[16];
  for (int i = 0; i < 1000; ++i) {
    const bool match = (i >= 405 && i <= 412) || (i >= 816 && i <= 820) || i == 999;
    std::snprintf(name, sizeof name, match ? "N%04dQ" : "N%04d", i);
    entries.push_back(Entry(2, name, static_cast<uint16_t>(i + 1), 100));
    if (match) matches.push_back(name);
  }
  FixtureFiles files(entries);
  Type(TownNameField, "q");
  PushLine("");
  RunCommand(commands::ListByFragment);
  ASSERT_EQ(matches.size(), 14u);
  for (size_t i = 0; i < matches.size(); ++i) {
    const int row = kTop + static_cast<int>(i) / 2;
    const int column = i % 2 == 0 ? kLeft : kSecondColumn;
    const std::string expected = ListedEntry(static_cast<int>(i) + 1, matches[i], "TO");
    EXPECT_EQ(ScreenText(row, column, column + static_cast<int>(expected.size()) - 1), expected) << i + 1;
  }
  EXPECT_EQ(text::TrimSpaces(ScreenText(kTop + 7, kLeft, kRight)), "Write the number of the town of your choice");
}

struct ListedName {
  const char* stored;
  const char* listed;  // as it stands on the screen after the number
};
void PrintTo(const ListedName& c, std::ostream* os) { *os << '"' << c.stored << '"'; }

class ListedNameTest : public ListByFragmentTest, public ::testing::WithParamInterface<ListedName> {};

TEST_P(ListedNameTest, NameIsTrimmedThenCutTo29) {
  FixtureFiles files({Entry(2, GetParam().stored, 100, 100, 1, 58), Entry(2, "ZZZ", 200, 200)});
  Type(TownNameField, "tt");
  PushLine("");
  RunCommand(commands::ListByFragment);
  const std::string expected = std::string(" 1 ") + GetParam().listed + " (RM)";
  EXPECT_EQ(ScreenText(kTop, kLeft, kLeft + static_cast<int>(expected.size())), expected + " ");
}

INSTANTIATE_TEST_SUITE_P(
    Names, ListedNameTest,
    ::testing::Values(
        ListedName{"TT", "TT"},
        ListedName{"CASTROCARO TERME E TTRRA DEL SOLE", "CASTROCARO TERME E TTRRA DEL "},  // space on the 29th
        ListedName{"ABCDEFGHIJKLMNOPQRSTUVWXYZATTXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZATT"},
        ListedName{"   ABCDEFGHIJKLMNOPQRSTUVWXYZATTXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZATT"},  // leading spaces
        ListedName{"ABCDEFGHIJKLMNOPQRSTUVWXYZATT", "ABCDEFGHIJKLMNOPQRSTUVWXYZATT"}));

struct Choice {
  const char* typed;
  int chosen;  // 0: no choice
};
void PrintTo(const Choice& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class ChoiceTest : public ListByFragmentTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(ChoiceTest, TypedNumberPicksAnEntryOfThePage) {
  FixtureFiles files(SanEntries());
  Type(TownNameField, "san");
  PushLine(GetParam().typed);
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(KeysLeft(), 0u);
  const int chosen = GetParam().chosen;
  if (chosen == 0) {
    EXPECT_EQ(Field(TownNameField), Name35("SAN"));
    EXPECT_EQ(Trimmed(LocatorField), "");
    EXPECT_EQ(Trimmed(ValueField), "");
  } else {
    EXPECT_EQ(Field(TownNameField), Name35(kSanMatches[chosen - 1]));
    EXPECT_NE(Trimmed(LocatorField), "");
    EXPECT_NE(Trimmed(ProvinceLineField), "");
    EXPECT_NE(Trimmed(ValueField), "");
  }
  EXPECT_EQ(Trimmed(MessageField), "");
  ExpectWholeScreenWindow();
}

INSTANTIATE_TEST_SUITE_P(
    TypedTexts, ChoiceTest,
    ::testing::Values(Choice{"3", 3}, Choice{"5", 5}, Choice{"1", 1}, Choice{"03", 3}, Choice{" 2", 2},
                      Choice{"+1", 1}, Choice{"$2", 2}, Choice{"$A", 0}, Choice{"6", 0}, Choice{"0", 0},
                      Choice{"", 0}, Choice{"-1", 0}, Choice{"2 ", 0}, Choice{"x", 0}, Choice{"$", 0},
                      Choice{"+", 0},
                      Choice{"4123", 0},  // two characters are kept: 41, above the five entries
                      Choice{"2x9", 0}));  // "2x" does not parse

TEST_F(ListByFragmentTest, ChosenEntryIsShownWithTheKindOfItsNameRecord) {
  // The point record of "VIA SAN" (latitude 600, point 5) claims kind 3;
  // the listing goes by the name record, kind 2, and shows dwellers.
  FixtureFiles files(SanEntries(), [](datawriter::DataImages& images) {
    PlainPoint point = GetPoint(images.points, 5);
    ASSERT_EQ(point.latitude, 600);
    point.kind = 3;
    SetPoint(images.points, 5, point);
  });
  Type(TownNameField, "san");
  PushLine("5");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(Field(TownNameField), Name35("VIA SAN"));
  EXPECT_EQ(Field(ValueLabelField), "\xB3               Dwellers:");
  EXPECT_EQ(Field(ValueField), "       800");
  EXPECT_EQ(Trimmed(ProvinceLineField), "Verbano-Cusio-Ossola (VB) Piemonte");
}

TEST_F(ListByFragmentTest, ChoosingAKindNineEntrySwitchesTheSet) {
  FixtureFiles files(SanEntries());
  Type(TownNameField, "san");
  PushLine("4");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(Field(TownNameField), Name35(kLongName));
  EXPECT_EQ(settings::Current().EntrySet, 1);
  EXPECT_EQ(Field(EntrySetField), "G");
}

TEST_F(ListByFragmentTest, FortyMatchesGiveOnePrompt) {
  FixtureFiles files(NumberedEntries(40));
  Type(TownNameField, "san x");
  for (int i = 0; i < 3; ++i) PushLine("");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(KeysLeft(), 2u);
  const int prompt = LastRowStartingWith("Town number:");
  ASSERT_GT(prompt, 0);
  EXPECT_EQ(ScreenText(prompt - 3, kLeft, kLeft + 15), ListedEntry(39, NumberedName(38), "TO"));
  EXPECT_EQ(ScreenText(prompt - 3, kSecondColumn, kSecondColumn + 15), ListedEntry(40, NumberedName(39), "TO"));
  ExpectWholeScreenWindow();
}

TEST_F(ListByFragmentTest, FortyOneMatchesGiveASecondPageNumberedFromOne) {
  FixtureFiles files(NumberedEntries(41));
  Type(TownNameField, "san x");
  for (int i = 0; i < 3; ++i) PushLine("");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(KeysLeft(), 1u);
  const int prompt = LastRowStartingWith("Town number:");
  ASSERT_GT(prompt, 0);
  EXPECT_EQ(ScreenText(prompt - 3, kLeft, kLeft + 15), ListedEntry(1, NumberedName(40), "TO"));
  EXPECT_EQ(ScreenText(prompt - 3, kLeft + 16, kRight), std::string(kRight - kLeft - 15, ' '));
  EXPECT_EQ(text::TrimSpaces(ScreenText(prompt - 4, kLeft, kRight)), "");
  EXPECT_EQ(text::TrimSpaces(ScreenText(prompt - 5, kLeft, kRight)), "Town number:") << "first page's prompt";
  ExpectWholeScreenWindow();
}

struct PagedChoice {
  std::vector<std::string> lines;  // typed at the prompts, in order
  int chosen;                      // index of the match shown, -1 for none
  size_t keysLeft;
};
void PrintTo(const PagedChoice& c, std::ostream* os) {
  for (const std::string& line : c.lines) *os << '"' << line << "\" ";
}

class PagedChoiceTest : public ListByFragmentTest, public ::testing::WithParamInterface<PagedChoice> {};

TEST_P(PagedChoiceTest, ChoiceEndsTheListingAndEnterPagesOn) {
  FixtureFiles files(NumberedEntries(41));
  Type(TownNameField, "san x");
  for (const std::string& line : GetParam().lines) PushLine(line);
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(KeysLeft(), GetParam().keysLeft);
  const int chosen = GetParam().chosen;
  EXPECT_EQ(Field(TownNameField), Name35(chosen < 0 ? "SAN X" : NumberedName(static_cast<size_t>(chosen))));
  if (chosen >= 0) {
    EXPECT_EQ(Field(ValueField), text::FormatThousands(static_cast<uint32_t>(chosen) * 50, settings::ThousandsSeparator()));
  }
  ExpectWholeScreenWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PagedChoiceTest,
    ::testing::Values(PagedChoice{{"7", "", ""}, 6, 2},     // chosen on page one: no second prompt
                      PagedChoice{{"40", ""}, 39, 1},       // the last entry of a full page
                      PagedChoice{{"", "1", ""}, 40, 1},    // the only entry of page two
                      PagedChoice{{"", "2", ""}, -1, 1},    // above the one entry of page two
                      PagedChoice{{"41", "", ""}, -1, 1}));  // above the forty of page one

// Esc at the prompt, typed digits or not, ends the listing with nothing
// chosen, as after its last page: no later page, the fragment in a cleared
// panel, the whole screen given back.
struct EscapeCase {
  const char* why;
  std::vector<std::string> before;  // lines typed at the earlier prompts
  std::string typed;                // typed at the prompt before Esc
};

TEST_F(ListByFragmentTest, EscAtThePromptEndsTheListingWithNoChoice) {
  const EscapeCase cases[] = {
      {"at the first page", {}, ""},
      {"after a number typed", {}, "7"},
      {"at the second page", {""}, "1"},
  };
  for (const EscapeCase& c : cases) {
    FixtureFiles files(NumberedEntries(81));
    Type(TownNameField, "san x");
    for (const std::string& line : c.before) PushLine(line);
    for (char key : c.typed) pc::PushKey({static_cast<uint8_t>(key), 0});
    pc::PushKey({27, 0x01});
    PushLine("");  // would page on, or end the listing, if Esc had not
    RunCommand(commands::ListByFragment);
    EXPECT_EQ(KeysLeft(), 1u) << c.why;
    const int prompt = LastRowStartingWith("Town number:");
    ASSERT_GT(prompt, 0) << c.why;
    EXPECT_EQ(text::TrimSpaces(ScreenText(prompt, kLeft, kRight)), "Town number:" + c.typed) << c.why;
    EXPECT_EQ(Field(TownNameField), Name35("SAN X")) << c.why;
    EXPECT_EQ(Trimmed(LocatorField), "") << c.why;
    EXPECT_EQ(Trimmed(ValueField), "") << c.why;
    EXPECT_EQ(Trimmed(MessageField), "") << c.why;
    ExpectWholeScreenWindow();
    ClearKeys();
  }
}

TEST_F(ListByFragmentTest, NoMatchLeavesAClearedWindowAndNoPrompt) {
  FixtureFiles files(SanEntries());
  forms::DrawForm();
  const std::string rowOutside = ScreenText(kTop, 1, kLeft - 1);
  Type(TownNameField, "zzz");
  PushLine("");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(KeysLeft(), 1u);
  for (int row = kTop; row <= kBottom; ++row) {
    EXPECT_EQ(ScreenText(row, kLeft, kRight), std::string(kRight - kLeft + 1, ' ')) << "row " << row;
  }
  EXPECT_EQ(ScreenText(kTop, 1, kLeft - 1), rowOutside) << "outside the window untouched";
  EXPECT_EQ(Field(TownNameField), Name35("ZZZ"));
  EXPECT_EQ(Trimmed(MessageField), "");
  ExpectWholeScreenWindow();
}

TEST_F(ListByFragmentTest, BlankFragmentAsksForANameWithoutAWindow) {
  FixtureFiles files(SanEntries());
  forms::DrawForm();
  const std::string before = ScreenText(kTop + 5, 1, 80);
  Type(LocatorField, "JN61FV");
  Type(TownNameField, "   ");
  PushLine("");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(KeysLeft(), 1u);
  EXPECT_EQ(Trimmed(MessageField), "Missing town name!");
  EXPECT_EQ(Trimmed(LocatorField), "") << "panel cleared";
  EXPECT_EQ(ScreenText(kTop + 5, 1, 80), before);
  ExpectWholeScreenWindow();
}

struct PromptLanguage {
  uint16_t countryCode;
  const char* line1;
  const char* line2;
  const char* line3;
  const char* missing;
};
void PrintTo(const PromptLanguage& c, std::ostream* os) { *os << "country " << c.countryCode; }

class ListLanguageTest : public ::testing::TestWithParam<PromptLanguage> {};

TEST_P(ListLanguageTest, PromptsAndMessagesFollowTheCountryCode) {
  StartMenu(GetParam().countryCode);
  FixtureFiles files(SanEntries());
  Type(TownNameField, "roma");
  PushLine("1");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(text::TrimSpaces(ScreenText(kTop + 1, kLeft, kRight)), GetParam().line1);
  EXPECT_EQ(text::TrimSpaces(ScreenText(kTop + 2, kLeft, kRight)), GetParam().line2);
  EXPECT_EQ(text::TrimSpaces(ScreenText(kTop + 3, kLeft, kRight)), std::string(GetParam().line3) + "1");
  EXPECT_EQ(Trimmed(ProvinceLineField), "Roma (RM) Lazio");
  // 12 units of fifty: 600, no separator either way.
  EXPECT_EQ(Field(ValueField), "       600");
  Type(TownNameField, "");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(Trimmed(MessageField), GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ListLanguageTest,
    ::testing::Values(PromptLanguage{kItalian, "Scrivi il numero del comune prescelto",
                                     "oppure dai Invio a vuoto per continuare", "Numero del comune:",
                                     "Manca il nome del comune!"},
                      PromptLanguage{kFrench, "\x90" "crit le numero qui correspond \x85 la commune choisie",
                                     "ou donne seulement Envoi, pour continuer", "Numero de la commune:",
                                     "Il faut indiquer la commune!"},
                      PromptLanguage{kEnglish, "Write the number of the town of your choice",
                                     "or hit Enter alone to continue", "Town number:", "Missing town name!"}));

// "san gio" on the data of Italy: every name holding SAN GIO, in the order
// of the names file, forty to a page; each one can be chosen.
class ListRealDataTest : public ListByFragmentTest {
 protected:
  RealDataFiles files;
};

TEST_F(ListRealDataTest, SanGioListsEveryMatchAndEachCanBeChosen) {
  std::vector<towndb::NameRecord> matches;
  for (uint32_t i = 0; i < towndb::NameCount(); ++i) {
    const towndb::NameRecord record = towndb::ReadNameRecord(i);
    if (record.Name().find("SAN GIO") != std::string::npos) matches.push_back(record);
  }
  ASSERT_GT(matches.size(), 80u) << "the test expects three pages";
  const size_t pages = (matches.size() + 39) / 40;

  // Enter at every prompt: the last page is on the screen above the last prompt.
  Type(TownNameField, "san gio");
  for (size_t p = 0; p <= pages; ++p) PushLine("");
  RunCommand(commands::ListByFragment);
  EXPECT_EQ(KeysLeft(), 1u);
  const int prompt = LastRowStartingWith("Town number:");
  ASSERT_GT(prompt, 0);
  const size_t first = (pages - 1) * 40;
  const size_t onLast = matches.size() - first;
  const int firstRow = prompt - 2 - static_cast<int>((onLast + 1) / 2);
  for (size_t k = 0; k < onLast; ++k) {
    const towndb::NameRecord& record = matches[first + k];
    const int row = firstRow + static_cast<int>(k / 2);
    const int column = k % 2 == 0 ? kLeft : kSecondColumn;
    const std::string expected =
        ListedEntry(static_cast<int>(k + 1), record.Name(), towndb::ProvinceCode(record.province));
    EXPECT_EQ(ScreenText(row, column, column + static_cast<int>(expected.size()) - 1), expected);
  }

  ClearKeys();
  for (size_t m = 0; m < matches.size(); ++m) {
    Type(TownNameField, "SAN GIO");
    for (size_t p = 0; p < m / 40; ++p) PushLine("");
    PushLine(std::to_string(m % 40 + 1));
    RunCommand(commands::ListByFragment);
    ASSERT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Field(TownNameField), matches[m].Name()) << "match " << m;
    EXPECT_EQ(Trimmed(ProvinceLineField), towndb::ProvinceLine(matches[m].province)) << "match " << m;
  }
  ExpectWholeScreenWindow();
}

}  // namespace
}  // namespace searchtest
