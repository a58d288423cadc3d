// The borders of a map's window, from the coarsest level fine enough for
// its scale.
#include <algorithm>
#include <cmath>

#include "geography/areas/areas.h"
#include "geography/areas/areas_format.h"

namespace areas {
namespace {

bool Drawn(uint8_t kind, bool withComuni) {
  switch (static_cast<format::Kind>(kind)) {
    case format::Kind::National:
    case format::Kind::Province:
      return true;
    case format::Kind::Comune:
      return withComuni;
    default:
      return false;
  }
}

size_t ChooseLevel(const AreaIndex& index, double gridUnitsPerPixel, bool withComuni) {
  size_t chosen = 0;
  for (size_t l = 1; l < index.levels.size(); ++l) {
    const Level& level = index.levels[l];
    if (withComuni && !level.complete) continue;
    if (level.tolerance <= gridUnitsPerPixel / 2 && level.tolerance >= index.levels[chosen].tolerance) chosen = l;
  }
  return chosen;
}

}  // namespace

bool BordersInWindow(AreaReader& reader, const DegreeBox& window, double gridUnitsPerPixel, bool withComuni,
                     Borders& borders, std::string& fault) {
  borders.points.clear();
  borders.lines.clear();
  const size_t l = ChooseLevel(reader.index, gridUnitsPerPixel, withComuni);
  const Level& level = reader.index.levels[l];
  const double west = window.west * format::kUnitsPerDegree, east = window.east * format::kUnitsPerDegree;
  const double south = window.south * format::kUnitsPerDegree, north = window.north * format::kUnitsPerDegree;
  if (!(west <= east && south <= north)) return true;
  auto range = [&](double low, double high, int32_t origin, int count, int64_t& first, int64_t& last) {
    first = std::max<int64_t>(static_cast<int64_t>(std::floor((low - origin) / level.tileSide)), 0);
    last = std::min<int64_t>(static_cast<int64_t>(std::floor((high - origin) / level.tileSide)), count - 1);
  };
  int64_t c0, c1, r0, r1;
  range(west, east, level.originX, level.columns, c0, c1);
  range(south, north, level.originY, level.rows, r0, r1);
  for (int64_t r = r0; r <= r1; ++r) {
    for (int64_t c = c0; c <= c1; ++c) {
      const TileContent* content = ReadTile(reader, l, static_cast<size_t>(r * level.columns + c), fault);
      if (content == nullptr) return false;
      for (const Piece& piece : content->pieces) {
        if (!Drawn(piece.kind, withComuni)) continue;
        borders.lines.push_back({static_cast<BorderKind>(piece.kind), static_cast<uint32_t>(borders.points.size()),
                                 piece.count});
        borders.points.insert(borders.points.end(), content->points.begin() + piece.first,
                              content->points.begin() + piece.first + piece.count);
      }
    }
  }
  return true;
}

}  // namespace areas
