#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geo/great_circle.h"

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

TEST(GreatCircle, KnownDistancesAndBearings) {
  struct Case {
    double lat1, lon1, lat2, lon2, km, bearing;
  } cases[] = {
      {41.5, 13.0, 45.5, 9.0, 549.3, 325.4},     // JN61 to JN45, as --distance gives it
      {0, 0, 0, 90, 10007.5, 90.0},              // a quarter of the equator
      {0, 0, 90, 0, 10007.5, 0.0},               // to the pole
      {45, 9, 45, 9, 0, 0},
  };
  for (const Case& c : cases) {
    const geo::Course course = geo::GreatCircle(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(course.km, c.km, 0.05) << c.lat1 << "," << c.lon1;
    EXPECT_NEAR(course.bearingDegrees, c.bearing, 0.05) << c.lat1 << "," << c.lon1;
  }
}

TEST(GreatCircle, TheHaversineOrdersAsTheDistanceDoes) {
  const double phi = Radians(41.9);
  const double lambda = Radians(12.5);
  double lastHaversine = -1, lastKm = -1;
  for (double step = 0.001; step < 20; step *= 1.7) {
    const double phi2 = Radians(41.9 + step), lambda2 = Radians(12.5 + step / 2);
    const double h = geo::Haversine(phi2 - phi, lambda2 - lambda, std::cos(phi), std::cos(phi2));
    const double km = geo::GreatCircle(41.9, 12.5, 41.9 + step, 12.5 + step / 2).km;
    EXPECT_GT(h, lastHaversine);
    EXPECT_GT(km, lastKm);
    EXPECT_NEAR(2 * geo::kEarthRadiusKm * std::atan2(std::sqrt(h), std::sqrt(1 - h)), km, 1e-6);
    lastHaversine = h;
    lastKm = km;
  }
}

}  // namespace
