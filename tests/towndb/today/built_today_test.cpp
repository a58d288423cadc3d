// The today file the build wrote from the real data, read back: one comune
// of each kind of change since 2020, every comune of data/comuni.csv, and
// the comuni of the name records.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/data/csv_table.h"
#include "towndb/today/today.h"
#include "towndb/towndb.h"

namespace {

using today::Result;

std::vector<datawriter::CsvRow> Table(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<datawriter::CsvRow> rows;
  size_t badLine = 0;
  EXPECT_TRUE(datawriter::SplitCsv(text.str(), rows, badLine)) << path;
  return rows;
}

class BuiltTodayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    today::ResetToday(BRUVEX_BUILT_TODAY, BRUVEX_BUILT_NAMES);
    ASSERT_EQ(today::OpenToday(), today::Availability::Ready) << today::TodayFault();
  }
  void TearDown() override { today::ResetToday(); }
};

TEST_F(BuiltTodayTest, EachKindOfChangeAnswersItsCodesProvinceAndRegion) {
  struct Case {
    const char* kind;
    uint32_t istat;
    const char* name;
    const char* cadastral;
    const char* province;
    const char* provinceName;
    const char* region;
  } cases[] = {
      {"merged in 2024", 25075, "Setteville", "M437", "BL", "Belluno", "Veneto"},
      {"merged in 2023", 12144, "Bardello con Malgesso e Bregano", "M433", "VA", "Varese", "Lombardia"},
      {"renamed", 5014, "Calliano Monferrato", "B418", "AT", "Asti", "Piemonte"},
      {"renamed, bilingual", 21053, "Montagna sulla strada del vino/Montan an der Weinstraße", "F392", "BZ",
       "Bolzano/Bozen", "Trentino-Alto Adige/Südtirol"},
      {"moved to Rimini", 99031, "Sassofeltrio", "I460", "RN", "Rimini", "Emilia-Romagna"},
      {"made from Trapani", 81025, "Misiliscemi", "M432", "TP", "Trapani", "Sicilia"},
      {"Sardinian, Sud Sardegna", 111009, "Carbonia", "B745", "SU", "Sud Sardegna", "Sardegna"},
      {"Sardinian, Cagliari", 92009, "Cagliari", "B354", "CA", "Cagliari", "Sardegna"},
      {"a province of 2009", 108033, "Monza", "F704", "MB", "Monza e della Brianza", "Lombardia"},
      {"Slovene letters", 31019, "San Floriano del Collio-Števerjan", "H845", "GO", "Gorizia", "Friuli-Venezia Giulia"},
  };
  for (const Case& c : cases) {
    today::Comune comune;
    ASSERT_EQ(today::FindComuneByIstat(c.istat, comune), Result::Found) << c.kind;
    EXPECT_EQ(comune.name, c.name) << c.kind;
    EXPECT_EQ(comune.cadastral, c.cadastral) << c.kind;
    today::Province province;
    ASSERT_EQ(today::ProvinceAt(comune.province, province), Result::Found) << c.kind;
    EXPECT_EQ(province.code, c.province) << c.kind;
    EXPECT_EQ(province.name, c.provinceName) << c.kind;
    EXPECT_EQ(province.region, c.region) << c.kind;
    today::Comune byCode;
    ASSERT_EQ(today::FindComuneByCadastral(c.cadastral, byCode), Result::Found) << c.kind;
    EXPECT_EQ(byCode.istat, c.istat) << c.kind;
  }
  today::Comune gone;
  for (uint32_t abolished : {25002u, 25070u, 41032u, 41060u, 18002u}) {
    EXPECT_EQ(today::FindComuneByIstat(abolished, gone), Result::NotFound) << abolished;
  }
}

TEST_F(BuiltTodayTest, EveryComuneOfTheTableIsInTheFile) {
  std::vector<datawriter::CsvRow> rows = Table(BRUVEX_COMUNI_TABLE);
  ASSERT_EQ(rows.size(), 7897u);
  EXPECT_EQ(today::ComuneCount(), 7896);
  EXPECT_EQ(today::ProvinceCount(), 107);
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& cells = rows[r].cells;
    today::Comune comune;
    ASSERT_EQ(today::FindComuneByIstat(static_cast<uint32_t>(std::stoul(cells[0])), comune), Result::Found) << cells[0];
    EXPECT_EQ(comune.name, cells[1]);
    EXPECT_EQ(comune.cadastral, cells[2]);
    EXPECT_EQ(comune.population, std::stoul(cells[6])) << cells[1];
    today::Province province;
    ASSERT_EQ(today::ProvinceAt(comune.province, province), Result::Found);
    EXPECT_EQ(province.code, cells[3]) << cells[1];
    EXPECT_EQ(province.name, cells[4]) << cells[1];
  }
}

TEST_F(BuiltTodayTest, NameRecordsOfComuniKnowTheirComuneAndTheOthersWhereTheyLie) {
  towndb::OpenNamesFile(BRUVEX_BUILT_NAMES);
  const uint32_t records = towndb::NameCount();
  uint32_t towns = 0, located = 0;
  for (uint32_t i = 0; i < records; ++i) {
    const towndb::NameRecord record = towndb::ReadNameRecord(i);
    today::EntryComuni comuni;
    ASSERT_EQ(today::ComuniOfEntry(static_cast<uint16_t>(i), comuni), Result::Found);
    const bool town = record.kind == 1 || record.kind == 2 || record.kind == 9;
    EXPECT_EQ(comuni.own != today::kNoComune, town) << record.Name();
    towns += town;
    located += comuni.liesIn != today::kNoComune;
  }
  towndb::CloseNamesFile();
  EXPECT_EQ(towns, 7896u + 113u);
  // Every entry but a few dozen at sea, on a border peak or abroad.
  EXPECT_GT(located, records - 60);
  std::vector<today::Exonym> exonyms;
  for (const char* alias : {"Rome", "Florence", "Trst", "Gorica", "Špeter", "Aoste", "Mailand", "Leghorn"}) {
    EXPECT_EQ(today::FindExonyms(alias, exonyms), Result::Found) << alias;
  }
}

}  // namespace
