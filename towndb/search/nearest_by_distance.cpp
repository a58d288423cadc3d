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

double SecondsNorth(const towndb::PointRecord& point) { return point.latitude + geo::kStoredLatitudeOrigin; }
double SecondsEast(const towndb::PointRecord& point) { return point.longitude + geo::kStoredLongitudeOrigin; }

// The target and what a candidate's distance is compared by: the haversine
// of the central angle, which grows with the distance, computed the same
// way for the file's search and the table's; the distance itself is
// computed once, for the answer.
struct Target {
  double latitudeDegrees, longitudeDegrees;
  double latitudeRadians, cosLatitude;
  bool (*takes)(towndb::EntryKind);
  double storedLatitude, storedLongitude;  // seconds from the stored form's origin
};

Target TargetOf(double latitudeSeconds, double longitudeSeconds, bool (*takes)(towndb::EntryKind)) {
  Target target{latitudeSeconds / 3600.0, longitudeSeconds / 3600.0, 0, 0, takes,
                latitudeSeconds - geo::kStoredLatitudeOrigin, longitudeSeconds - geo::kStoredLongitudeOrigin};
  target.latitudeRadians = Radians(target.latitudeDegrees);
  target.cosLatitude = std::cos(target.latitudeRadians);
  return target;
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

double Haversine(const Target& target, double latitudeRadians, double longitudeRadians, double cosLatitude) {
  return geo::Haversine(latitudeRadians - target.latitudeRadians, longitudeRadians - Radians(target.longitudeDegrees),
                        target.cosLatitude, cosLatitude);
}

double LatitudeRadians(const towndb::PointRecord& point) { return Radians(SecondsNorth(point) / 3600.0); }
double LongitudeRadians(const towndb::PointRecord& point) { return Radians(SecondsEast(point) / 3600.0); }

struct Best {
  bool found = false;
  towndb::PointRecord point;
  double haversine = 0;
  double km = 0;
  uint32_t index = 0;
  // How far north or south, and east or west, in stored seconds from the
  // target a nearer candidate may lie (the file's search).
  double northReach = 0;
  double eastReach = 0;
};

// Of two at the same distance, the one earlier in the file.
bool Nearer(const Best& best, double haversine, uint32_t index) {
  return !best.found || haversine < best.haversine || (haversine == best.haversine && index < best.index);
}

DistanceMatch MatchOf(const Best& best) { return DistanceMatch{best.found, best.point, best.km}; }

// ---- From the file ---------------------------------------------------------

// Reads the points from index on while their stored latitude is below to,
// keeping the nearest candidate; the index where it stopped.
uint32_t ReadBand(uint32_t index, int64_t to, const Target& target, Best& best) {
  if (index >= towndb::PointCount()) return index;
  towndb::SeekPointRecord(index);
  while (!towndb::EndOfPoints()) {
    const towndb::PointRecord point = towndb::ReadNextPointRecord();
    if (point.latitude >= to) break;
    // Nothing farther north or south, or east or west, than the best
    // distance can be nearer.
    const bool inReach = !best.found || (std::fabs(point.latitude - target.storedLatitude) <= best.northReach &&
                                         std::fabs(point.longitude - target.storedLongitude) <= best.eastReach);
    if (inReach && target.takes(point.kind)) {
      const double latitude = LatitudeRadians(point);
      const double haversine = Haversine(target, latitude, LongitudeRadians(point), std::cos(latitude));
      if (Nearer(best, haversine, index)) {
        best.found = true;
        best.point = point;
        best.haversine = haversine;
        best.km = geo::GreatCircle(target.latitudeDegrees, target.longitudeDegrees, SecondsNorth(point) / 3600.0,
                                   SecondsEast(point) / 3600.0)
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
uint32_t FirstAt(int64_t latitude) {
  if (latitude >= kStoredLimit) return towndb::PointCount();
  return towndb::FindFirstAtLatitude(static_cast<uint16_t>(latitude));
}

// ---- From the table ----------------------------------------------------------

// The candidates' places on the unit sphere form a k-d tree: each node
// halves its range of candidates at the median of the axis they spread
// most along, and holds the box they lie in. The chord between two places
// is their straight distance in space and the square of the chord is four
// times the haversine, so a box bounds the haversine of everything in it,
// however far the point searched for lies.
constexpr uint32_t kLeafCandidates = 8;

// What the rounding of a chord and of a haversine could make of their
// exact relation: what lies beyond a bound by more is surely farther.
bool SurelyFarther(double chordSquared, double bestHaversine) {
  return chordSquared > 4 * bestHaversine * (1 + 1e-6) + 1e-12;
}

double Coordinate(const SpherePoint& place, int axis) { return axis == 0 ? place.x : axis == 1 ? place.y : place.z; }

uint32_t BuildTree(PointTable& table, uint32_t first, uint32_t end) {
  const auto node = static_cast<uint32_t>(table.nodes.size());
  table.nodes.push_back(PointTable::Node{});
  PointTable::Node box;
  box.first = first;
  box.end = end;
  for (int axis = 0; axis < 3; ++axis) {
    box.low[axis] = std::numeric_limits<double>::infinity();
    box.high[axis] = -std::numeric_limits<double>::infinity();
  }
  for (uint32_t i = first; i < end; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      box.low[axis] = std::min(box.low[axis], Coordinate(table.candidates[i].place, axis));
      box.high[axis] = std::max(box.high[axis], Coordinate(table.candidates[i].place, axis));
    }
  }
  if (end - first > kLeafCandidates) {
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
      if (box.high[a] - box.low[a] > box.high[axis] - box.low[axis]) axis = a;
    }
    const uint32_t middle = first + (end - first) / 2;
    auto begin = table.candidates.begin();
    std::nth_element(begin + first, begin + middle, begin + end,
                     [&](const PointTable::Candidate& a, const PointTable::Candidate& b) {
                       return Coordinate(a.place, axis) < Coordinate(b.place, axis);
                     });
    box.below = BuildTree(table, first, middle);
    box.above = BuildTree(table, middle, end);
  }
  table.nodes[node] = box;
  return node;
}

// The square of the least straight distance from the target to the box.
double BoxDistanceSquared(const PointTable::Node& node, const SpherePoint& target) {
  double sum = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const double t = Coordinate(target, axis);
    const double out = t < node.low[axis] ? node.low[axis] - t : t > node.high[axis] ? t - node.high[axis] : 0;
    sum += out * out;
  }
  return sum;
}

struct TreeSearch {
  const PointTable& table;
  Target target;
  SpherePoint place;
  Best best;
};

void ConsiderLeaf(TreeSearch& search, const PointTable::Node& leaf) {
  for (uint32_t i = leaf.first; i < leaf.end; ++i) {
    const PointTable::Candidate& candidate = search.table.candidates[i];
    if (!search.target.takes(search.table.records[candidate.index].kind)) continue;
    // The chord is cheap; the haversine is what decides.
    if (search.best.found && SurelyFarther(ChordSquared(search.place, candidate.place), search.best.haversine)) continue;
    const double haversine = Haversine(search.target, candidate.latitudeRadians, candidate.longitudeRadians, candidate.cosLatitude);
    if (Nearer(search.best, haversine, candidate.index)) {
      search.best.found = true;
      search.best.point = search.table.records[candidate.index];
      search.best.haversine = haversine;
      search.best.index = candidate.index;
    }
  }
}

void SearchTree(TreeSearch& search, uint32_t node, double boxDistance) {
  if (search.best.found && SurelyFarther(boxDistance, search.best.haversine)) return;
  const PointTable::Node& n = search.table.nodes[node];
  if (n.below == 0) {  // a leaf: node 0 is the root, never a child
    ConsiderLeaf(search, n);
    return;
  }
  // The nearer half first, so that the farther one is most often passed over.
  const double below = BoxDistanceSquared(search.table.nodes[n.below], search.place);
  const double above = BoxDistanceSquared(search.table.nodes[n.above], search.place);
  if (below <= above) {
    SearchTree(search, n.below, below);
    SearchTree(search, n.above, above);
  } else {
    SearchTree(search, n.above, above);
    SearchTree(search, n.below, below);
  }
}

}  // namespace

SpherePoint SpherePointOf(double latitudeSeconds, double longitudeSeconds) {
  const double latitude = Radians(latitudeSeconds / 3600.0);
  const double longitude = Radians(longitudeSeconds / 3600.0);
  const double cosLatitude = std::cos(latitude);
  return SpherePoint{cosLatitude * std::cos(longitude), cosLatitude * std::sin(longitude), std::sin(latitude)};
}

double ChordSquared(const SpherePoint& a, const SpherePoint& b) {
  const double x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

DistanceMatch FindNearestByDistance(double latitudeSeconds, double longitudeSeconds,
                                    bool (*takes)(towndb::EntryKind)) {
  Best best;
  if (towndb::PointCount() == 0 || !std::isfinite(latitudeSeconds) || !std::isfinite(longitudeSeconds)) {
    return DistanceMatch{};
  }
  const Target target = TargetOf(latitudeSeconds, longitudeSeconds, takes);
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
  return MatchOf(best);
}

std::vector<towndb::PointRecord> ReadAllPoints() {
  std::vector<towndb::PointRecord> records;
  const uint32_t count = towndb::PointCount();
  records.reserve(count);
  constexpr uint32_t kBlockRecords = 16384 / towndb::kPointRecordSize;
  uint8_t block[kBlockRecords * towndb::kPointRecordSize];
  if (count > 0) towndb::SeekPointRecord(0);
  while (records.size() < count) {
    const auto left = static_cast<uint32_t>(count - records.size());
    const uint32_t got = towndb::ReadNextStoredPoints(block, std::min(kBlockRecords, left));
    if (got == 0) break;
    for (uint32_t r = 0; r < got; ++r) records.push_back(towndb::UnscramblePointRecord(block + r * towndb::kPointRecordSize));
  }
  return records;
}

PointTable ReadPointTable() {
  PointTable table;
  table.records = ReadAllPoints();
  for (uint32_t index = 0; index < table.records.size(); ++index) {
    const towndb::PointRecord& point = table.records[index];
    if (!IsNearestKind(point.kind)) continue;
    const double latitude = LatitudeRadians(point);
    table.candidates.push_back(PointTable::Candidate{index, SpherePointOf(SecondsNorth(point), SecondsEast(point)),
                                                     latitude, LongitudeRadians(point), std::cos(latitude)});
  }
  if (!table.candidates.empty()) BuildTree(table, 0, static_cast<uint32_t>(table.candidates.size()));
  return table;
}

DistanceMatch FindNearestByDistance(const PointTable& table, double latitudeSeconds, double longitudeSeconds,
                                    bool (*takes)(towndb::EntryKind)) {
  if (table.candidates.empty() || !std::isfinite(latitudeSeconds) || !std::isfinite(longitudeSeconds)) {
    return DistanceMatch{};
  }
  TreeSearch search{table, TargetOf(latitudeSeconds, longitudeSeconds, takes), SpherePointOf(latitudeSeconds, longitudeSeconds), {}};
  SearchTree(search, 0, BoxDistanceSquared(table.nodes[0], search.place));
  Best& best = search.best;
  if (best.found) {
    best.km = geo::GreatCircle(search.target.latitudeDegrees, search.target.longitudeDegrees,
                               SecondsNorth(best.point) / 3600.0, SecondsEast(best.point) / 3600.0)
                  .km;
  }
  return MatchOf(best);
}

}  // namespace search
