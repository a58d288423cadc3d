// Exact predicates on the area file's points. Fine units are 1/64 of a
// grid unit, so that the reference points of the tiles, half a unit off
// the grid, are whole numbers; every test moves the point asked about an
// infinitesimal step north and a far smaller one east, so that no point
// lies on an edge and every point has one answer.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "geography/areas/areas.h"

namespace areas::geometry {

constexpr int64_t kFine = 64;

struct Fine {
  int64_t x = 0;
  int64_t y = 0;
};

inline Fine ToFine(GridPoint p) { return {p.x * kFine, p.y * kFine}; }
inline Fine DegreesToFine(double latitude, double longitude) {
  return {std::llround(longitude * 100000.0 * kFine), std::llround(latitude * 100000.0 * kFine)};
}

// Which side of the line a -> b the moved q lies on: 1 left, -1 right.
inline int Side(Fine a, Fine b, Fine q) {
  const int64_t turn = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
  if (turn != 0) return turn > 0 ? 1 : -1;
  if (b.x != a.x) return b.x > a.x ? 1 : -1;
  return a.y > b.y ? 1 : -1;
}

// How often the edge a-b crosses the moved path from p straight south to
// the latitude of corner (a tile's reference point), then along it to
// corner: 0, 1 or 2 (once each leg).
inline int PathCrossings(Fine a, Fine b, Fine p, Fine corner) {
  const Fine bend{p.x, corner.y};
  int crossings = 0;
  if ((a.x > p.x) != (b.x > p.x)) {
    const Fine w = a.x < b.x ? a : b, e = a.x < b.x ? b : a;
    if (Side(w, e, p) != Side(w, e, bend)) ++crossings;
  }
  if ((a.y > corner.y) != (b.y > corner.y)) {
    const Fine s = a.y < b.y ? a : b, n = a.y < b.y ? b : a;
    if (Side(s, n, corner) != Side(s, n, bend)) ++crossings;
  }
  return crossings;
}

// Metres a grid unit east and north at a latitude (WGS84).
inline double MetresPerUnitX(double latitude) {
  const double phi = latitude * M_PI / 180;
  return (111412.84 * std::cos(phi) - 93.5 * std::cos(3 * phi)) / 100000.0;
}
inline double MetresPerUnitY(double latitude) {
  const double phi = latitude * M_PI / 180;
  return (111132.954 - 559.822 * std::cos(2 * phi) + 1.175 * std::cos(4 * phi)) / 100000.0;
}

// The region of a point in fine units, without the nearest comune: false
// only when its tile fails.
bool LocateFine(AreaReader& reader, Fine p, Place& place, std::string& fault);

}  // namespace areas::geometry
