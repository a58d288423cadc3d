// Locators of 4 to 12 characters, and the menu's six beside them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "geo/coordinates.h"
#include "geo/locator.h"

namespace {

using geo::LocatorCell;

struct CellCase {
  const char* text;
  double south, west, height, width;  // arc-seconds
};

class LocatorCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(LocatorCells, CornerAndSize) {
  const CellCase& c = GetParam();
  const std::optional<LocatorCell> cell = geo::ReadLocator(c.text);
  ASSERT_TRUE(cell) << c.text;
  EXPECT_DOUBLE_EQ(cell->southSeconds, c.south);
  EXPECT_DOUBLE_EQ(cell->westSeconds, c.west);
  EXPECT_DOUBLE_EQ(cell->heightSeconds, c.height);
  EXPECT_DOUBLE_EQ(cell->widthSeconds, c.width);
}

// JN61FV: 41 52 30 N, 12 25 E; the later pairs add 10 x 10 and 24 x 24 divisions.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LocatorCells,
    ::testing::Values(CellCase{"JN61", 41 * 3600, 12 * 3600, 3600, 7200},
                      CellCase{"jn61fv", 150750, 44700, 150, 300},
                      CellCase{"JN61FV12", 150750 + 2 * 15, 44700 + 1 * 30, 15, 30},
                      CellCase{"JN61FV12ax", 150750 + 30 + 23 * 0.625, 44700 + 30 + 0 * 1.25, 0.625, 1.25},
                      CellCase{"AA00", -90 * 3600, -180 * 3600, 3600, 7200},
                      CellCase{"RR99XX99XX", 90 * 3600 - 0.625, 180 * 3600 - 1.25, 0.625, 1.25},
                      CellCase{"JN61FV12AX59", 150750 + 30 + 23 * 0.625 + 9 * 0.0625, 44700 + 30 + 5 * 0.125, 0.0625,
                               0.125}));

TEST(LocatorCells, EveryCharacterOfEveryPosition) {
  // Letters A to R, digits, A to X, digits, A to X, digits; one beyond each fails.
  const std::string good = "JN61FV12AB34";
  for (size_t position = 0; position < good.size(); ++position) {
    const bool digit = position == 2 || position == 3 || position == 6 || position == 7 || position >= 10;
    const char last = digit ? '9' : position < 2 ? 'R' : 'X';
    const char first = digit ? '0' : 'A';
    for (int c = 0; c < 128; ++c) {
      std::string text = good;
      text[position] = static_cast<char>(c);
      const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      const bool valid = upper >= first && upper <= last;
      EXPECT_EQ(geo::ReadLocator(text).has_value(), valid) << text;
    }
  }
  for (const char* wrong : {"", "J", "JN6", "JN61F", "JN61FV1", "JN61FV12A", "JN61FV12AB1", "JN61FV12ABCD",
                            "JN61FV12AB3", "JN61FV12AB345", "JN61FV12AB3456"}) {
    EXPECT_FALSE(geo::ReadLocator(wrong)) << wrong;
  }
  // A shorter longest is the queries' 10.
  EXPECT_TRUE(geo::ReadLocator("JN61FV12AB", 10));
  EXPECT_FALSE(geo::ReadLocator("JN61FV12AB34", 10));
}

TEST(LocatorOfPoint, CentresComeBackAndCornersBelongToTheirCell) {
  std::mt19937 random(15);
  std::uniform_real_distribution<double> north(-90 * 3600.0, 90 * 3600.0 - 1);
  std::uniform_real_distribution<double> east(-180 * 3600.0, 180 * 3600.0 - 1);
  for (int i = 0; i < 2000; ++i) {
    const double latitude = north(random), longitude = east(random);
    for (size_t characters : {4, 6, 8, 10, 12}) {
      const LocatorCell cell = geo::LocatorOfPoint(latitude, longitude, characters);
      ASSERT_EQ(cell.text.size(), characters);
      EXPECT_LE(cell.southSeconds, latitude);
      EXPECT_LT(latitude, cell.southSeconds + cell.heightSeconds);
      EXPECT_LE(cell.westSeconds, longitude);
      EXPECT_LT(longitude, cell.westSeconds + cell.widthSeconds);
      EXPECT_EQ(geo::LocatorOfPoint(cell.CentreLatitude(), cell.CentreLongitude(), characters).text, cell.text);
      EXPECT_EQ(geo::LocatorOfPoint(cell.southSeconds, cell.westSeconds, characters).text, cell.text);
      const std::optional<LocatorCell> read = geo::ReadLocator(cell.text);
      ASSERT_TRUE(read);
      EXPECT_DOUBLE_EQ(read->southSeconds, cell.southSeconds);
      EXPECT_DOUBLE_EQ(read->westSeconds, cell.westSeconds);
    }
  }
}

TEST(LocatorOfPoint, SixCharactersAgreeWithTheMenusLocators) {
  std::mt19937 random(61);
  std::uniform_int_distribution<int> north(-90 * 3600, 90 * 3600 - 1);
  std::uniform_int_distribution<int> east(-180 * 3600, 180 * 3600 - 1);
  for (int i = 0; i < 5000; ++i) {
    const int latitude = north(random), longitude = east(random);
    const std::string menu = geo::CoordinatesToLocator(latitude, longitude).Text();
    EXPECT_EQ(geo::LocatorOfPoint(latitude, longitude, 6).text, menu) << latitude << " " << longitude;
    const geo::LocatorCentre centre = geo::LocatorToCoordinates(geo::MakeLocator(menu));
    const std::optional<LocatorCell> cell = geo::ReadLocator(menu);
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->CentreLatitude(), geo::DmsToSeconds(centre.latitude));
    EXPECT_DOUBLE_EQ(cell->CentreLongitude(), geo::DmsToSeconds(centre.longitude));
  }
}

TEST(LocatorOfPoint, TheFarEdgesBelongToTheLastCells) {
  EXPECT_EQ(geo::LocatorOfPoint(90 * 3600.0, 180 * 3600.0, 10).text, "RR99XX99XX");
  EXPECT_EQ(geo::LocatorOfPoint(-90 * 3600.0, -180 * 3600.0, 10).text, "AA00AA00AA");
  EXPECT_EQ(geo::LocatorOfPoint(90 * 3600.0, 180 * 3600.0, 12).text, "RR99XX99XX99");
}

}  // namespace
