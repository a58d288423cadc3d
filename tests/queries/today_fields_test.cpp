// Today's province, region, ISTAT code and comune in the answers: one
// comune of each kind of change since 2020, a locality, a feature at sea,
// in JSON and CSV, in the text's province line, and in --list and --near.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/queries/query_test_support.h"

namespace {

using querytest::Ask;
using querytest::Row;

struct TodayCase {
  const char* typed;
  const char* name;
  const char* menuProvince;  // the existing field, as the menu's line writes it
  const char* provinceCode;  // "" for null
  const char* provinceName;
  const char* region;
  const char* istatCode;
  const char* comune;
};

void PrintTo(const TodayCase& c, std::ostream* os) { *os << c.typed; }

class TodayFields : public ::testing::TestWithParam<TodayCase> {};

// A JSON null reads as "null", a CSV empty field as "".
void ExpectField(const Row& row, const char* key, const std::string& value, bool json) {
  EXPECT_EQ(row.at(key), value.empty() && json ? "null" : value) << key;
}

TEST_P(TodayFields, JsonAndCsvCarryTodaysProvinceBesideTheMenus) {
  const TodayCase& c = GetParam();
  for (const bool json : {true, false}) {
    const queries::Answer answer = Ask({"--find", c.typed, json ? "--json" : "--csv"});
    ASSERT_EQ(answer.exitCode, 0) << answer.err;
    std::vector<Row> rows;
    if (json) {
      ASSERT_TRUE(querytest::ReadJson(answer.out, rows)) << answer.out;
    } else {
      rows = querytest::ReadCsv(answer.out);
    }
    ASSERT_EQ(rows.size(), 1u);
    const Row& row = rows[0];
    EXPECT_EQ(row.at("name"), c.name);
    EXPECT_EQ(row.at("province"), c.menuProvince);
    ExpectField(row, "provinceCode", c.provinceCode, json);
    ExpectField(row, "provinceName", c.provinceName, json);
    ExpectField(row, "region", c.region, json);
    ExpectField(row, "istatCode", c.istatCode, json);
    ExpectField(row, "comune", c.comune, json);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RealData, TodayFields,
    ::testing::Values(
        // Merged (2024): Alano di Piave and Quero Vas.
        TodayCase{"setteville", "SETTEVILLE", "Belluno (BL) Veneto", "BL", "Belluno", "Veneto", "025075", "Setteville"},
        // Renamed (2022), and the old name a locality of it.
        TodayCase{"calliano monferrato", "CALLIANO MONFERRATO", "Asti (AT) Piemonte", "AT", "Asti", "Piemonte", "005014",
                  "Calliano Monferrato"},
        TodayCase{"quero vas", "QUERO VAS", "Belluno (BL) Veneto", "BL", "Belluno", "Veneto", "", "Setteville"},
        // Moved from Pesaro e Urbino to Rimini (2021), under a new code.
        TodayCase{"sassofeltrio", "SASSOFELTRIO", "Rimini (RN) Emilia Romagna", "RN", "Rimini", "Emilia-Romagna", "099031",
                  "Sassofeltrio"},
        // Sardinian: Sud Sardegna today, Cagliari in the menu's table.
        TodayCase{"carbonia", "CARBONIA", "Cagliari (CA) Sardegna", "SU", "Sud Sardegna", "Sardegna", "111009",
                  "Carbonia"},
        // A province born after 2005, and a German name.
        TodayCase{"monza", "MONZA", "Milano (MI) Lombardia", "MB", "Monza e della Brianza", "Lombardia", "108033", "Monza"},
        TodayCase{"bozen", "BOZEN", "Bolzano (BZ) Trentino Alto Adige", "BZ", "Bolzano/Bozen",
                  "Trentino-Alto Adige/Südtirol", "021008", "Bolzano/Bozen"},
        // A locality lies in its comune; one whose point is off the shore, in none.
        TodayCase{"testaccio", "TESTACCIO", "Roma (RM) Lazio", "RM", "Roma", "Lazio", "", "Roma"},
        TodayCase{"marina di pisa", "MARINA DI PISA", "Pisa (PI) Toscana", "", "", "", "", ""}));

TEST(TodayFields, TheTextGivesTodaysProvinceAndALocalitysComune) {
  const queries::Answer monza = Ask({"--find", "monza", "/EN"});
  EXPECT_NE(monza.out.find("Province, region:  Monza e della Brianza (MB) Lombardia\n"), std::string::npos) << monza.out;
  EXPECT_EQ(monza.out.find("Comune:"), std::string::npos) << monza.out;
  const queries::Answer quero = Ask({"--find", "quero vas", "/IT"});
  EXPECT_NE(quero.out.find("Provincia, regione:  Belluno (BL) Veneto\n"), std::string::npos) << quero.out;
  EXPECT_NE(quero.out.find("Comune:              Setteville\n"), std::string::npos) << quero.out;
  // In no comune: the menu's province line stands.
  const queries::Answer pisa = Ask({"--find", "marina di pisa", "/EN"});
  EXPECT_NE(pisa.out.find("Province, region:  Pisa (PI) Toscana\n"), std::string::npos) << pisa.out;
}

TEST(TodayFields, ListNearAndBatchesCarryThemToo) {
  const std::vector<Row> listed = querytest::ReadCsv(Ask({"--list", "monza", "--csv"}).out);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed[0].at("name"), "MONZA");
  EXPECT_EQ(listed[0].at("provinceCode"), "MB");
  EXPECT_EQ(listed[0].at("istatCode"), "108033");

  std::vector<Row> near;
  ASSERT_TRUE(querytest::ReadJson(Ask({"--near", "45.58", "9.2722", "--json"}).out, near));
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].at("name"), "MONZA");
  EXPECT_EQ(near[0].at("provinceCode"), "MB");
  EXPECT_EQ(near[0].at("comune"), "Monza");
  EXPECT_NE(Ask({"--near", "45.58", "9.2722"}).out.find("Monza e della Brianza (MB) Lombardia"), std::string::npos);

  const std::vector<Row> batch =
      querytest::ReadCsv(querytest::AskWithInput({"--find", "-", "--csv"}, "barletta\nfermo\nnowhere\n").out);
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch[0].at("provinceCode"), "BT");
  EXPECT_EQ(batch[1].at("provinceCode"), "FM");
  EXPECT_EQ(batch[2].at("provinceCode"), "");
}

}  // namespace
