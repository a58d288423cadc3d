#include "geo/great_circle.h"

#include <cmath>
#include <numbers>

namespace geo {
namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

double Haversine(double latitudeDifference, double longitudeDifference, double cosLatitude1, double cosLatitude2) {
  const double north = std::sin(latitudeDifference / 2);
  const double east = std::sin(longitudeDifference / 2);
  return north * north + cosLatitude1 * cosLatitude2 * east * east;
}

// Haversine for the distance: it keeps its precision for points a few
// hundred metres apart, where the law of cosines does not.
Course GreatCircle(double latitude1, double longitude1, double latitude2, double longitude2) {
  const double phi1 = Radians(latitude1);
  const double phi2 = Radians(latitude2);
  const double dPhi = phi2 - phi1;
  const double dLambda = Radians(longitude2 - longitude1);
  const double a = Haversine(dPhi, dLambda, std::cos(phi1), std::cos(phi2));
  const double km = 2 * kEarthRadiusKm * std::atan2(std::sqrt(a), std::sqrt(1 - a));
  if (km == 0) return Course{0, 0};
  const double y = std::sin(dLambda) * std::cos(phi2);
  const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
  double bearing = std::atan2(y, x) * 180.0 / std::numbers::pi;
  if (bearing < 0) bearing += 360.0;
  if (bearing >= 360.0) bearing -= 360.0;
  return Course{km, bearing};
}

}  // namespace geo
