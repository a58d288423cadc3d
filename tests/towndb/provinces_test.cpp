// The province and region tables as the program holds them (written at
// build time from data/provinces.csv and data/regions.csv).
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "towndb/province_checksum.h"
#include "towndb/towndb.h"

namespace {

TEST(ProvinceTables, EveryRowIsWellFormedAndFitsItsCapacity) {
  std::set<std::string> codes;
  std::set<int> regionsUsed;
  for (int p = 1; p <= static_cast<int>(towndb::kProvinceCount); ++p) {
    SCOPED_TRACE(p);
    const auto number = static_cast<towndb::ProvinceNumber>(p);
    const std::string code = towndb::ProvinceCode(number);
    ASSERT_EQ(code.size(), 2u);
    EXPECT_TRUE(code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z') << code;
    EXPECT_TRUE(codes.insert(code).second) << code << " twice";
    const std::string name = towndb::ProvinceName(number);
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 21u) << "a province name holds at most 21 characters";
    const towndb::RegionNumber region = towndb::RegionOfProvince(number);
    EXPECT_GE(region, 1);
    EXPECT_LE(region, towndb::kRegionCount);
    regionsUsed.insert(region);
  }
  EXPECT_EQ(regionsUsed.size(), towndb::kRegionCount) << "every region holds a province";
  for (int r = 1; r <= static_cast<int>(towndb::kRegionCount); ++r) {
    const std::string name = towndb::RegionName(static_cast<towndb::RegionNumber>(r));
    EXPECT_FALSE(name.empty()) << r;
    EXPECT_LE(name.size(), 21u) << name;
  }
}

TEST(ProvinceTables, SpotRows) {
  struct Case {
    int province;
    const char* code;
    const char* name;
    int region;
    std::string line;
  } cases[] = {
      {1, "TO", "Torino", 1, "Torino (TO) Piemonte"},
      {40, "FO", "Forl\x8D", 8, "Forl\x8D (FO) Emilia Romagna"},  // i with grave accent, byte 141
      {58, "RM", "Roma", 12, "Roma (RM) Lazio"},
      {66, "AQ", "L'Aquila", 13, "L'Aquila (AQ) Abruzzi"},
      {93, "PN", "Pordenone", 6, "Pordenone (PN) Friuli Venezia Giulia"},
      {103, "VB", "Verbano-Cusio-Ossola", 1, "Verbano-Cusio-Ossola (VB) Piemonte"},
  };
  for (const Case& c : cases) {
    const auto number = static_cast<towndb::ProvinceNumber>(c.province);
    EXPECT_EQ(towndb::ProvinceCode(number), c.code);
    EXPECT_EQ(towndb::ProvinceName(number), c.name);
    EXPECT_EQ(towndb::RegionOfProvince(number), c.region);
    EXPECT_EQ(towndb::ProvinceLine(number), c.line);
  }
  EXPECT_EQ(towndb::RegionName(2), "Valle d'Aosta");
  EXPECT_EQ(towndb::RegionName(20), "Sardegna");
}

TEST(ProvinceTables, NumbersOutsideTheTablesGiveEmptyTextAndRegionZero) {
  for (int p : {0, 104, 200, 255}) {
    auto number = static_cast<towndb::ProvinceNumber>(p);
    EXPECT_EQ(towndb::ProvinceName(number), "");
    EXPECT_EQ(towndb::ProvinceCode(number), "");
    EXPECT_EQ(towndb::RegionOfProvince(number), 0);
    EXPECT_EQ(towndb::ProvinceLine(number), "");
  }
  for (int r : {0, 21, 255}) EXPECT_EQ(towndb::RegionName(static_cast<towndb::RegionNumber>(r)), "");
}

TEST(ProvinceTables, TheChecksumIsTheOneTheTablesWereWrittenWithAndSeesAnyChange) {
  EXPECT_TRUE(towndb::ProvinceTablesIntact());
  EXPECT_EQ(towndb::ProvinceTablesChecksum(), towndb::kProvinceTablesCrc);
  // A copy with one thing changed at a time sums differently.
  std::vector<towndb::ProvinceRow> rows(towndb::ProvinceTable, towndb::ProvinceTable + towndb::kProvinceCount);
  std::vector<const char*> regions(towndb::RegionTable, towndb::RegionTable + towndb::kRegionCount);
  auto sum = [&] { return towndb::ChecksumOfTables(rows.data(), rows.size(), regions.data(), regions.size()); };
  ASSERT_EQ(sum(), towndb::kProvinceTablesCrc);
  rows[39].region = 9;
  EXPECT_NE(sum(), towndb::kProvinceTablesCrc);
  rows[39].region = 8;
  rows[39].name = "Forli";
  EXPECT_NE(sum(), towndb::kProvinceTablesCrc);
  rows[39].name = towndb::ProvinceTable[39].name;
  regions[19] = "Sardinia";
  EXPECT_NE(sum(), towndb::kProvinceTablesCrc);
  regions[19] = towndb::RegionTable[19];
  std::swap(rows[0], rows[1]);
  EXPECT_NE(sum(), towndb::kProvinceTablesCrc) << "the order counts";
}

}  // namespace
