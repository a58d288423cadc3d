// The words of a query, typed angles, the printed forms, exit codes and the
// great-circle distance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "queries/angle_print.h"
#include "queries/answer_records.h"
#include "queries/queries.h"
#include "queries/query_words.h"
#include "tests/queries/query_test_support.h"

namespace {

using querytest::Ask;
using querytest::Row;

// ---- Words --------------------------------------------------------------------

struct WordsCase {
  std::vector<std::string> words;
  queries::QueryKind kind;
  bool malformed;
};

class QueryWordsTable : public ::testing::TestWithParam<WordsCase> {};

TEST_P(QueryWordsTable, KindAndError) {
  const WordsCase& c = GetParam();
  const queries::QueryWords query = queries::ReadQueryWords(settings::ReadCommandLine(c.words));
  EXPECT_EQ(query.kind, c.kind);
  EXPECT_EQ(query.fault.has_value(), c.malformed) << (query.fault ? settings::Said(*query.fault) : "");
}

using queries::QueryKind;
INSTANTIATE_TEST_SUITE_P(
    Words, QueryWordsTable,
    ::testing::Values(WordsCase{{}, QueryKind::None, false}, WordsCase{{"/IT", "/NM"}, QueryKind::None, false},
                      // The menu's words are the menu's to judge.
                      WordsCase{{"--headless", "--keys", "F1"}, QueryKind::None, false},
                      WordsCase{{"--help"}, QueryKind::Help, false},
                      WordsCase{{"--find", "roma", "/?"}, QueryKind::Help, false},
                      // Without a query, "/?" is the menu's help screen.
                      WordsCase{{"/IT/?"}, QueryKind::None, false},
                      WordsCase{{"--find", "roma"}, QueryKind::Find, false},
                      WordsCase{{"--find", "reggio", "emilia", "/IT"}, QueryKind::Find, false},
                      WordsCase{{"--find"}, QueryKind::Find, true}, WordsCase{{"--find", "--json"}, QueryKind::Find, true},
                      WordsCase{{"--near", "jn61fv"}, QueryKind::Near, false},
                      WordsCase{{"--near", "41.9", "-12.5"}, QueryKind::Near, false},
                      WordsCase{{"--near", "1", "2", "3"}, QueryKind::Near, true},
                      WordsCase{{"--locator", "41.9"}, QueryKind::Locator, true},
                      WordsCase{{"--position", "JN61FV", "JN45ML"}, QueryKind::Position, true},
                      WordsCase{{"--distance", "JN61FV", "JN45ML", "--json"}, QueryKind::Distance, false},
                      WordsCase{{"--find", "roma", "--list", "roma"}, QueryKind::List, true},
                      WordsCase{{"--find", "roma", "--json", "--csv"}, QueryKind::Find, true},
                      WordsCase{{"--find", "roma", "--headless"}, QueryKind::Find, true},
                      WordsCase{{"--json"}, QueryKind::None, true},
                      // --word=value and the end of the words.
                      WordsCase{{"--find=roma"}, QueryKind::Find, false},
                      WordsCase{{"--locator=41.9", "12.5", "--precision=8"}, QueryKind::Locator, false},
                      WordsCase{{"--find", "--", "--odd"}, QueryKind::Find, false},
                      WordsCase{{"--find", "roma", "--csv=1"}, QueryKind::Find, true},
                      WordsCase{{"--find", "roma", "--keys"}, QueryKind::Find, true},
                      WordsCase{{"--keys"}, QueryKind::None, true},
                      WordsCase{{"--fnd", "--help"}, QueryKind::Help, false}));

TEST(QueryWords, LongWordsTakeTheirValueAfterAnEqualsSign) {
  EXPECT_EQ(Ask({"--find=forlì", "--json"}).out, Ask({"--find", "forlì", "--json"}).out);
  EXPECT_EQ(Ask({"--locator=41.8958", "12.4833", "--precision=10"}).out,
            Ask({"--locator", "41.8958", "12.4833", "--precision", "10"}).out);
  const queries::Answer odd = Ask({"--find", "--", "--odd"});
  EXPECT_EQ(odd.exitCode, 1) << "a name, not a word of the program: " << odd.err;
  EXPECT_EQ(Ask({"--near", "--", "41.9", "12.5"}).out, Ask({"--near", "41.9", "12.5"}).out);
  const queries::Answer value = Ask({"--find", "roma", "--json=yes", "/FR"});
  EXPECT_EQ(value.exitCode, 2);
  EXPECT_EQ(value.err, "bruvex: --json ne prend pas de valeur\n");
}

TEST(QueryWords, OptionWordsGoToTheMenuOptionsAndNamesAreJoined) {
  const queries::QueryWords query =
      queries::ReadQueryWords(settings::ReadCommandLine({"/FR", "--list", "san", "gio", "/nm", "--csv"}));
  EXPECT_EQ(query.optionWords, (std::vector<std::string>{"/FR", "/nm"}));
  EXPECT_EQ(query.arguments, (std::vector<std::string>{"san", "gio"}));
  EXPECT_EQ(query.format, queries::Format::Csv);
}

constexpr int kRomeLatitude = 41 * 3600 + 53 * 60 + 45;

TEST(AngleText, DegreesMinutesSecondsAndDecimal) {
  EXPECT_EQ(queries::DmsText(kRomeLatitude, 'N', 'S'), "41°53'45\"N");
  EXPECT_EQ(queries::DmsText(-(9 * 3600 + 2 * 60 + 30), 'E', 'W'), "9°02'30\"W");
  EXPECT_EQ(queries::DecimalDegrees(kRomeLatitude), "41.895833");
  EXPECT_EQ(queries::DecimalDegrees(-45000), "-12.500000");
}

// ---- Printed forms -------------------------------------------------------------

TEST(JsonText, EscapesQuotesBackslashesAndControlsAndKeepsUtf8) {
  EXPECT_EQ(queries::JsonString("41°53'45\"N"), "\"41°53'45\\\"N\"");
  EXPECT_EQ(queries::JsonString("a\\b"), "\"a\\\\b\"");
  EXPECT_EQ(queries::JsonString(std::string("x\x01y\n", 4)), "\"x\\u0001y\\n\"");
  EXPECT_EQ(queries::JsonString("WEINSTRAßE"), "\"WEINSTRAßE\"");
}

TEST(CsvText, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(queries::CsvField("Roma (RM) Lazio"), "Roma (RM) Lazio");
  EXPECT_EQ(queries::CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(queries::CsvField("9°02'30\"E"), "\"9°02'30\"\"E\"");
}

TEST(FindQuery, TextJsonAndCsvCarryTheSameEntryInUtf8) {
  const queries::Answer text = Ask({"--find", "eppan an der weinstraße", "/IT"});
  const queries::Answer json = Ask({"--find", "eppan an der weinstraße", "/IT", "--json"});
  const queries::Answer csv = Ask({"--find", "eppan an der weinstraße", "/IT", "--csv"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  std::vector<Row> fromJson;
  ASSERT_TRUE(querytest::ReadJson(json.out, fromJson)) << json.out;
  ASSERT_EQ(fromJson.size(), 1u);
  const std::vector<Row> fromCsv = querytest::ReadCsv(csv.out);
  ASSERT_EQ(fromCsv.size(), 1u);
  for (const char* key : {"name", "kind", "locator", "latitude", "longitude", "latitudeDms", "longitudeDms",
                          "province", "valueLabel", "value"}) {
    EXPECT_EQ(fromJson[0].at(key), fromCsv[0].at(key)) << key;
  }
  const Row& entry = fromJson[0];
  EXPECT_EQ(entry.at("name"), "EPPAN AN DER WEINSTRAßE");
  EXPECT_EQ(entry.at("kind"), "9");
  EXPECT_EQ(entry.at("valueLabel"), "Popolazione");
  EXPECT_EQ(entry.at("province"), "Bolzano (BZ) Trentino Alto Adige");
  // The text says the same, with the menu form's own labels and separator.
  EXPECT_NE(text.out.find("Nome del comune:"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("EPPAN AN DER WEINSTRAßE"), std::string::npos);
  EXPECT_NE(text.out.find(entry.at("locator")), std::string::npos);
  EXPECT_NE(text.out.find("Popolazione:"), std::string::npos);
}

TEST(FindQuery, ProvinceWithAnAccentComesOutInUtf8) {
  const std::vector<Row> rows = querytest::ReadCsv(Ask({"--find", "bagno di romagna", "--csv"}).out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("province"), "Forlì (FO) Emilia Romagna");
}

TEST(ListQuery, JsonIsAnArrayOfOneObjectPerEntry) {
  const queries::Answer json = Ask({"--list", "roma", "--json"});
  const queries::Answer text = Ask({"--list", "roma"});
  std::vector<Row> rows;
  ASSERT_TRUE(querytest::ReadJson(json.out, rows)) << json.out;
  EXPECT_EQ(rows.size(), 54u);
  EXPECT_EQ(querytest::Lines(text.out).size(), rows.size());
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].at("name"), rows[i].at("name"));
}

// ---- Exit codes ------------------------------------------------------------------

struct ExitCase {
  std::vector<std::string> words;
  int exitCode;
};

class ExitCodeTable : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodeTable, CodeAndOneLineOnStandardError) {
  const ExitCase& c = GetParam();
  const queries::Answer answer = Ask(c.words);
  EXPECT_EQ(answer.exitCode, c.exitCode) << answer.err;
  if (c.exitCode == 0) {
    EXPECT_EQ(answer.err, "");
    EXPECT_NE(answer.out, "");
  } else {
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(querytest::Lines(answer.err).size(), 1u) << answer.err;
    EXPECT_EQ(answer.err.rfind("bruvex: ", 0), 0u) << answer.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ExitCodeTable,
    ::testing::Values(ExitCase{{"--find", "roma"}, 0}, ExitCase{{"--find", "nowhere"}, 1},
                      ExitCase{{"--find", "   "}, 2}, ExitCase{{"--list", "  "}, 2},
                      ExitCase{{"--near", "jn61f"}, 2}, ExitCase{{"--near", "JS61FV"}, 2},
                      ExitCase{{"--near", "41.9", "east"}, 2},
                      // Open sea: inside the data's range there is always a nearest town, but
                      // not within the menu's 5 x 5 subsquares.
                      ExitCase{{"--near", "JM55AA"}, 0}, ExitCase{{"--near", "JM55AA", "--menu-box"}, 1},
                      ExitCase{{"--locator", "91", "0"}, 2}, ExitCase{{"--locator", "90", "0"}, 2},
                      ExitCase{{"--locator", "41.9", "12.5"}, 0}, ExitCase{{"--position", "jn61fv"}, 0},
                      ExitCase{{"--position", "JN61FVX"}, 2}, ExitCase{{"--distance", "JN61FV", "XX00AA"}, 2},
                      ExitCase{{"--find", "roma", "--bogus"}, 2}, ExitCase{{"--find", "nowhere", "--json"}, 1}));

TEST(MissingData, IsReportedAsAnUnansweredQuery) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "bruvex-queries-no-data";
  std::filesystem::create_directories(empty);
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  ASSERT_EQ(::chdir(empty.c_str()), 0);
  ::setenv("PATH", empty.c_str(), 1);
  ::unsetenv("APPEND");
  const queries::Answer answer = queries::AnswerQuery({"--find", "roma"});
  // The conversions need no data.
  const queries::Answer position = queries::AnswerQuery({"--position", "JN61FV"});
  ::setenv("PATH", savedPath.c_str(), 1);
  ASSERT_EQ(::chdir(previous), 0);
  EXPECT_EQ(answer.exitCode, 2);
  EXPECT_NE(answer.err.find("cannot find the names file bruvex.xxx"), std::string::npos) << answer.err;
  EXPECT_EQ(position.exitCode, 0);
}

TEST(RunQueryIfAsked, LeavesTheMenuItsCommandLine) {
  EXPECT_EQ(queries::RunQueryIfAsked(settings::ReadCommandLine({"/IT", "--headless"})), -1);
}

// ---- Distance --------------------------------------------------------------------

// The centre of a subsquare straight from its letters, in degrees.
void Centre(const std::string& l, double& latitude, double& longitude) {
  longitude = (l[0] - 'A') * 20.0 - 180.0 + (l[2] - '0') * 2.0 + (l[4] - 'A') / 12.0 + 1.0 / 24.0;
  latitude = (l[1] - 'A') * 10.0 - 90.0 + (l[3] - '0') * 1.0 + (l[5] - 'A') / 24.0 + 1.0 / 48.0;
}

double HaversineKm(double lat1, double lon1, double lat2, double lon2) {
  const double r = std::numbers::pi / 180.0;
  const double h = std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
  return 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(h)));
}

struct DistanceCase {
  const char* from;
  const char* to;
  double bearing;  // degrees; negative: not checked
};

class DistanceTable : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTable, AgreesWithAnIndependentHaversine) {
  const DistanceCase& c = GetParam();
  const queries::Answer answer = Ask({"--distance", c.from, c.to, "--json"});
  ASSERT_EQ(answer.exitCode, 0) << answer.err;
  std::vector<Row> rows;
  ASSERT_TRUE(querytest::ReadJson(answer.out, rows)) << answer.out;
  ASSERT_EQ(rows.size(), 1u);
  std::string from = c.from, to = c.to;
  for (char& ch : from) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (char& ch : to) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  double lat1, lon1, lat2, lon2;
  Centre(from, lat1, lon1);
  Centre(to, lat2, lon2);
  EXPECT_NEAR(std::stod(rows[0].at("distanceKm")), HaversineKm(lat1, lon1, lat2, lon2), 0.1);
  EXPECT_NEAR(std::stod(rows[0].at("fromLatitude")), lat1, 1e-6);
  EXPECT_NEAR(std::stod(rows[0].at("toLongitude")), lon2, 1e-6);
  EXPECT_EQ(rows[0].at("earthRadiusKm"), "6371");
  if (c.bearing >= 0) {
    EXPECT_NEAR(std::stod(rows[0].at("bearingDegrees")), c.bearing, 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, DistanceTable,
    ::testing::Values(DistanceCase{"JN61FV", "JN45ML", -1}, DistanceCase{"jn61fv", "jn61fv", 0},
                      // Due north and due east along the grid.
                      DistanceCase{"JN61FV", "JN61FX", 0}, DistanceCase{"JJ00AA", "KJ00AA", 90},
                      DistanceCase{"JN61FV", "JN61FU", 180}, DistanceCase{"AA00AA", "RR99XX", -1},
                      DistanceCase{"FN20XR", "JO01QM", -1}, DistanceCase{"QF56OD", "JN61FV", -1}));

}  // namespace
