#include "tools/data/geography_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "geo/coordinates.h"
#include "geo/line_clip.h"
#include "geography/geography_format.h"
#include "geography/water.h"
#include "platform/checksum/crc32.h"

namespace geowriter {

namespace format = geography::format;
using geography::GeoPoint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Seconds, unrounded: latitude north of 35 N, longitude east of 5 E.
struct Stored {
  double lat;
  double lon;
};

Stored ToSeconds(const SourcePoint& p) {
  return {(p.latitude - geo::kStoredLatitudeOrigin / 3600.0) * 3600.0, (p.longitude - geo::kStoredLongitudeOrigin / 3600.0) * 3600.0};
}

GeoPoint Rounded(const Stored& s) {
  return {static_cast<int32_t>(std::lround(s.lat)), static_cast<int32_t>(std::lround(s.lon))};
}

// The part of a -> b inside [0, 65535] on both axes.
bool ClipToRange(Stored& a, Stored& b) {
  const double limit = format::kLargestStored;
  return geo::ClipSegment({0, 0, limit, limit}, a.lon, a.lat, b.lon, b.lat);
}

void AddPoint(std::vector<GeoPoint>& line, GeoPoint p) {
  if (line.empty() || line.back() != p) line.push_back(p);
}

double Distance(const GeoPoint& p, const GeoPoint& a, const GeoPoint& b, double lonScale) {
  const double ax = a.longitude * lonScale, ay = a.latitude;
  const double bx = b.longitude * lonScale - ax, by = b.latitude - ay;
  const double px = p.longitude * lonScale - ax, py = p.latitude - ay;
  const double length2 = bx * bx + by * by;
  const double t = length2 == 0 ? 0 : std::clamp((px * bx + py * by) / length2, 0.0, 1.0);
  return std::hypot(px - t * bx, py - t * by);
}

void PutNumber(std::vector<uint8_t>& out, uint32_t value) {
  do {
    uint8_t byte = value & 0x7Fu;
    value >>= 7;
    if (value != 0) byte |= 0x80u;
    out.push_back(byte);
  } while (value != 0);
}

void PutWord(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutLong(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Piece {
  uint8_t kind;
  std::vector<GeoPoint> points;
};

// Cuts a line at every tile edge it crosses. The point on an edge is exact
// across the edge and rounded along it, and both pieces share it.
void CutIntoTiles(const StoredLine& line, int shift, std::map<std::pair<int, int>, std::vector<Piece>>& tiles) {
  const int32_t side = int32_t{1} << shift;
  const int lastTile = static_cast<int>((format::kStoredSpan >> shift) - 1);
  std::pair<int, int> current{-1, -1};
  Piece* piece = nullptr;
  for (size_t i = 0; i + 1 < line.points.size(); ++i) {
    const GeoPoint a = line.points[i], b = line.points[i + 1];
    // Crossings as (t, point).
    std::vector<std::pair<double, GeoPoint>> cuts = {{0.0, a}, {1.0, b}};
    const auto crossings = [&](int32_t from, int32_t to, bool latitude) {
      const int32_t low = std::min(from, to), high = std::max(from, to);
      for (int32_t edge = (low / side + 1) * side; edge < high; edge += side) {
        const double t = double(edge - from) / double(to - from);
        GeoPoint p;
        if (latitude) p = {edge, static_cast<int32_t>(std::lround(a.longitude + t * (b.longitude - a.longitude)))};
        else p = {static_cast<int32_t>(std::lround(a.latitude + t * (b.latitude - a.latitude))), edge};
        cuts.emplace_back(t, p);
      }
    };
    crossings(a.latitude, b.latitude, true);
    crossings(a.longitude, b.longitude, false);
    std::sort(cuts.begin(), cuts.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
      const GeoPoint from = cuts[c].second, to = cuts[c + 1].second;
      if (from == to) continue;
      const double midLat = (from.latitude + to.latitude) / 2.0, midLon = (from.longitude + to.longitude) / 2.0;
      const std::pair<int, int> tile{std::clamp(static_cast<int>(std::floor(midLat / side)), 0, lastTile),
                                     std::clamp(static_cast<int>(std::floor(midLon / side)), 0, lastTile)};
      if (piece == nullptr || tile != current || piece->points.back() != from ||
          piece->points.size() >= format::kMostPointsPerLine) {
        std::vector<Piece>& list = tiles[tile];
        list.push_back(Piece{line.kind, {from}});
        piece = &list.back();
        current = tile;
      }
      piece->points.push_back(to);
    }
  }
}

void EncodePiece(const Piece& piece, GeoPoint origin, std::vector<uint8_t>& out) {
  out.push_back(piece.kind);
  PutNumber(out, static_cast<uint32_t>(piece.points.size()));
  GeoPoint last{origin.latitude, origin.longitude};
  bool first = true;
  for (const GeoPoint& p : piece.points) {
    if (first) {
      PutNumber(out, static_cast<uint32_t>(p.latitude - origin.latitude));
      PutNumber(out, static_cast<uint32_t>(p.longitude - origin.longitude));
      first = false;
    } else {
      PutNumber(out, format::ZigZag(p.latitude - last.latitude));
      PutNumber(out, format::ZigZag(p.longitude - last.longitude));
    }
    last = p;
  }
}

}  // namespace

bool ReadGmtSegments(std::istream& in, Dump dump, std::vector<SourceLine>& lines, std::string& fault) {
  std::string text;
  SourceLine* line = nullptr;
  size_t number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    if (text[0] == '>') {
      uint8_t kind = static_cast<uint8_t>(format::LineKind::Border);
      if (dump != Dump::Borders) {
        const size_t at = text.find("Level ");
        const int level = at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
        if (dump == Dump::Shores) {
          if (level < 1 || level > 4) {
            fault = "line " + std::to_string(number) + ": a shore segment without a level 1 to 4";
            return false;
          }
          kind = static_cast<uint8_t>(level);
        } else {
          if (level < 0 || level > 10) {
            fault = "line " + std::to_string(number) + ": a river segment without a class 0 to 10";
            return false;
          }
          kind = static_cast<uint8_t>(level <= 2 ? format::LineKind::MajorRiver : format::LineKind::River);
        }
      }
      lines.push_back(SourceLine{kind, {}});
      line = &lines.back();
      continue;
    }
    std::istringstream fields(text);
    SourcePoint p;
    if (line == nullptr || !(fields >> p.longitude >> p.latitude)) {
      fault = "line " + std::to_string(number) + ": expected a longitude and a latitude inside a segment";
      return false;
    }
    line->points.push_back(p);
  }
  return true;
}

bool ReadCornerLevels(std::istream& in, std::function<void(GeoPoint, uint8_t)> level, std::string& fault) {
  std::string text;
  size_t number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    double lon = 0, lat = 0, value = -1;
    if (!(fields >> lon >> lat >> value) || value < 0 || value > format::kHighestShoreLevel) {
      fault = "line " + std::to_string(number) + ": expected a longitude, a latitude and a level 0 to 4";
      return false;
    }
    level(Rounded(ToSeconds({lat, lon})), static_cast<uint8_t>(std::lround(value)));
  }
  return true;
}

std::vector<StoredLine> ToStored(const std::vector<SourceLine>& lines) {
  std::vector<StoredLine> out;
  for (const SourceLine& line : lines) {
    StoredLine piece{line.kind, {}};
    const auto finish = [&] {
      if (piece.points.size() >= 2) out.push_back(piece);
      piece.points.clear();
    };
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
      Stored a = ToSeconds(line.points[i]), b = ToSeconds(line.points[i + 1]);
      if (!ClipToRange(a, b)) {
        finish();
        continue;
      }
      const GeoPoint start = Rounded(a), end = Rounded(b);
      // The line left the range and came back: a new piece.
      if (!piece.points.empty() && piece.points.back() != start) finish();
      AddPoint(piece.points, start);
      AddPoint(piece.points, end);
    }
    finish();
  }
  return out;
}

std::vector<GeoPoint> Simplify(const std::vector<GeoPoint>& points, double tolerance) {
  if (tolerance <= 0 || points.size() < 3) return points;
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<size_t, size_t>> pending = {{0, points.size() - 1}};
  while (!pending.empty()) {
    const auto [first, last] = pending.back();
    pending.pop_back();
    if (last <= first + 1) continue;
    const double middleLatitude = (points[first].latitude + points[last].latitude) / 2.0;
    const double lonScale = std::cos((geo::kStoredLatitudeOrigin / 3600.0 + middleLatitude / 3600.0) * kPi / 180.0);
    double farthest = -1;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
      const double d = Distance(points[i], points[first], points[last], lonScale);
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    if (farthest > tolerance) {
      keep[at] = true;
      pending.emplace_back(first, at);
      pending.emplace_back(at, last);
    }
  }
  std::vector<GeoPoint> out;
  for (size_t i = 0; i < points.size(); ++i)
    if (keep[i]) out.push_back(points[i]);
  return out;
}

namespace {

using TileMap = std::map<std::pair<int, int>, std::vector<Piece>>;

geography::Lines ShoresOf(const std::vector<Piece>* pieces) {
  geography::Lines lines;
  if (pieces == nullptr) return lines;
  for (const Piece& piece : *pieces) {
    if (!format::IsShore(piece.kind)) continue;
    lines.polylines.push_back({piece.kind, static_cast<uint32_t>(lines.points.size()),
                               static_cast<uint32_t>(piece.points.size())});
    lines.points.insert(lines.points.end(), piece.points.begin(), piece.points.end());
  }
  return lines;
}

double SegmentDistance(double y, double x, const GeoPoint& a, const GeoPoint& b) {
  const double dx = b.longitude - a.longitude, dy = b.latitude - a.latitude;
  const double px = x - a.longitude, py = y - a.latitude;
  const double length2 = dx * dx + dy * dy;
  const double t = length2 == 0 ? 0 : std::clamp((px * dx + py * dy) / length2, 0.0, 1.0);
  return std::hypot(px - t * dx, py - t * dy);
}

// The level just north-east of a tile's south-west corner, where the maps
// start counting. A source of levels knows the true shores; the tile holds
// them rounded to the second and simplified, so the level is asked at the
// point of a 16 x 16 grid inside the tile farthest from the tile's shores
// and edges, and carried from there to the corner across the tile's own
// shores, the way the maps go.
uint8_t CornerOfTile(const geography::Lines& shores, GeoPoint corner, int32_t side, const CornerLevel& level) {
  constexpr int kSteps = 16;
  const int32_t stride = side / kSteps;
  GeoPoint best = corner;
  double bestRoom = -1;
  for (int i = 1; i < kSteps; ++i) {
    for (int j = 1; j < kSteps; ++j) {
      const double y = corner.latitude + i * stride, x = corner.longitude + j * stride;
      double room = double(std::min({i, kSteps - i, j, kSteps - j})) * stride;
      for (const geography::Polyline& line : shores.polylines) {
        for (uint32_t k = 1; k < line.count && room > bestRoom; ++k)
          room = std::min(room, SegmentDistance(y, x, shores.points[line.first + k - 1], shores.points[line.first + k]));
        if (room <= bestRoom) break;
      }
      if (room > bestRoom) {
        bestRoom = room;
        best = {static_cast<int32_t>(y), static_cast<int32_t>(x)};
      }
    }
  }
  const uint8_t there = level ? level(best) : 1;
  // As the maps take a row on a whole second: a hair to the north.
  const double row = best.latitude + 1e-3;
  const int crossed = geography::CrossingsOfMeridian(shores, corner.longitude, corner.latitude, row) +
                      geography::CrossingsOfParallel(shores, row, corner.longitude, best.longitude);
  if (crossed % 2 == 0) return there;
  return there == 0 ? 1 : static_cast<uint8_t>(there - 1);
}

// The corners of a level.
std::vector<uint8_t> CornersOfLevel(const TileMap& tiles, int shift, const CornerLevel& level) {
  const int across = static_cast<int>(format::kStoredSpan >> shift);
  const int32_t side = int32_t{1} << shift;
  std::vector<uint8_t> corners(size_t(across) * across);
  for (int r = 0; r < across; ++r) {
    for (int c = 0; c < across; ++c) {
      const auto found = tiles.find({r, c});
      corners[size_t(r) * across + size_t(c)] = CornerOfTile(ShoresOf(found == tiles.end() ? nullptr : &found->second),
                                                             GeoPoint{r * side, c * side}, side, level);
    }
  }
  return corners;
}

}  // namespace

std::vector<uint8_t> BuildGeographyImage(const std::vector<StoredLine>& lines, const std::vector<LevelPlan>& plan,
                                         std::vector<LevelStats>* stats, const CornerLevel& corner,
                                         uint16_t version) {
  const size_t entrySize = format::DirectoryEntrySize(version);
  std::vector<std::vector<uint8_t>> blocks;  // every level's tiles in directory order
  std::vector<std::vector<uint8_t>> corners(plan.size());
  std::vector<LevelStats> levelStats(plan.size());
  for (size_t l = 0; l < plan.size(); ++l) {
    TileMap tiles;
    for (const StoredLine& line : lines) {
      if (format::IsRiver(line.kind) && (!plan[l].rivers || version == 1)) continue;
      StoredLine simplified{line.kind, Simplify(line.points, plan[l].tolerance)};
      CutIntoTiles(simplified, plan[l].tileShift, tiles);
    }
    const int32_t side = int32_t{1} << plan[l].tileShift;
    const int across = static_cast<int>(format::kStoredSpan >> plan[l].tileShift);
    if (version > 1) corners[l] = CornersOfLevel(tiles, plan[l].tileShift, corner);
    for (int row = 0; row < across; ++row) {
      for (int column = 0; column < across; ++column) {
        std::vector<uint8_t> block;
        const auto found = tiles.find({row, column});
        if (found != tiles.end()) {
          for (const Piece& piece : found->second) {
            EncodePiece(piece, GeoPoint{row * side, column * side}, block);
            levelStats[l].points += static_cast<uint32_t>(piece.points.size());
            ++levelStats[l].polylines;
          }
        }
        levelStats[l].bytes += block.size();
        blocks.push_back(std::move(block));
      }
    }
  }

  size_t indexSize = plan.size() * format::kLevelRecordSize;
  for (const LevelPlan& level : plan) {
    const size_t across = format::kStoredSpan >> level.tileShift;
    indexSize += across * across * entrySize;
  }
  std::vector<uint8_t> image(format::kHeaderSize + indexSize);
  std::copy(std::begin(format::kMagic), std::end(format::kMagic), image.begin());
  PutWord(image, format::kVersionAt, version);
  PutWord(image, format::kLevelCountAt, static_cast<uint16_t>(plan.size()));
  PutLong(image, format::kIndexSizeAt, static_cast<uint32_t>(indexSize));

  size_t directory = format::kHeaderSize + plan.size() * format::kLevelRecordSize;
  size_t blockOffset = image.size();
  size_t tile = 0;
  for (size_t l = 0; l < plan.size(); ++l) {
    const size_t record = format::kHeaderSize + l * format::kLevelRecordSize;
    const auto across = static_cast<uint16_t>(format::kStoredSpan >> plan[l].tileShift);
    PutWord(image, record + format::kToleranceAt, plan[l].tolerance);
    PutWord(image, record + format::kTileShiftAt, plan[l].tileShift);
    PutWord(image, record + format::kColumnsAt, across);
    PutWord(image, record + format::kRowsAt, across);
    PutLong(image, record + format::kDirectoryAt, static_cast<uint32_t>(directory));
    PutLong(image, record + format::kPointCountAt, levelStats[l].points);
    for (size_t t = 0; t < size_t{across} * across; ++t, ++tile, directory += entrySize) {
      const std::vector<uint8_t>& block = blocks[tile];
      PutLong(image, directory, static_cast<uint32_t>(blockOffset));
      PutLong(image, directory + 4, static_cast<uint32_t>(block.size()));
      PutLong(image, directory + 8, checksum::Crc32(0, block.data(), block.size()));
      if (entrySize > format::kCornerAt) image[directory + format::kCornerAt] = corners[l][t];
      blockOffset += block.size();
    }
  }
  PutLong(image, format::kIndexCrcAt, checksum::Crc32(0, image.data() + format::kHeaderSize, indexSize));
  for (const std::vector<uint8_t>& block : blocks) image.insert(image.end(), block.begin(), block.end());
  PutLong(image, format::kFileSizeAt, static_cast<uint32_t>(image.size()));
  if (stats != nullptr) *stats = levelStats;
  return image;
}

}  // namespace geowriter
