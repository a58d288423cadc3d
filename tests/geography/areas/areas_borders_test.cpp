// The borders of a map's window: the province border between Rome and
// Latina passes a known point, none runs through the middle of Rome, the
// coast is never among them, and the comuni's borders come only when asked.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/geography/areas/area_test_support.h"

namespace {

// Distance in grid units from p to the nearest line of the kind.
double NearestLine(const areas::Borders& borders, areas::BorderKind kind, double x, double y) {
  double best = 1e18;
  for (const areas::BorderLine& line : borders.lines) {
    if (line.kind != kind) continue;
    for (uint32_t k = 1; k < line.count; ++k) {
      const areas::GridPoint a = borders.points[line.first + k - 1], b = borders.points[line.first + k];
      const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
      double t = l2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0;
      t = std::fmax(0, std::fmin(1, t));
      best = std::fmin(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
    }
  }
  return best;
}

areas::Borders Window(double south, double west, double north, double east, double unitsPerPixel, bool comuni) {
  areas::Borders borders;
  std::string fault;
  EXPECT_TRUE(areas::BordersInWindow(areatest::RealAreas(), {south, west, north, east}, unitsPerPixel, comuni,
                                     borders, fault))
      << fault;
  return borders;
}

// Where the border of the provinces of Rome and Latina crosses the Via
// Appia between Cisterna di Latina (LT) and Velletri (RM): the point is
// found on the file as the place where the comune changes province.
TEST(AreasBorders, TheProvinceBorderOfRomeAndLatinaAndNoneInRome) {
  areas::AreaReader& reader = areatest::RealAreas();
  std::string fault;
  // Walk north along 12.80 E from Cisterna (LT) until the point is in RM.
  double y = 41.59;
  areas::Place place;
  for (; y < 41.75; y += 0.0001) {
    ASSERT_TRUE(areas::LocatePoint(reader, y, 12.80, place, fault)) << fault;
    ASSERT_EQ(place.kind, areas::PlaceKind::Comune);
    if (reader.index.provinces[reader.index.comuni[place.comune].province].code == "RM") break;
  }
  ASSERT_LT(y, 41.75);
  for (double unitsPerPixel : {12.0, 40.0, 200.0}) {
    const areas::Borders wide = Window(y - 0.1, 12.7, y + 0.1, 12.9, unitsPerPixel, false);
    EXPECT_LT(NearestLine(wide, areas::BorderKind::Province, 1.28e6, y * 1e5), 0.6 * unitsPerPixel + 15)
        << unitsPerPixel;
  }
  // The tiles of the middle of Rome hold borders (the Vatican's, 4 km
  // away), but none within 3 km of the Colosseum.
  const areas::Borders rome = Window(41.88, 12.47, 41.91, 12.51, 12.0, true);
  for (auto kind : {areas::BorderKind::Comune, areas::BorderKind::Province, areas::BorderKind::National})
    EXPECT_GT(NearestLine(rome, kind, 12.4922e5, 41.8902e5), 3000);
}

TEST(AreasBorders, ComuniOnlyWhenAskedAndNeverTheCoast) {
  // Around Naples: coast, the borders of the comuni of the province.
  const areas::Borders without = Window(40.80, 14.15, 40.90, 14.35, 12.0, false);
  const areas::Borders with = Window(40.80, 14.15, 40.90, 14.35, 12.0, true);
  size_t comune = 0;
  for (const areas::BorderLine& line : with.lines) comune += line.kind == areas::BorderKind::Comune;
  EXPECT_GT(comune, 5u);
  for (const areas::BorderLine& line : without.lines) EXPECT_NE(line.kind, areas::BorderKind::Comune);
  // The beach of Naples at 40.83 N 14.23 E (Mergellina) is no border.
  EXPECT_GT(NearestLine(with, areas::BorderKind::Province, 14.23e5, 40.83e5), 500);
  EXPECT_GT(NearestLine(with, areas::BorderKind::National, 14.23e5, 40.83e5), 1e4);
}

TEST(AreasBorders, TheNationalBorderAtTheBrennerPass) {
  // North along the road over the pass until the point is abroad.
  areas::Place place;
  std::string fault;
  double y = 46.98;
  for (; y < 47.05; y += 0.0001) {
    ASSERT_TRUE(areas::LocatePoint(areatest::RealAreas(), y, 11.507, place, fault)) << fault;
    if (place.kind == areas::PlaceKind::Abroad) break;
  }
  ASSERT_LT(y, 47.05);
  EXPECT_LT(NearestLine(Window(46.95, 11.45, 47.05, 11.55, 12.0, false), areas::BorderKind::National, 11.507e5,
                        y * 1e5),
            20);
  EXPECT_LT(NearestLine(Window(46.95, 11.45, 47.05, 11.55, 200.0, false), areas::BorderKind::National, 11.507e5,
                        y * 1e5),
            200);
}

}  // namespace
