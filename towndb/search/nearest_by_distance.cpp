#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "geo/great_circle.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {
namespace {

// Stored latitudes and longitudes count from 35N and 5E.
constexpr double kStoredLatitudeOrigin = 35 * 3600.0;
constexpr double kStoredLongitudeOrigin = 5 * 3600.0;
constexpr int64_t kStoredLimit = 65536;
// The first band reaches this far north and south of the point; each next
// one doubles it.
constexpr int64_t kFirstHalfBand = 300;

double KmOfLatitudeSeconds(double seconds) {
  return seconds / 3600.0 * std::numbers::pi / 180.0 * geo::kEarthRadiusKm;
}

struct Best {
  DistanceMatch match;
  uint32_t index = 0;
};

// Reads the points of stored latitudes [from, to) and keeps the nearest
// candidate; of two at the same distance, the one earlier in the file.
void ReadBand(int64_t from, int64_t to, double latitudeDegrees, double longitudeDegrees, Best& best) {
  if (from >= to || from >= kStoredLimit) return;
  uint32_t index = towndb::FindFirstAtLatitude(static_cast<uint16_t>(from));
  if (index >= towndb::PointCount()) return;
  towndb::SeekPointRecord(index);
  while (!towndb::EndOfPoints()) {
    const towndb::PointRecord point = towndb::ReadNextPointRecord();
    if (point.latitude >= to) break;
    if (point.latitude >= from && IsNearestKind(point.kind)) {
      const double km = geo::GreatCircle(latitudeDegrees, longitudeDegrees,
                                         (point.latitude + kStoredLatitudeOrigin) / 3600.0,
                                         (point.longitude + kStoredLongitudeOrigin) / 3600.0)
                            .km;
      if (!best.match.found || km < best.match.km || (km == best.match.km && index < best.index)) {
        best.match = DistanceMatch{true, point, km};
        best.index = index;
      }
    }
    ++index;
  }
}

}  // namespace

DistanceMatch FindNearestByDistance(double latitudeSeconds, double longitudeSeconds) {
  Best best;
  if (towndb::PointCount() == 0 || !std::isfinite(latitudeSeconds) || !std::isfinite(longitudeSeconds)) {
    return best.match;
  }
  const double latitudeDegrees = latitudeSeconds / 3600.0;
  const double longitudeDegrees = longitudeSeconds / 3600.0;
  const double target = std::clamp(latitudeSeconds - kStoredLatitudeOrigin, -1.0, static_cast<double>(kStoredLimit));

  // The covered band of stored latitudes, [south, north).
  int64_t south = std::clamp<int64_t>(static_cast<int64_t>(std::floor(target)) - kFirstHalfBand, 0, kStoredLimit);
  int64_t north = std::clamp<int64_t>(static_cast<int64_t>(std::floor(target)) + kFirstHalfBand + 1, 0, kStoredLimit);
  ReadBand(south, north, latitudeDegrees, longitudeDegrees, best);
  for (int64_t half = kFirstHalfBand * 2;; half *= 2) {
    // Nothing outside the band is nearer than its latitude difference.
    double gap = std::numeric_limits<double>::infinity();
    if (south > 0) gap = std::min(gap, target - static_cast<double>(south));
    if (north < kStoredLimit) gap = std::min(gap, static_cast<double>(north) - target);
    if (gap == std::numeric_limits<double>::infinity()) break;
    if (best.match.found && best.match.km <= KmOfLatitudeSeconds(gap)) break;
    const int64_t newSouth = std::clamp<int64_t>(static_cast<int64_t>(std::floor(target)) - half, 0, kStoredLimit);
    const int64_t newNorth = std::clamp<int64_t>(static_cast<int64_t>(std::floor(target)) + half + 1, 0, kStoredLimit);
    ReadBand(newSouth, south, latitudeDegrees, longitudeDegrees, best);
    ReadBand(north, newNorth, latitudeDegrees, longitudeDegrees, best);
    south = newSouth;
    north = newNorth;
  }
  return best.match;
}

}  // namespace search
