#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "geo/coordinates.h"
#include "geo/great_circle.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {
namespace {

constexpr int64_t kStoredLimit = 65536;
// The first band reaches this far north and south of the point; each next
// one doubles it.
constexpr int64_t kFirstHalfBand = 300;

double KmOfLatitudeSeconds(double seconds) {
  return seconds / 3600.0 * std::numbers::pi / 180.0 * geo::kEarthRadiusKm;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The target and what a candidate's distance is compared by: the haversine
// of the central angle, which grows with the distance; the distance itself
// is computed once, for the answer.
struct Target {
  double latitudeDegrees, longitudeDegrees;
  double latitudeRadians, cosLatitude;
};

double Haversine(const Target& target, const towndb::PointRecord& point) {
  const double latitude = Radians((point.latitude + geo::kStoredLatitudeOrigin) / 3600.0);
  const double longitude = Radians((point.longitude + geo::kStoredLongitudeOrigin) / 3600.0);
  return geo::Haversine(latitude - target.latitudeRadians, longitude - Radians(target.longitudeDegrees),
                        target.cosLatitude, std::cos(latitude));
}

struct Best {
  bool found = false;
  towndb::PointRecord point;
  double haversine = 0;
  double km = 0;
  uint32_t index = 0;
};

// Reads the points from index on while their stored latitude is below to,
// keeping the nearest candidate (of two at the same distance, the one
// earlier in the file); the index where it stopped.
uint32_t ReadBand(uint32_t index, int64_t to, const Target& target, Best& best) {
  if (index >= towndb::PointCount()) return index;
  towndb::SeekPointRecord(index);
  while (!towndb::EndOfPoints()) {
    const towndb::PointRecord point = towndb::ReadNextPointRecord();
    if (point.latitude >= to) break;
    // Nothing farther north or south than the best distance can be nearer.
    const double northKm =
        KmOfLatitudeSeconds(std::fabs(point.latitude + geo::kStoredLatitudeOrigin - target.latitudeDegrees * 3600.0));
    if (IsNearestKind(point.kind) && (!best.found || northKm <= best.km)) {
      const double haversine = Haversine(target, point);
      if (!best.found || haversine < best.haversine || (haversine == best.haversine && index < best.index)) {
        best.found = true;
        best.point = point;
        best.haversine = haversine;
        best.km = geo::GreatCircle(target.latitudeDegrees, target.longitudeDegrees,
                                   (point.latitude + geo::kStoredLatitudeOrigin) / 3600.0,
                                   (point.longitude + geo::kStoredLongitudeOrigin) / 3600.0)
                      .km;
        best.index = index;
      }
    }
    ++index;
  }
  return index;
}

// The first record at or north of a stored latitude; the file's end for
// one beyond every stored latitude.
uint32_t FirstAt(int64_t latitude) {
  if (latitude >= kStoredLimit) return towndb::PointCount();
  return towndb::FindFirstAtLatitude(static_cast<uint16_t>(latitude));
}

}  // namespace

DistanceMatch FindNearestByDistance(double latitudeSeconds, double longitudeSeconds) {
  Best best;
  if (towndb::PointCount() == 0 || !std::isfinite(latitudeSeconds) || !std::isfinite(longitudeSeconds)) {
    return DistanceMatch{};
  }
  Target target{latitudeSeconds / 3600.0, longitudeSeconds / 3600.0, 0, 0};
  target.latitudeRadians = Radians(target.latitudeDegrees);
  target.cosLatitude = std::cos(target.latitudeRadians);
  const double stored = std::clamp(latitudeSeconds - geo::kStoredLatitudeOrigin, -1.0, static_cast<double>(kStoredLimit));

  // The covered band of stored latitudes, [south, north).
  auto bound = [&](int64_t offset) {
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor(stored)) + offset, 0, kStoredLimit);
  };
  int64_t south = bound(-kFirstHalfBand);
  int64_t north = bound(kFirstHalfBand + 1);
  // The records of the covered band are those from southIndex to northIndex.
  const uint32_t southIndex = FirstAt(south);
  uint32_t firstIndex = southIndex;
  uint32_t northIndex = ReadBand(southIndex, north, target, best);
  for (int64_t half = kFirstHalfBand * 2;; half *= 2) {
    // Nothing outside the band is nearer than its latitude difference.
    double gap = std::numeric_limits<double>::infinity();
    if (south > 0) gap = std::min(gap, stored - static_cast<double>(south));
    if (north < kStoredLimit) gap = std::min(gap, static_cast<double>(north) - stored);
    if (gap == std::numeric_limits<double>::infinity()) break;
    if (best.found && best.km <= KmOfLatitudeSeconds(gap)) break;
    const int64_t newSouth = bound(-half);
    const int64_t newNorth = bound(half + 1);
    if (newSouth < south) {
      const uint32_t newFirst = FirstAt(newSouth);
      // The southern addition ends where the band began.
      if (newFirst < firstIndex) ReadBand(newFirst, south, target, best);
      firstIndex = std::min(firstIndex, newFirst);
    }
    if (newNorth > north) northIndex = ReadBand(northIndex, newNorth, target, best);
    south = newSouth;
    north = newNorth;
  }
  return DistanceMatch{best.found, best.point, best.km};
}

}  // namespace search
