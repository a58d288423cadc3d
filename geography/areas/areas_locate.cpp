// Which comune a point lies in: the crossings of the path from the point
// to its tile's reference point, whose regions the file holds, tell each
// region's parity; and at sea or abroad, the comune whose border is nearest.
#include <algorithm>
#include <cmath>
#include <limits>

#include "geography/areas/areas.h"
#include "geography/areas/areas_geometry.h"

namespace areas {
namespace {

using geometry::Fine;

// Regions whose parity the path flipped, as a short list.
struct Flips {
  std::vector<uint32_t> odd;
  void Flip(uint32_t region) {
    auto it = std::find(odd.begin(), odd.end(), region);
    if (it == odd.end()) {
      odd.push_back(region);
    } else {
      *it = odd.back();
      odd.pop_back();
    }
  }
  bool Has(uint32_t region) const { return std::find(odd.begin(), odd.end(), region) != odd.end(); }
};

bool TileOf(const Level& level, Fine p, size_t& tile) {
  const int64_t side = int64_t{level.tileSide} * geometry::kFine;
  const int64_t dx = p.x - int64_t{level.originX} * geometry::kFine;
  const int64_t dy = p.y - int64_t{level.originY} * geometry::kFine;
  if (dx < 0 || dy < 0) return false;
  const int64_t column = dx / side, row = dy / side;
  if (column >= level.columns || row >= level.rows) return false;
  tile = static_cast<size_t>(row * level.columns + column);
  return true;
}

Fine ReferencePoint(const Level& level, size_t tile) {
  const int64_t column = static_cast<int64_t>(tile % level.columns);
  const int64_t row = static_cast<int64_t>(tile / level.columns);
  return {(level.originX + level.tileSide * column) * geometry::kFine + geometry::kFine / 2,
          (level.originY + level.tileSide * row) * geometry::kFine + geometry::kFine / 2};
}

double SegmentDistanceMetres(double px, double py, GridPoint a, GridPoint b, double kx, double ky) {
  const double ax = (a.x - px) * kx, ay = (a.y - py) * ky;
  const double bx = (b.x - px) * kx, by = (b.y - py) * ky;
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? -(ax * dx + ay * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(ax + t * dx, ay + t * dy);
}

// The distance from the point to the box of tile (row, column), by the
// measure SegmentDistanceMetres takes.
double BoxDistanceMetres(double px, double py, const Level& level, int64_t row, int64_t column, double kx, double ky) {
  const double west = level.originX + double(level.tileSide) * column, east = west + level.tileSide;
  const double south = level.originY + double(level.tileSide) * row, north = south + level.tileSide;
  const double dx = px < west ? west - px : px > east ? px - east : 0;
  const double dy = py < south ? south - py : py > north ? py - north : 0;
  return std::hypot(dx * kx, dy * ky);
}

// The comune whose border is nearest: tiles ring by ring outward until no
// tile farther out can hold a nearer border.
bool FindNearest(AreaReader& reader, double latitude, double longitude, Place& place, std::string& fault) {
  constexpr int kMostRings = 40;
  const Level& level = reader.index.levels[0];
  const double px = longitude * 100000.0, py = latitude * 100000.0;
  const double kx = geometry::MetresPerUnitX(latitude), ky = geometry::MetresPerUnitY(latitude);
  const double ringMetres = level.tileSide * std::min(kx, ky);
  const int64_t column = static_cast<int64_t>(std::floor((px - level.originX) / level.tileSide));
  const int64_t row = static_cast<int64_t>(std::floor((py - level.originY) / level.tileSide));
  const uint32_t abroad = reader.index.AbroadRegion();
  double best = std::numeric_limits<double>::infinity();
  uint32_t bestComune = 0;
  for (int ring = 0; ring <= kMostRings; ++ring) {
    if (best <= (ring - 1) * ringMetres) break;
    for (int64_t r = row - ring; r <= row + ring; ++r) {
      for (int64_t c = column - ring; c <= column + ring; ++c) {
        if (std::max(std::llabs(r - row), std::llabs(c - column)) != ring) continue;
        if (r < 0 || c < 0 || r >= level.rows || c >= level.columns) continue;
        // An edge's nearest point lies in a tile the edge touches, and no
        // nearer than that tile's box: a tile farther than the best is passed.
        if (BoxDistanceMetres(px, py, level, r, c, kx, ky) > best) continue;
        const TileContent* content = ReadTile(reader, 0, static_cast<size_t>(r * level.columns + c), fault);
        if (content == nullptr) return false;
        for (const Piece& piece : content->pieces) {
          const uint32_t comune = piece.left != 0 && piece.left != abroad ? piece.left : piece.right;
          if (comune == 0 || comune == abroad) continue;
          for (uint32_t k = 1; k < piece.count; ++k) {
            const double d = SegmentDistanceMetres(px, py, content->points[piece.first + k - 1],
                                                   content->points[piece.first + k], kx, ky);
            if (d < best || (d == best && comune < bestComune)) {
              best = d;
              bestComune = comune;
            }
          }
        }
      }
    }
  }
  if (bestComune != 0) {
    place.hasNearest = true;
    place.nearestComune = bestComune - 1;
    place.nearestKm = best / 1000.0;
  }
  return true;
}

}  // namespace

namespace geometry {

bool LocateFine(AreaReader& reader, Fine p, Place& place, std::string& fault) {
  place = Place{};
  const Level& level = reader.index.levels[0];
  size_t tile = 0;
  if (!TileOf(level, p, tile)) return true;
  const TileContent* content = ReadTile(reader, 0, tile, fault);
  if (content == nullptr) return false;
  const Fine reference = ReferencePoint(level, tile);
  Flips flips;
  for (const Piece& piece : content->pieces) {
    for (uint32_t k = 1; k < piece.count; ++k) {
      const Fine a = geometry::ToFine(content->points[piece.first + k - 1]);
      const Fine b = geometry::ToFine(content->points[piece.first + k]);
      if (geometry::PathCrossings(a, b, p, reference) % 2 == 1) {
        flips.Flip(piece.left);
        flips.Flip(piece.right);
      }
    }
  }
  const uint32_t abroad = reader.index.AbroadRegion();
  // The reference's region unless the path left it; else the one it entered.
  uint32_t comune = 0;
  if (content->italianRegion != 0 && !flips.Has(content->italianRegion)) comune = content->italianRegion;
  for (uint32_t region : flips.odd)
    if (region != 0 && region != abroad && region != content->italianRegion && (comune == 0 || region < comune))
      comune = region;
  if (comune != 0) {
    place.kind = PlaceKind::Comune;
    place.comune = comune - 1;
  } else {
    place.kind = content->abroad != flips.Has(abroad) ? PlaceKind::Abroad : PlaceKind::Sea;
  }
  return true;
}

}  // namespace geometry

bool LocatePoint(AreaReader& reader, double latitude, double longitude, Place& place, std::string& fault) {
  place = Place{};
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
      std::fabs(longitude) > 180)
    return true;
  if (!geometry::LocateFine(reader, geometry::DegreesToFine(latitude, longitude), place, fault)) return false;
  if (place.kind != PlaceKind::Sea && place.kind != PlaceKind::Abroad) return true;
  return FindNearest(reader, latitude, longitude, place, fault);
}

}  // namespace areas
