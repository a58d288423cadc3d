// What a cell covers, on the real file: each share against the brute force
// over the source polygons, the tenths totalling 1000 both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/geography/areas/area_test_support.h"

namespace {

TEST(AreasCover, SharesMatchTheBruteForceAndTotalAHundred) {
  areas::AreaReader& reader = areatest::RealAreas();
  std::map<std::string, std::map<std::string, double>> expected;
  for (const auto& row : areatest::ReadRows(std::string(BRUVEX_AREA_FIXTURES) + "/cover.csv"))
    expected[row[0]][row[1]] = std::stod(row[2]);
  ASSERT_GE(expected.size(), 15u);
  for (const auto& [cell, shares] : expected) {
    SCOPED_TRACE(cell);
    const auto box = areatest::CellOf(cell);
    ASSERT_TRUE(box);
    areas::Cover cover;
    std::string fault;
    ASSERT_TRUE(areas::CoverOfCell(reader, *box, cover, fault)) << fault;
    std::map<std::string, const areas::Share*> got;
    int comuneTenths = cover.sea.tenths + cover.abroad.tenths;
    int provinceTenths = comuneTenths;
    for (const areas::Share& s : cover.comuni) {
      got[areatest::IstatText(reader.index.comuni[s.item].istat)] = &s;
      comuneTenths += s.tenths;
    }
    for (const areas::Share& s : cover.provinces) {
      got["province:" + reader.index.provinces[s.item].code] = &s;
      provinceTenths += s.tenths;
    }
    got["sea"] = &cover.sea;
    got["abroad"] = &cover.abroad;
    EXPECT_EQ(comuneTenths, 1000);
    EXPECT_EQ(provinceTenths, 1000);
    for (const auto& [item, percent] : shares) {
      SCOPED_TRACE(item);
      const areas::Share* share = got.count(item) ? got[item] : nullptr;
      const double computed = share ? share->percent : 0.0;
      EXPECT_NEAR(computed, percent, 0.01);
      EXPECT_LE(std::fabs((share ? share->tenths : 0) / 10.0 - percent), 0.1 + 1e-9);
    }
    for (const areas::Share& s : cover.comuni)
      EXPECT_TRUE(shares.count(areatest::IstatText(reader.index.comuni[s.item].istat)) || s.percent < 1e-4)
          << reader.index.comuni[s.item].name << " " << s.percent;
  }
}

TEST(AreasCover, SharesComeLargestFirst) {
  areas::Cover cover;
  std::string fault;
  ASSERT_TRUE(areas::CoverOfCell(areatest::RealAreas(), *areatest::CellOf("JN61"), cover, fault)) << fault;
  ASSERT_GT(cover.comuni.size(), 100u);
  for (size_t i = 1; i < cover.comuni.size(); ++i) EXPECT_GE(cover.comuni[i - 1].tenths, cover.comuni[i].tenths);
  EXPECT_EQ(areatest::RealAreas().index.provinces[cover.provinces[0].item].code, "RM");
  EXPECT_NEAR(cover.cellKm2, 18546.5, 1);  // 2 by 1 degrees at 41-42 N on WGS84
}

TEST(AreasCover, ACellOutsideTheGridIsRefused) {
  areas::Cover cover;
  std::string fault;
  EXPECT_FALSE(areas::CoverOfCell(areatest::RealAreas(), *areatest::CellOf("JO60"), cover, fault));
  EXPECT_FALSE(fault.empty());
}

struct CellCase {
  const char* locator;
  double south, west, north, east;
};
const CellCase kCells[] = {
    {"JN61", 41, 12, 42, 14},
    {"jn61fv", 41 + 21.0 / 24, 12 + 5 * 2.0 / 24, 41 + 22.0 / 24, 12 + 6 * 2.0 / 24},
    {"JN61FV12", 41 + 21.0 / 24 + 2.0 / 240, 12 + 5 * 2.0 / 24 + 1 * 2.0 / 240, 41 + 21.0 / 24 + 3.0 / 240,
     12 + 5 * 2.0 / 24 + 2 * 2.0 / 240},
    {"AA00AA00AA00", -90, -180, -90 + 1.0 / 57600, -180 + 2.0 / 57600},
    {"RR99XX99XX99", 90 - 1.0 / 57600, 180 - 2.0 / 57600, 90, 180},
};

// The boxes of geo's cells, in degrees.
TEST(AreasCover, BoxesOfLocatorCells) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(c.locator);
    const auto box = areatest::CellOf(c.locator);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->south, c.south, 1e-9);
    EXPECT_NEAR(box->west, c.west, 1e-9);
    EXPECT_NEAR(box->north, c.north, 1e-9);
    EXPECT_NEAR(box->east, c.east, 1e-9);
  }
}

}  // namespace
