// Each query on the data of Italy against what the menu shows for the same
// input, through the headless front end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/queries/query_test_support.h"
#include "tests/e2e/run_bruvex.h"

namespace {

using querytest::Ask;
using querytest::Row;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Digits(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// The panel of a menu screen, as the snapshot shows it.
struct Panel {
  std::string name, locator, province, longitude, latitude, label, value, message;
};

Panel PanelOf(const e2e::Run& run, const std::string& snap) {
  Panel panel;
  panel.name = Trim(run.Text(12, 28, 35, snap));
  panel.locator = Trim(run.Text(13, 28, 6, snap));
  panel.province = Trim(run.Text(14, 28, 50, snap));
  panel.longitude = Trim(run.Text(15, 28, 10, snap));  // " 12°30'40""
  panel.latitude = Trim(run.Text(16, 29, 9, snap));
  std::string label = run.Text(17, 3, 24, snap);  // after the frame bar
  panel.label = Trim(label);
  if (!panel.label.empty() && panel.label.back() == ':') panel.label.pop_back();
  panel.value = Trim(run.Text(17, 28, 10, snap));
  panel.message = Trim(run.Text(17, 48, 30, snap));
  return panel;
}

// 41°53'30"N as the panel writes it: no hemisphere letter.
std::string WithoutHemisphere(const std::string& dms) { return dms.substr(0, dms.size() - 1); }

void ExpectPanelShowsEntry(const Panel& panel, const Row& entry) {
  EXPECT_EQ(panel.name, entry.at("name"));
  EXPECT_EQ(panel.locator, entry.at("locator"));
  EXPECT_EQ(panel.province, entry.at("province"));
  EXPECT_EQ(panel.latitude, WithoutHemisphere(entry.at("latitudeDms")));
  EXPECT_EQ(panel.longitude, WithoutHemisphere(entry.at("longitudeDms")));
  EXPECT_EQ(Digits(panel.value), entry.at("value"));
  if (!entry.at("value").empty()) {
    EXPECT_EQ(panel.label, entry.at("valueLabel"));
  }
}

Row OnlyRow(const queries::Answer& answer) {
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  EXPECT_EQ(rows.size(), 1u) << answer.out;
  return rows.empty() ? Row{} : rows[0];
}

// ---- --find and F1 --------------------------------------------------------------

struct FindCase {
  const char* typed;     // UTF-8, as a user types it
  const char* option;    // language
  const char* kind;      // expected kind; "" when F1 finds nothing; "*" when the data may hold several or none
};

// The answer's entry is the one the panel shows, or the panel's is among the candidates.
void ExpectAnswerHoldsPanelEntry(const queries::Answer& answer, const Panel& panel) {
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_FALSE(rows.empty()) << answer.out;
  if (answer.exitCode == 0) {
    ASSERT_EQ(rows.size(), 1u);
    ExpectPanelShowsEntry(panel, rows[0]);
    return;
  }
  ASSERT_EQ(answer.exitCode, 3) << answer.err;
  size_t shown = 0;
  for (const Row& row : rows) {
    if (row.at("locator") == panel.locator && row.at("province") == panel.province) ++shown;
  }
  EXPECT_EQ(shown, 1u) << answer.out;
}

class FindAgreesWithF1 : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindAgreesWithF1, SameEntryLocatorAndValue) {
  const FindCase& c = GetParam();
  const queries::Answer answer = Ask({"--find", c.typed, "--csv", c.option});
  const e2e::Run menu = e2e::RunKeys(std::string("\"") + c.typed + "\" F1 snap Esc", {c.option});
  const Panel panel = PanelOf(menu, "snap");
  const std::string kind = c.kind;
  // A "*" row may also be one the data spell differently from the typed name.
  if (kind.empty() || (kind == "*" && panel.locator.empty())) {
    EXPECT_EQ(panel.locator, "");
    // Where F1 finds nothing the query tries its forgiving steps; nothing
    // it finds then is F1's exact answer.
    if (answer.exitCode == 1) {
      EXPECT_EQ(answer.out, "");
      EXPECT_EQ(querytest::Lines(answer.err).size(), 1u) << answer.err;
      EXPECT_NE(answer.err.find(panel.message), std::string::npos) << answer.err << " / " << panel.message;
    } else {
      for (const Row& row : querytest::ReadCsv(answer.out)) EXPECT_NE(row.at("match"), "exact");
    }
    return;
  }
  if (kind == "*") {
    ExpectAnswerHoldsPanelEntry(answer, panel);
    return;
  }
  ASSERT_EQ(answer.exitCode, 0) << answer.err;
  const Row entry = OnlyRow(answer);
  ExpectPanelShowsEntry(panel, entry);
  EXPECT_EQ(entry.at("kind"), c.kind);
  EXPECT_EQ(entry.at("match"), "exact");
}

INSTANTIATE_TEST_SUITE_P(
    RealData, FindAgreesWithF1,
    ::testing::Values(FindCase{"roma", "/EN", "2"}, FindCase{"Roma", "/IT", "2"}, FindCase{"ROMA", "/FR", "2"},
                      FindCase{"aldein", "/IT", "9"}, FindCase{"aldino", "/EN", "1"},
                      FindCase{"lago di garda", "/FR", "3"}, FindCase{"monte bianco", "/EN", "4"},
                      FindCase{"passo dello stelvio", "/IT", "5"},
                      FindCase{"chiesanuova", "/EN", "2"}, FindCase{"chiesanuova (fi)", "/EN", "6"},
                      FindCase{"saint-rhemy-en-bosses", "/FR", "2"},
                      // Stored names are typed as stored: the capital É is not.
                      FindCase{"SAINT-RHÉMY-EN-BOSSES", "/FR", ""},
                      FindCase{"calliano", "/IT", "*"},
                      FindCase{"eppan an der weinstraße", "/EN", "9"},
                      // Only a to z are upper-cased: the accented small letter stays and misses.
                      FindCase{"saint-rhémy-en-bosses", "/EN", ""}, FindCase{"rom", "/EN", ""},
                      FindCase{" roma", "/IT", ""}));

TEST(FindQuery, ATypedLeadingSpaceThatF1MissesIsFoldedAway) {
  const Row folded = OnlyRow(Ask({"--find", " roma", "--csv"}));
  const Row exact = OnlyRow(Ask({"--find", "ROMA", "--csv"}));
  EXPECT_EQ(folded.at("match"), "folded");
  EXPECT_EQ(folded.at("locator"), exact.at("locator"));
}

// ---- --list and F2 ----------------------------------------------------------------

struct ListCase {
  const char* fragment;
  const char* option;
  int choice;  // the number typed at the first page's prompt
};

class ListAgreesWithF2 : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListAgreesWithF2, SameEntriesInTheSameOrder) {
  const ListCase& c = GetParam();
  const queries::Answer answer = Ask({"--list", c.fragment, "--csv", c.option});
  ASSERT_EQ(answer.exitCode, 0) << answer.err;
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_GE(rows.size(), static_cast<size_t>(c.choice));

  const e2e::Run menu = e2e::RunKeys(std::string("\"") + c.fragment + "\" F2 snap \"" + std::to_string(c.choice) +
                                         "\" Enter snap Esc",
                                     {c.option});
  // The first page: two to a line, the number, at most 29 letters of the name and the province code.
  const size_t onPage = std::min<size_t>(rows.size(), 40);
  for (size_t i = 0; i < onPage; ++i) {
    const Row& row = rows[i];
    const std::string province = row.at("province");
    const size_t open = province.find(" (");
    const std::string code = province.substr(open + 2, 2);
    char number[8];
    std::snprintf(number, sizeof number, "%2zu", (i % 40) + 1);
    const std::string name = Trim(row.at("name").substr(0, 29));
    const std::string expected = std::string(number) + " " + name + " (" + code + ")";
    const int screenRow = 2 + static_cast<int>(i / 2);
    const int column = i % 2 == 0 ? 3 : 41;
    EXPECT_EQ(Trim(menu.Text(screenRow, column, 38, "snap 1")), Trim(expected)) << "entry " << i + 1;
  }
  ExpectPanelShowsEntry(PanelOf(menu, "snap 2"), rows[static_cast<size_t>(c.choice - 1)]);
}

INSTANTIATE_TEST_SUITE_P(RealData, ListAgreesWithF2,
                         ::testing::Values(ListCase{"roma", "/EN", 3}, ListCase{"san gio", "/IT", 40},
                                           ListCase{"weinstraße", "/FR", 2}, ListCase{"lago d", "/EN", 7},
                                           ListCase{"bianco", "/IT", 1}));

TEST(ListQuery, NamesNothingWhenNoNameHoldsTheFragment) {
  const queries::Answer answer = Ask({"--list", "qqq", "--json"});
  EXPECT_EQ(answer.exitCode, 1);
  EXPECT_EQ(answer.out, "[]\n");
}

// ---- --near and F3, F4 ---------------------------------------------------------

struct NearCase {
  std::vector<std::string> words;  // after --near
  std::string keys;                // what the menu is given
  bool found;
};

class NearAgreesWithF3F4 : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearAgreesWithF3F4, SameTownTargetAndValue) {
  const NearCase& c = GetParam();
  std::vector<std::string> words = {"--near"};
  words.insert(words.end(), c.words.begin(), c.words.end());
  words.push_back("--csv");
  words.push_back("/EN");
  // The menu's own search, not the nearest by distance.
  words.push_back("--menu-box");
  const queries::Answer answer = Ask(words);
  const Panel panel = PanelOf(e2e::RunKeys(c.keys + " snap Esc", {"/EN"}), "snap");
  if (!c.found) {
    EXPECT_EQ(answer.exitCode, 1) << answer.out;
    EXPECT_EQ(panel.name, "");
    return;
  }
  ASSERT_EQ(answer.exitCode, 0) << answer.err;
  const Row near = OnlyRow(answer);
  // The menu cuts the name after its "~~" mark to the field's 35 characters.
  EXPECT_EQ(panel.name, ("~~" + near.at("name")).substr(0, 35));
  EXPECT_EQ(panel.locator, near.at("targetLocator"));
  EXPECT_EQ(panel.latitude, WithoutHemisphere(near.at("targetLatitudeDms")));
  EXPECT_EQ(panel.longitude, WithoutHemisphere(near.at("targetLongitudeDms")));
  EXPECT_EQ(panel.province, near.at("province"));
  EXPECT_EQ(Digits(panel.value), near.at("value"));
  EXPECT_EQ(panel.label, near.at("valueLabel"));
  EXPECT_TRUE(near.at("kind") == "1" || near.at("kind") == "2" || near.at("kind") == "3") << near.at("kind");

  // The town's own entry is among those --find gives for its name.
  size_t same = 0;
  for (const Row& own : querytest::ReadCsv(Ask({"--find", near.at("name"), "--csv", "/EN"}).out)) {
    if (own.at("locator") == near.at("locator")) ++same;
  }
  EXPECT_EQ(same, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    RealData, NearAgreesWithF3F4,
    ::testing::Values(NearCase{{"jn61fv"}, "Tab \"jn61fv\" F3", true},
                      NearCase{{"JN45ML"}, "Tab \"JN45ML\" F3", true},
                      NearCase{{"jn56qi"}, "Tab \"jn56qi\" F3", true},
                      NearCase{{"JM55AA"}, "Tab \"JM55AA\" F3", false},  // open sea
                      NearCase{{"41.9", "12.5"}, "Tab Tab \" 12\" \"30\" \"00\" \"41\" \"54\" \"00\" F4", true},
                      NearCase{{"45d28m", "9d11m"}, "Tab Tab \"  9\" \"11\" \"00\" \"45\" \"28\" \"00\" F4", true},
                      NearCase{{"46:29:55", "11:21:17"}, "Tab Tab \" 11\" \"21\" \"17\" \"46\" \"29\" \"55\" F4", true},
                      NearCase{{"38N", "10.5E"}, "Tab Tab \" 10\" \"30\" \"00\" \"38\" \"00\" \"00\" F4", false}));

TEST(NearQuery, FarFromItalyFindsNothingWhereTheStoredFormWouldWrap) {
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--near", "AA00AA"}, {"--near", "0", "0"}, {"--near", "-41.9", "12.5"}, {"--near", "RR99XX"}}) {
    const queries::Answer answer = Ask(words);
    EXPECT_EQ(answer.exitCode, 1) << words[1] << ": " << answer.out;
    EXPECT_EQ(answer.out, "");
  }
}

// ---- --position, --locator and the panel's conversions ------------------------------

struct ConversionCase {
  const char* locator;
  const char* latitude;  // a point in that subsquare
  const char* longitude;
  const char* keys;      // the point typed for F4
};

class ConversionsAgreeWithPanel : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionsAgreeWithPanel, CentreAndLocator) {
  const ConversionCase& c = GetParam();
  const Row centre = OnlyRow(Ask({"--position", c.locator, "--csv"}));
  const Panel f3 = PanelOf(e2e::RunKeys(std::string("Tab \"") + c.locator + "\" F3 snap Esc", {"/EN"}), "snap");
  EXPECT_EQ(f3.latitude, WithoutHemisphere(centre.at("latitudeDms")));
  EXPECT_EQ(f3.longitude, WithoutHemisphere(centre.at("longitudeDms")));

  const Row point = OnlyRow(Ask({"--locator", c.latitude, c.longitude, "--csv"}));
  const Panel f4 = PanelOf(e2e::RunKeys(std::string(c.keys) + " F4 snap Esc", {"/EN"}), "snap");
  EXPECT_EQ(point.at("locator"), f4.locator);
  EXPECT_EQ(f4.locator, centre.at("locator"));
  EXPECT_EQ(point.at("centreLatitudeDms"), centre.at("latitudeDms"));
  EXPECT_EQ(point.at("centreLongitudeDms"), centre.at("longitudeDms"));
}

INSTANTIATE_TEST_SUITE_P(
    RealData, ConversionsAgreeWithPanel,
    ::testing::Values(
        ConversionCase{"JN61FV", "41.9", "12.47", "Tab Tab \" 12\" \"28\" \"12\" \"41\" \"54\" \"00\""},
        ConversionCase{"JN45ML", "45d29m", "9d3m", "Tab Tab \"  9\" \"03\" \"00\" \"45\" \"29\" \"00\""},
        // The south-west corner of a subsquare belongs to it.
        ConversionCase{"JM78AA", "38:00:00", "14:00:00", "Tab Tab \" 14\" \"00\" \"00\" \"38\" \"00\" \"00\""},
        ConversionCase{"JN70XX", "40:59:59", "15:59:59", "Tab Tab \" 15\" \"59\" \"59\" \"40\" \"59\" \"59\""}));

}  // namespace
