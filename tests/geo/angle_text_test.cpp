#include <gtest/gtest.h>

#include <optional>

#include "geo/angle_text.h"

namespace {

struct AngleCase {
  const char* text;
  bool latitude;
  int seconds;  // expected arc-seconds
  bool valid;
};

class AngleTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleTable, ParsedToArcSeconds) {
  const AngleCase& c = GetParam();
  const std::optional<geo::ArcSeconds> angle =
      c.latitude ? geo::ParseAngle(c.text, 'N', 'S', 90) : geo::ParseAngle(c.text, 'E', 'W', 180);
  ASSERT_EQ(angle.has_value(), c.valid) << c.text;
  if (c.valid) {
    EXPECT_EQ(*angle, c.seconds) << c.text;
  }
}

constexpr int kRomeLatitude = 41 * 3600 + 53 * 60 + 45;
INSTANTIATE_TEST_SUITE_P(
    Angles, AngleTable,
    ::testing::Values(AngleCase{"41d53m45s", true, kRomeLatitude, true}, AngleCase{"41:53:45", true, kRomeLatitude, true},
                      AngleCase{"41°53'45\"", true, kRomeLatitude, true},
                      AngleCase{"41.895833", true, kRomeLatitude, true},  // rounded to the nearest second
                      AngleCase{"41d53m45sN", true, kRomeLatitude, true},
                      AngleCase{"41:53:45S", true, -kRomeLatitude, true},
                      AngleCase{"-41d53m45s", true, -kRomeLatitude, true},
                      AngleCase{"S41.895833", true, -kRomeLatitude, true}, AngleCase{"45s", true, -45 * 3600, true},
                      AngleCase{"41d53m", true, 41 * 3600 + 53 * 60, true}, AngleCase{"41:53", true, 41 * 3600 + 53 * 60, true},
                      AngleCase{"12.5", false, 45000, true}, AngleCase{"12.5W", false, -45000, true},
                      AngleCase{"12d29m59.6s", false, 45000, true}, AngleCase{"180", false, 648000, true},
                      AngleCase{"0", true, 0, true},
                      AngleCase{"91", true, 0, false}, AngleCase{"181", false, 0, false},
                      AngleCase{"41d60m", true, 0, false}, AngleCase{"41:53:60", true, 0, false},
                      AngleCase{"-41S", true, 0, false}, AngleCase{"12.5N", false, 0, false},
                      AngleCase{"41.5d30m", true, 0, false}, AngleCase{"", true, 0, false},
                      AngleCase{"abc", true, 0, false}, AngleCase{"41..5", true, 0, false},
                      AngleCase{"41d53m45s7", true, 0, false}, AngleCase{".5", true, 0, false},
                      // A decimal comma, as Italians and the French write it.
                      AngleCase{"41,895833", true, kRomeLatitude, true}, AngleCase{"12,5W", false, -45000, true},
                      AngleCase{"-12,5", false, -45000, true}, AngleCase{"41:53:44,6", true, kRomeLatitude, true},
                      AngleCase{"12d29m59,6s", false, 45000, true}, AngleCase{"41,", true, 0, false},
                      AngleCase{",5", true, 0, false}, AngleCase{"41,89,5", true, 0, false},
                      AngleCase{"41.89,5", true, 0, false}, AngleCase{"41,5d30m", true, 0, false}));

}  // namespace
