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
// The cosine of the northernmost stored latitude (35 degrees and 65535
// seconds): no point of the data lies farther north.
const double kLeastCosLatitude = std::cos((geo::kStoredLatitudeOrigin + 65535.0) / 3600.0 * std::numbers::pi / 180.0);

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
  bool (*takes)(towndb::EntryKind);
  double storedLatitude, storedLongitude;  // seconds from the stored form's origin
};

double Haversine(const Target& target, const towndb::PointRecord& point) {
  const double latitude = Radians((point.latitude + geo::kStoredLatitudeOrigin) / 3600.0);
  const double longitude = Radians((point.longitude + geo::kStoredLongitudeOrigin) / 3600.0);
  return geo::Haversine(latitude - target.latitudeRadians, longitude - Radians(target.longitudeDegrees),
                        target.cosLatitude, std::cos(latitude));
}

// How far east or west, in arc-seconds, a candidate may lie and still be
// as near as a haversine: beyond, cos(phi1) cos(phi2) sin^2(dLambda / 2)
// alone exceeds it, with cos(phi2) no less than at the data's north and
// sin x >= x - x^3 / 6 >= 5x / 6 for x <= 1.
double LongitudeReachSeconds(const Target& target, double haversine) {
  const double sine = std::sqrt(haversine / (target.cosLatitude * kLeastCosLatitude));
  const double half = sine * 6 / 5;
  if (!(half < 1)) return std::numeric_limits<double>::infinity();
  return 2 * half * 180 / std::numbers::pi * 3600;
}

struct Best {
  bool found = false;
  towndb::PointRecord point;
  double haversine = 0;
  double km = 0;
  uint32_t index = 0;
  // How far north or south, and east or west, in stored seconds from the
  // target a nearer candidate may lie.
  double northReach = 0;
  double eastReach = 0;
};

// The table's records in order from a place, from the file or from memory.
class Points {
 public:
  explicit Points(const PointTable& table) : table_(table) {}
  uint32_t Count() const { return table_.count; }
  void Seek(uint32_t index) {
    next_ = index;
    if (table_.records == nullptr) towndb::SeekPointRecord(index);
  }
  bool AtEnd() const { return table_.records == nullptr ? towndb::EndOfPoints() : next_ >= table_.count; }
  towndb::PointRecord Next() {
    return table_.records == nullptr ? towndb::ReadNextPointRecord() : table_.records[next_++];
  }
  // The bisection of towndb::FindFirstAtLatitude, on either.
  uint16_t FirstAtLatitude(uint16_t target) {
    if (table_.records == nullptr) return towndb::FindFirstAtLatitude(target);
    uint16_t lo = 0;
    uint16_t hi = static_cast<uint16_t>(table_.count - 1);
    while (static_cast<uint16_t>(hi - lo) >= 2) {
      const uint16_t mid = static_cast<uint16_t>(static_cast<uint16_t>(lo + hi) / 2);
      if (table_.records[mid].latitude < target) lo = mid;
      else hi = mid;
    }
    return table_.records[lo].latitude >= target ? lo : static_cast<uint16_t>(lo + 1);
  }

 private:
  const PointTable& table_;
  uint32_t next_ = 0;
};

// Reads the points from index on while their stored latitude is below to,
// keeping the nearest candidate (of two at the same distance, the one
// earlier in the file); the index where it stopped.
uint32_t ReadBand(Points& points, uint32_t index, int64_t to, const Target& target, Best& best) {
  if (index >= points.Count()) return index;
  points.Seek(index);
  while (!points.AtEnd()) {
    const towndb::PointRecord point = points.Next();
    if (point.latitude >= to) break;
    // Nothing farther north or south, or east or west, than the best
    // distance can be nearer.
    const bool inReach = !best.found || (std::fabs(point.latitude - target.storedLatitude) <= best.northReach &&
                                         std::fabs(point.longitude - target.storedLongitude) <= best.eastReach);
    if (inReach && target.takes(point.kind)) {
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
        best.northReach = best.km / KmOfLatitudeSeconds(1);
        best.eastReach = LongitudeReachSeconds(target, haversine);
      }
    }
    ++index;
  }
  return index;
}

// The first record at or north of a stored latitude; the file's end for
// one beyond every stored latitude.
uint32_t FirstAt(Points& points, int64_t latitude) {
  if (latitude >= kStoredLimit) return points.Count();
  return points.FirstAtLatitude(static_cast<uint16_t>(latitude));
}

}  // namespace

PointTable PointsFile() { return PointTable{nullptr, towndb::PointCount()}; }

std::vector<towndb::PointRecord> ReadAllPoints() {
  std::vector<towndb::PointRecord> points;
  points.reserve(towndb::PointCount());
  if (towndb::PointCount() == 0) return points;
  towndb::SeekPointRecord(0);
  for (uint32_t i = 0; i < towndb::PointCount(); ++i) points.push_back(towndb::ReadNextPointRecord());
  return points;
}

DistanceMatch FindNearestByDistance(double latitudeSeconds, double longitudeSeconds,
                                    bool (*takes)(towndb::EntryKind)) {
  return FindNearestByDistance(PointsFile(), latitudeSeconds, longitudeSeconds, takes);
}

DistanceMatch FindNearestByDistance(const PointTable& table, double latitudeSeconds, double longitudeSeconds,
                                    bool (*takes)(towndb::EntryKind)) {
  Best best;
  if (table.count == 0 || !std::isfinite(latitudeSeconds) || !std::isfinite(longitudeSeconds)) {
    return DistanceMatch{};
  }
  Points points(table);
  Target target{latitudeSeconds / 3600.0, longitudeSeconds / 3600.0, 0, 0, takes,
                latitudeSeconds - geo::kStoredLatitudeOrigin, longitudeSeconds - geo::kStoredLongitudeOrigin};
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
  const uint32_t southIndex = FirstAt(points, south);
  uint32_t firstIndex = southIndex;
  uint32_t northIndex = ReadBand(points, southIndex, north, target, best);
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
      const uint32_t newFirst = FirstAt(points, newSouth);
      // The southern addition ends where the band began.
      if (newFirst < firstIndex) ReadBand(points, newFirst, south, target, best);
      firstIndex = std::min(firstIndex, newFirst);
    }
    if (newNorth > north) northIndex = ReadBand(points, northIndex, newNorth, target, best);
    south = newSouth;
    north = newNorth;
  }
  return DistanceMatch{best.found, best.point, best.km};
}

}  // namespace search
