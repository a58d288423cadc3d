#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tables/province_tables.h"
#include "towndb/towndb.h"

namespace {

std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Twenty regions, and 103 provinces that all lie in the first.
std::string Regions(const std::string& first = "Piemonte") {
  std::string csv = "number,name\n1," + first + "\n";
  for (int r = 2; r <= 20; ++r) csv += std::to_string(r) + ",Region " + std::to_string(r) + "\n";
  return csv;
}
std::string Provinces(const std::string& firstRow = "1,TO,Torino,Piemonte") {
  std::string csv = "number,code,name,region\n" + firstRow + "\n";
  for (int p = 2; p <= 103; ++p) {
    const std::string code{static_cast<char>('A' + p / 26), static_cast<char>('A' + p % 26)};
    csv += std::to_string(p) + "," + code + ",Province " + std::to_string(p) + ",Region " + std::to_string(1 + p % 19 + 1) + "\n";
  }
  return csv;
}

TEST(ProvinceTablesWriter, TheProgramsTablesAreThoseOfTheDataTables) {
  tables::Tables read;
  std::vector<std::string> faults;
  ASSERT_TRUE(tables::ReadTables(Read(BRUVEX_PROVINCES_TABLE), Read(BRUVEX_REGIONS_TABLE), read, faults))
      << (faults.empty() ? "" : faults[0]);
  ASSERT_EQ(read.provinces.size(), towndb::kProvinceCount);
  for (size_t p = 0; p < read.provinces.size(); ++p) {
    EXPECT_STREQ(towndb::ProvinceTable[p].code, read.provinces[p].code.c_str()) << p + 1;
    EXPECT_STREQ(towndb::ProvinceTable[p].name, read.provinces[p].name.c_str()) << p + 1;
    EXPECT_EQ(towndb::ProvinceTable[p].region, read.provinces[p].region) << p + 1;
  }
  for (size_t r = 0; r < read.regions.size(); ++r) EXPECT_STREQ(towndb::RegionTable[r], read.regions[r].c_str());
  EXPECT_EQ(tables::ChecksumOf(read), towndb::kProvinceTablesCrc);
}

TEST(ProvinceTablesWriter, NamesAreWrittenInCodePage437AsSafeLiterals) {
  tables::Tables read;
  std::vector<std::string> faults;
  const std::string valle = "\"Valle \"\"d'Aosta\"\"\"";
  ASSERT_TRUE(tables::ReadTables(Provinces("1,FO,\"Forlì, 4\"," + valle), Regions(valle), read, faults))
      << (faults.empty() ? "" : faults[0]);
  EXPECT_EQ(read.provinces[0].name, "Forl\x8D, 4");
  EXPECT_EQ(read.regions[0], "Valle \"d'Aosta\"");
  const std::string source = tables::TablesSource(read);
  // An octal escape of three digits: the digit after it is a character of its own.
  EXPECT_NE(source.find("{\"FO\", \"Forl\\215, 4\", 1}"), std::string::npos) << source.substr(0, 600);
  EXPECT_NE(source.find("\"Valle \\042d'Aosta\\042\""), std::string::npos);
  EXPECT_NE(source.find("kProvinceTablesCrc = 0x"), std::string::npos);
}

TEST(ProvinceTablesWriter, FaultsAreNamedByFileAndLine) {
  struct Case {
    std::string provinces, regions;
    std::string fault;
  } cases[] = {
      {Provinces("1,TO,Torino,Piemont"), Regions(), "provinces.csv line 2: no region is named 'Piemont'"},
      {Provinces("1,T0,Torino,Piemonte"), Regions(), "provinces.csv line 2: the code 'T0' is not two capitals"},
      {Provinces("1,TO,Torino di Sangro al Mare,Piemonte"), Regions(),
       "provinces.csv line 2: 'Torino di Sangro al Mare' has 24 characters, not 1 to 21"},
      {Provinces("1,TO,Torino€,Piemonte"), Regions(), "code page 437 has no printable byte"},
      {Provinces("2,TO,Torino,Piemonte"), Regions(), "provinces.csv line 2: numbered 2, not 1"},
      {Provinces("1,AC,Torino,Piemonte"), Regions(), "the code AC is taken"},
      {Provinces("1,TO,Torino"), Regions(), "provinces.csv line 2: not four fields"},
      {"number,code,name,region\n1,TO,Torino,Piemonte\n", Regions(), "1 provinces, not 103"},
      {Provinces(), "number,name\n1,Piemonte\n", "regions.csv line 2: 1 regions, not 20"},
      {Provinces(), "id,name\n" + Regions().substr(12), "regions.csv line 1: the header is not number,name"},
  };
  for (const Case& c : cases) {
    tables::Tables read;
    std::vector<std::string> faults;
    EXPECT_FALSE(tables::ReadTables(c.provinces, c.regions, read, faults)) << c.fault;
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_NE(all.find(c.fault), std::string::npos) << all;
  }
}

}  // namespace
