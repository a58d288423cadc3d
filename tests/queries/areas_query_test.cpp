// --where and --square, and what --near takes from the area file: named
// places, the messages off Italy in each language, the shares of squares
// against the brute force over the source polygons, batches, and the area
// file missing or damaged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "geo/great_circle.h"
#include "geography/areas/areas.h"
#include "tests/queries/query_test_support.h"

namespace {

using querytest::Ask;
using querytest::AskWithInput;
using querytest::Row;

Row OneJsonObject(const queries::Answer& answer) {
  std::vector<Row> rows;
  EXPECT_TRUE(querytest::ReadJson(answer.out, rows)) << answer.out;
  EXPECT_EQ(rows.size(), 1u) << answer.out;
  return rows.empty() ? Row{} : rows.front();
}

// ---- --where ------------------------------------------------------------------

struct WhereCase {
  const char* what;
  std::vector<std::string> point;  // a latitude and a longitude, or a locator
  const char* istat;               // the comune; empty off Italy
  const char* provinceCode;
  const char* region;
  const char* nearest;             // the nearest seat
};
const WhereCase kPlaces[] = {
    {"the Colosseum", {"41.8902", "12.4922"}, "058091", "RM", "Lazio", "ROMA"},
    {"a locator's centre", {"JN61FV"}, "058091", "RM", "Lazio", "ROMA"},
    {"the west of Quartu Sant'Elena, nearer Quartucciu's seat", {"39.2430", "9.1670"}, "092051", "CA", "Sardegna",
     "QUARTUCCIU"},
    {"Campione d'Italia, the enclave in Switzerland", {"45.9685", "8.9720"}, "013040", "CO", "Lombardia",
     "CAMPIONE D'ITALIA"},
    {"Moransengo, in the hole of the June 2023 limits", {"45.1152", "8.0249"}, "005122", "AT", "Piemonte", ""},
    {"Lake Garda off Toscolano-Maderno: the lake lies in the comuni's limits", {"45.65", "10.65"}, "017187", "BS",
     "Lombardia", ""},
    {"Ponza, the island", {"40.8954", "12.9588"}, "059018", "LT", "Lazio", "PONZA"},
    {"Monza, a province made after 2005", {"45.5845", "9.2744"}, "108033", "MB", "Lombardia", "MONZA"},
    {"Bolzano, a bilingual name", {"46.4983", "11.3548"}, "021008", "BZ", "Trentino-Alto Adige/S\xC3\xBC" "dtirol",
     ""},
};

TEST(Where, NamedPlacesAnswerTheirComuneProvinceAndRegion) {
  for (const WhereCase& c : kPlaces) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words = {"--where"};
    words.insert(words.end(), c.point.begin(), c.point.end());
    words.push_back("--json");
    const queries::Answer answer = Ask(words);
    ASSERT_EQ(answer.exitCode, 0) << answer.err;
    const Row row = OneJsonObject(answer);
    EXPECT_EQ(row.at("istatCode"), c.istat);
    EXPECT_EQ(row.at("provinceCode"), c.provinceCode);
    EXPECT_EQ(row.at("region"), c.region);
    if (*c.nearest != '\0') {
      EXPECT_EQ(row.at("nearestName"), c.nearest);
    }
    EXPECT_FALSE(row.at("comune").empty());
    EXPECT_GE(std::stod(row.at("nearestDistanceKm")), 0.0);
    EXPECT_LT(std::stod(row.at("nearestDistanceKm")), 15.0);
  }
}

TEST(Where, TheTextNamesTheComuneItsCodeProvinceRegionAndNearestSeat) {
  const queries::Answer answer = Ask({"--where", "39.2430", "9.1670", "/EN"});
  ASSERT_EQ(answer.exitCode, 0) << answer.err;
  EXPECT_EQ(answer.out,
            "Point:             JM49OF  39\xC2\xB0" "14'34.80\" North  9\xC2\xB0" "10'01.20\" East\n"
            "Comune:            Quartu Sant'Elena\n"
            "ISTAT code:        092051\n"
            "Province, region:  Cagliari (CA), Sardegna\n"
            "Nearest seat:      QUARTUCCIU (CA)\n"
            "Distance:          1.4 km\n"
            "Bearing:           40.6\xC2\xB0\n");
  EXPECT_EQ(answer.err, "");
  const Row row = OneJsonObject(Ask({"--where", "39.2430", "9.1670", "--json"}));
  EXPECT_EQ(row.at("comune"), "Quartu Sant'Elena");
  EXPECT_EQ(row.at("provinceName"), "Cagliari");
  EXPECT_EQ(row.at("nearestBearingDegrees"), "40.6");
}

struct OffItaly {
  const char* what;
  std::vector<std::string> words;
  const char* message;
};
const OffItaly kOffItaly[] = {
    {"at sea", {"40.77", "12.94", "/EN"}, "bruvex: 12.3 km off the coast of PONZA (LT)\n"},
    {"at sea, in Italian", {"40.77", "12.94", "/IT"}, "bruvex: in mare a 12,3 km dalla costa di PONZA (LT)\n"},
    {"at sea, in French", {"40.77", "12.94", "/FR"},
     "bruvex: en mer \xC3\xA0 12,3 km de la c\xC3\xB4te de PONZA (LT)\n"},
    {"San Marino is abroad", {"43.9356", "12.4473", "/EN"}, "bruvex: abroad, 2.5 km from the border of VERUCCHIO (RN)\n"},
    {"the Vatican is abroad", {"41.9022", "12.4533", "/EN"}, "bruvex: abroad, 0.2 km from the border of ROMA (RM)\n"},
    {"beyond the area file", {"50", "0", "/EN"},
     "bruvex: no comune at 50\xC2\xB0" "00'00\"N 0\xC2\xB0" "00'00\"E: the area file covers 35\xC2\xB0N-48\xC2\xB0N, "
     "6\xC2\xB0" "E-20\xC2\xB0" "E\n"},
};

TEST(Where, OffItalyNothingIsFoundAndTheNearestComuneIsNamed) {
  for (const OffItaly& c : kOffItaly) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words = {"--where"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const queries::Answer answer = Ask(words);
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, c.message);
  }
}

TEST(Where, WrongWordsAreMalformed) {
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"--where"}, {"--where", "JN61F"}, {"--where", "41.9", "east"},
                                             {"--where", "1", "2", "3"}, {"--where", "JN61FV", "--menu-box"}}) {
    const queries::Answer answer = Ask(words);
    EXPECT_EQ(answer.exitCode, 2) << words.back();
    EXPECT_EQ(answer.out, "");
    EXPECT_NE(answer.err, "");
  }
}

TEST(Where, ABatchAnswersALineEachWithTheWorstExitCode) {
  const queries::Answer text = AskWithInput({"--where", "-"}, "JN61FV\n40.77 12.94\n");
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out,
            "JN61FV  Roma (RM) 058091 Lazio  ROMA (RM) 2.1 km 99.3\xC2\xB0\n"
            "40.77 12.94: 12.3 km off the coast of PONZA (LT)\n");
  const queries::Answer csv = AskWithInput({"--where", "-", "--csv"}, "JN61FV\n40.77 12.94\nJN61F\n");
  EXPECT_EQ(csv.exitCode, 2);
  const std::vector<Row> rows = querytest::ReadCsv(csv.out);
  ASSERT_EQ(rows.size(), 3u) << csv.out;
  EXPECT_EQ(rows[0].at("status"), "found");
  EXPECT_EQ(rows[0].at("istatCode"), "058091");
  EXPECT_EQ(rows[1].at("status"), "notFound");
  EXPECT_EQ(rows[1].at("error"), "12.3 km off the coast of PONZA (LT)");
  EXPECT_EQ(rows[1].at("comune"), "");
  EXPECT_EQ(rows[2].at("status"), "malformed");
}

// --from: the distance and bearing from home to the point asked, not to
// the nearest seat (Quartucciu's lies 1.4 km away).
TEST(Where, FromHomeCountsToThePointAsked) {
  const Row row = OneJsonObject(Ask({"--where", "39.2430", "9.1670", "--from", "45.4642", "9.19", "--json"}));
  const geo::Course course = geo::GreatCircle(45.4642, 9.19, 39.2430, 9.1670);
  EXPECT_NEAR(std::stod(row.at("fromDistanceKm")), course.km, 0.0005);
  EXPECT_NEAR(std::stod(row.at("fromBearingDegrees")), course.bearingDegrees, 0.05);
  EXPECT_EQ(row.at("istatCode"), "092051");

  const queries::Answer text = Ask({"--where", "39.2430", "9.1670", "--from", "JN45OL", "/IT"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("Azimut:                    40,6\xC2\xB0\n"
                          "Dalla stazione:            693,4 km, 180,3\xC2\xB0\n"),
            std::string::npos)
      << text.out;
}

TEST(Where, FromHomeInABatchEndsEachAnsweredLineAndKeepsTheColumns) {
  const queries::Answer text = AskWithInput({"--where", "-", "--from", "JN45OL"}, "JN61FV\n# x\n40.77 12.94\n");
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out,
            "JN61FV  Roma (RM) 058091 Lazio  ROMA (RM) 2.1 km 99.3\xC2\xB0  476.4 km 145.6\xC2\xB0\n"
            "# x\n"
            "40.77 12.94: 12.3 km off the coast of PONZA (LT)\n");
  const queries::Answer csv = AskWithInput({"--where", "-", "--csv", "--from", "JN45OL"}, "JN61FV\n# x\n40.77 12.94\n");
  const std::vector<Row> rows = querytest::ReadCsv(csv.out);
  ASSERT_EQ(rows.size(), 3u) << csv.out;
  EXPECT_EQ(rows[0].at("fromDistanceKm"), "476.402");
  EXPECT_EQ(rows[0].at("fromBearingDegrees"), "145.6");
  EXPECT_EQ(rows[1].at("status"), "skipped");
  EXPECT_EQ(rows[1].at("fromDistanceKm"), "");
  EXPECT_EQ(rows[2].at("status"), "notFound");
  EXPECT_EQ(rows[2].at("fromBearingDegrees"), "");
  EXPECT_EQ(Ask({"--square", "JN61", "--from", "JN45OL"}).exitCode, 2);
}

// ---- --near -------------------------------------------------------------------

TEST(Near, TellsTheComuneThePointLiesInAndWhenTheTownIsAnothersSeat) {
  struct Case {
    std::vector<std::string> words;
    const char* town;
    const char* inComune;
    const char* inProvince;
    const char* otherComune;
  };
  const Case cases[] = {
      {{"--near", "39.2430", "9.1670"}, "QUARTUCCIU", "Quartu Sant'Elena", "CA", "true"},
      {{"--near", "41.8902", "12.4922"}, "ROMA", "Roma", "RM", "false"},
      {{"--near", "40.77", "12.94"}, "PONZA", "null", "null", "null"},  // at sea: in no comune
      {{"--near", "JN61FV", "--menu-box"}, "ROMA", "Roma", "RM", "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[1]);
    std::vector<std::string> words = c.words;
    words.push_back("--json");
    const queries::Answer answer = Ask(words);
    ASSERT_EQ(answer.exitCode, 0) << answer.err;
    const Row row = OneJsonObject(answer);
    EXPECT_EQ(row.at("name"), c.town);
    EXPECT_EQ(row.at("inComune"), c.inComune);
    EXPECT_EQ(row.at("inProvince"), c.inProvince);
    EXPECT_EQ(row.at("otherComune"), c.otherComune);
  }
  const queries::Answer text = Ask({"--near", "39.2430", "9.1670", "/EN"});
  EXPECT_NE(text.out.find("\nIn comune:         Quartu Sant'Elena (CA), another comune\n"), std::string::npos)
      << text.out;
  const queries::Answer sea = Ask({"--near", "40.77", "12.94", "/IT"});
  EXPECT_NE(sea.out.find("\nNel comune:          in mare a 12,3 km dalla costa di PONZA (LT)\n"), std::string::npos)
      << sea.out;
  const queries::Answer line = AskWithInput({"--near", "-"}, "39.2430 9.1670\n");
  EXPECT_NE(line.out.find("  Quartu Sant'Elena (CA), another comune\n"), std::string::npos) << line.out;
}

// ---- --square -----------------------------------------------------------------

// The shares of the brute force over the source polygons, by cell: a
// comune's ISTAT code, "province:XX", "sea" or "abroad", in percent.
std::map<std::string, std::map<std::string, double>> BruteForceShares() {
  std::ifstream in(std::string(BRUVEX_AREA_FIXTURES) + "/cover.csv");
  std::map<std::string, std::map<std::string, double>> shares;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const size_t first = line.find(','), second = line.find(',', first + 1);
    shares[line.substr(0, first)][line.substr(first + 1, second - first - 1)] = std::stod(line.substr(second + 1));
  }
  return shares;
}

// The key of a row of --square as the brute force names it.
std::string KeyOf(const Row& row) {
  const std::string& part = row.at("part");
  if (part == "comune") return row.at("istatCode");
  if (part == "province") return "province:" + row.at("provinceCode");
  return part;
}

TEST(Square, SharesTotalAHundredAndMatchTheBruteForce) {
  const auto expected = BruteForceShares();
  ASSERT_GE(expected.size(), 15u);
  for (const auto& [cell, shares] : expected) {
    SCOPED_TRACE(cell);
    const queries::Answer answer = Ask({"--square", cell, "--csv", "/EN"});
    bool anyComune = false;
    for (const auto& [item, percent] : shares) anyComune = anyComune || (item[0] >= '0' && item[0] <= '9');
    if (!anyComune) {
      // All sea (or abroad): nothing found, the shares said.
      EXPECT_EQ(answer.exitCode, 1);
      EXPECT_EQ(answer.out, "");
      char sea[16];
      std::snprintf(sea, sizeof sea, "Sea: %.1f%%", shares.at("sea"));
      EXPECT_NE(answer.err.find(sea), std::string::npos) << answer.err;
      continue;
    }
    ASSERT_EQ(answer.exitCode, 0) << answer.err;
    int comuni = 0, provinces = 0, rest = 0;
    std::map<std::string, double> got;
    for (const Row& row : querytest::ReadCsv(answer.out)) {
      EXPECT_EQ(row.at("locator"), cell);
      const int tenths = static_cast<int>(std::lround(std::stod(row.at("percent")) * 10));
      (row.at("part") == "comune" ? comuni : row.at("part") == "province" ? provinces : rest) += tenths;
      got[KeyOf(row)] = std::stod(row.at("percent"));
    }
    EXPECT_EQ(comuni + rest, 1000) << "the comuni, the sea and abroad";
    EXPECT_EQ(provinces + rest, 1000) << "the provinces, the sea and abroad";
    for (const auto& [item, percent] : shares) {
      // A share that rounds to nothing may be left out.
      if (!got.count(item)) {
        EXPECT_LT(percent, 0.05) << item;
        continue;
      }
      EXPECT_LE(std::fabs(got[item] - percent), 0.1 + 1e-9) << item;
    }
    for (const auto& [item, percent] : got) EXPECT_TRUE(shares.count(item) || percent == 0.0) << item;
  }
}

TEST(Square, TheTextListsTheProvincesThenTheComuniLargestFirst) {
  const queries::Answer answer = Ask({"--square", "jn61fv", "/EN"});
  ASSERT_EQ(answer.exitCode, 0) << answer.err;
  EXPECT_EQ(answer.out,
            "Square:     JN61FV  41\xC2\xB0" "52'30\"N 12\xC2\xB0" "25'00\"E - 41\xC2\xB0" "55'00\"N 12\xC2\xB0"
            "30'00\"E\n"
            "Area:       32.0 km\xC2\xB2\n"
            "Provinces:   98.3%  RM  Roma, Lazio\n"
            "Comuni:      98.3%  Roma (RM) 058091\n"
            "Abroad:       1.7%\n");
  const queries::Answer border = Ask({"--square", "JN61", "--json"});
  std::vector<Row> rows;
  ASSERT_TRUE(querytest::ReadJson(border.out, rows)) << border.out;
  ASSERT_GT(rows.size(), 200u);
  EXPECT_EQ(rows[0].at("part"), "province");
  EXPECT_EQ(rows[0].at("provinceCode"), "RM");
  double previous = 100;
  bool comuni = false;
  for (const Row& row : rows) {
    if (row.at("part") == "sea" || row.at("part") == "abroad") break;
    if (row.at("part") == "comune" && !comuni) {
      comuni = true;
      previous = 100;
    }
    EXPECT_LE(std::stod(row.at("percent")), previous) << row.at("comune");
    previous = std::stod(row.at("percent"));
  }
  EXPECT_EQ(rows[rows.size() - 2].at("part"), "sea");
  EXPECT_EQ(rows.back().at("part"), "abroad");
}

TEST(Square, ASquareOfNoComuneFindsNothing) {
  const queries::Answer abroad = Ask({"--square", "JN47", "/EN"});
  EXPECT_EQ(abroad.exitCode, 1);
  EXPECT_EQ(abroad.out, "");
  EXPECT_EQ(abroad.err, "bruvex: JN47 covers no comune (Sea: 0.0%, Abroad: 100.0%)\n");
  const queries::Answer beyond = Ask({"--square", "IO91", "/EN"});
  EXPECT_EQ(beyond.exitCode, 1);
  EXPECT_NE(beyond.err.find("no comune at IO91"), std::string::npos) << beyond.err;
  EXPECT_EQ(Ask({"--square", "JN6"}).exitCode, 2);
  EXPECT_EQ(Ask({"--square", "JN61", "JN62"}).exitCode, 2);
  EXPECT_EQ(Ask({"--square", "-"}).exitCode, 2) << "a square answers a list: no batch";
}

// ---- The area file missing or damaged ---------------------------------------------

class AreaFileTrouble : public ::testing::Test {
 protected:
  void TearDown() override {
    areas::ResetAreas();
    std::filesystem::remove(damaged_);
  }
  // A copy of the real file with its header's check broken.
  std::string Damaged() {
    std::filesystem::copy_file(std::string(BRUVEX_REAL_DATA_DIR) + "/bruvex.are", damaged_,
                               std::filesystem::copy_options::overwrite_existing);
    std::fstream file(damaged_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(52);  // the header's own check
    file.put(static_cast<char>(file.peek() ^ 0x5A));
    return damaged_;
  }
  std::string damaged_ = std::filesystem::temp_directory_path() / ("bruvex-damaged-" + std::to_string(::getpid()) + ".are");
};

TEST_F(AreaFileTrouble, TheAreasQueriesSaySoAndEverythingElseWorks) {
  struct Case {
    const char* what;
    bool damaged;
    const char* said;
  };
  for (const Case& c : {Case{"missing", false, "bruvex: the area file is missing: "},
                        Case{"damaged", true, "bruvex: the area file is damaged: "}}) {
    SCOPED_TRACE(c.what);
    areas::ResetAreas(c.damaged ? Damaged() : "/nonexistent/bruvex.are");
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--where", "41.89", "12.49", "/EN"}, {"--square", "JN61", "/EN"}, {"--where", "-", "/EN"}}) {
      const queries::Answer answer = AskWithInput(words, "JN61FV\n");
      EXPECT_EQ(answer.exitCode, 2) << words[0];
      EXPECT_EQ(answer.out, "");
      EXPECT_EQ(answer.err.rfind(c.said, 0), 0u) << answer.err;
    }
    // --near answers without the comune, and says why.
    const queries::Answer near = Ask({"--near", "41.89", "12.49", "--json", "/EN"});
    EXPECT_EQ(near.exitCode, 0);
    const Row row = OneJsonObject(near);
    EXPECT_EQ(row.at("name"), "ROMA");
    EXPECT_EQ(row.at("inComune"), "null");
    EXPECT_EQ(near.err.rfind(std::string("bruvex: the comune the point lies in is not told: ") + (c.said + 8), 0), 0u)
        << near.err;
    EXPECT_EQ(Ask({"--find", "roma"}).exitCode, 0);
    EXPECT_EQ(Ask({"--position", "JN61FV"}).exitCode, 0);
  }
}

}  // namespace
