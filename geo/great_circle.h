// Distance and bearing on a sphere the size of the earth.
#pragma once

namespace geo {

// The mean radius of the earth, as most amateur distance programs take it.
constexpr double kEarthRadiusKm = 6371.0;
constexpr double kKmPerMile = 1.609344;

struct Course {
  double km;
  double bearingDegrees;  // initial bearing from the first point, 0 to 360 clockwise from north
};
// Points in degrees, north and east positive.
Course GreatCircle(double latitude1, double longitude1, double latitude2, double longitude2);

// The haversine of the central angle between two points, from the
// differences of their latitudes and longitudes and the cosines of their
// latitudes (radians). It grows with the distance, so that candidates
// compare by it without the distance itself.
double Haversine(double latitudeDifference, double longitudeDifference, double cosLatitude1, double cosLatitude2);

}  // namespace geo
