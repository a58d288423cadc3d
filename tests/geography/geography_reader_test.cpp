// The geography file's writer and reader on small fixtures: lines cut at
// tile edges and read back, only the tiles a box needs read, the levels,
// the simplification, the clipping to the stored range and the dump format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "platform/checksum/crc32.h"
#include "tools/data/geography_writer.h"
#include "geography/geography.h"
#include "geography/geography_format.h"

namespace {

using geography::GeoPoint;
namespace format = geography::format;

// A source over bytes in memory that counts what it was asked for.
struct MemorySource {
  explicit MemorySource(std::vector<uint8_t> image) : bytes(std::move(image)) {}
  std::vector<uint8_t> bytes;
  uint64_t bytesRead = 0;
  std::set<uint64_t> offsetsRead;
  geography::ByteSource Source() {
    geography::ByteSource s;
    s.size = bytes.size();
    s.read = [this](uint64_t offset, void* out, size_t size) {
      if (offset > bytes.size() || size > bytes.size() - offset) return false;
      std::memcpy(out, bytes.data() + offset, size);
      bytesRead += size;
      offsetsRead.insert(offset);
      return true;
    };
    return s;
  }
};

geowriter::StoredLine Line(uint8_t kind, std::vector<GeoPoint> points) { return {kind, std::move(points)}; }

constexpr uint8_t kSea = static_cast<uint8_t>(format::LineKind::SeaShore);
constexpr uint8_t kLake = static_cast<uint8_t>(format::LineKind::LakeShore);
constexpr uint8_t kBorder = static_cast<uint8_t>(format::LineKind::Border);

// Tiles of 256 seconds: a line from (100, 100) to (600, 350) crosses the
// latitude edges 256 and 512 and the longitude edge 256.
const std::vector<geowriter::StoredLine> kCrossing = {Line(kSea, {{100, 100}, {600, 350}})};

std::vector<std::vector<GeoPoint>> PiecesOf(const geography::Lines& lines) {
  std::vector<std::vector<GeoPoint>> pieces;
  for (const geography::Polyline& p : lines.polylines)
    pieces.emplace_back(lines.points.begin() + p.first, lines.points.begin() + p.first + p.count);
  return pieces;
}

TEST(GeographyFile, ALineCutAtTileEdgesReadsBackWithTheEdgePointsShared) {
  MemorySource m{geowriter::BuildGeographyImage(kCrossing, {{0, 8}})};
  geography::Index index;
  std::string fault;
  ASSERT_TRUE(geography::ReadIndex(m.Source(), index, fault)) << fault;
  ASSERT_EQ(index.levels.size(), 1u);
  EXPECT_EQ(index.levels[0].columns, 256);
  geography::Lines lines;
  ASSERT_TRUE(geography::ReadLines(m.Source(), index, 0, {0, 65535, 0, 65535}, lines, fault)) << fault;
  const std::vector<std::vector<GeoPoint>> pieces = PiecesOf(lines);
  // Along the line: latitude 256 at t = 0.312 (longitude 178), longitude
  // 256 at t = 0.624 (latitude 412), latitude 512 at t = 0.824 (longitude
  // 306): four tiles, one piece in each.
  const std::vector<std::vector<GeoPoint>> expected = {
      {{100, 100}, {256, 178}}, {{256, 178}, {412, 256}}, {{412, 256}, {512, 306}}, {{512, 306}, {600, 350}}};
  EXPECT_EQ(pieces, expected);
  for (const geography::Polyline& p : lines.polylines) EXPECT_EQ(p.kind, kSea);
}

TEST(GeographyFile, ABoxReadsOnlyTheTilesItMeets) {
  // Two lines far apart: one in the south-west tile, one in the north-east.
  MemorySource m{geowriter::BuildGeographyImage(
      {Line(kLake, {{10, 10}, {20, 30}, {40, 35}}), Line(kBorder, {{60000, 60000}, {60100, 60050}})}, {{0, 12}})};
  geography::Index index;
  std::string fault;
  ASSERT_TRUE(geography::ReadIndex(m.Source(), index, fault)) << fault;
  const uint64_t indexBytes = m.bytesRead;

  struct Case {
    geography::GeoBox box;
    size_t lines;
    uint8_t kind;
  } cases[] = {
      {{0, 100, 0, 100}, 1, kLake},
      {{59990, 60200, 59990, 60200}, 1, kBorder},
      {{30000, 31000, 30000, 31000}, 0, 0},
      {{-5000, -1, -5000, -1}, 0, 0},       // south-west of the stored range
      {{70000, 80000, 70000, 80000}, 0, 0}, // north-east of it
      {{500, 100, 0, 100}, 0, 0},           // an empty box
  };
  for (const Case& c : cases) {
    geography::Lines lines;
    m.bytesRead = 0;
    ASSERT_TRUE(geography::ReadLines(m.Source(), index, 0, c.box, lines, fault)) << fault;
    ASSERT_EQ(lines.polylines.size(), c.lines) << c.box.latLow;
    if (c.lines != 0) {
      EXPECT_EQ(lines.polylines[0].kind, c.kind);
    }
    // A 16 x 16 grid of tiles: the box meets one tile, read alone.
    const uint64_t tile = c.lines == 0 ? 0 : (c.kind == kLake ? 1 + 1 + 2 + 2 + 2 + 2 : 1 + 1 + 3 + 3 + 2 + 2);
    EXPECT_LE(m.bytesRead, tile) << "read " << m.bytesRead << " bytes for " << c.box.latLow;
  }
  EXPECT_LT(indexBytes, m.bytes.size());
  // The whole range reads every tile: each row of tiles in one read.
  geography::Lines all;
  m.offsetsRead.clear();
  ASSERT_TRUE(geography::ReadLines(m.Source(), index, 0, {0, 65535, 0, 65535}, all, fault));
  EXPECT_EQ(all.polylines.size(), 2u);
  EXPECT_LE(m.offsetsRead.size(), 16u);
}

TEST(GeographyFile, ALevelPerToleranceAndTheCoarsestFineEnoughIsChosen) {
  // A wiggle of one second every ten: gone at a tolerance of two.
  std::vector<GeoPoint> wiggle;
  for (int i = 0; i <= 100; ++i) wiggle.push_back({1000 + (i % 2), 1000 + 10 * i});
  MemorySource m{geowriter::BuildGeographyImage({Line(kSea, wiggle)}, {{0, 12}, {2, 13}, {20, 16}})};
  geography::Index index;
  std::string fault;
  ASSERT_TRUE(geography::ReadIndex(m.Source(), index, fault)) << fault;
  ASSERT_EQ(index.levels.size(), 3u);
  EXPECT_EQ(index.levels[0].pointCount, 101u);
  EXPECT_EQ(index.levels[1].pointCount, 2u);
  EXPECT_EQ(index.levels[2].columns, 1);
  struct Case {
    double secondsPerPixel;
    size_t level;
  } cases[] = {{0.4, 0}, {3.9, 0}, {4.0, 1}, {6.1, 1}, {39.9, 1}, {40, 2}, {122, 2}};
  for (const Case& c : cases) EXPECT_EQ(geography::ChooseLevel(index, c.secondsPerPixel), c.level) << c.secondsPerPixel;
  geography::Lines lines;
  ASSERT_TRUE(geography::ReadLines(m.Source(), index, 1, {0, 65535, 0, 65535}, lines, fault));
  ASSERT_EQ(lines.points.size(), 2u);
  EXPECT_EQ(lines.points.front(), wiggle.front());
  EXPECT_EQ(lines.points.back(), wiggle.back());
  EXPECT_FALSE(geography::ReadLines(m.Source(), index, 3, {0, 65535, 0, 65535}, lines, fault)) << "no level 3";
}

TEST(GeographyWriter, SimplifyKeepsTheEndsAndStaysWithinTheTolerance) {
  std::vector<GeoPoint> curve;
  for (int i = 0; i <= 200; ++i) curve.push_back({static_cast<int32_t>(20000 + 300 * std::sin(i / 20.0)), 30000 + 7 * i});
  for (double tolerance : {0.0, 1.0, 5.0, 30.0}) {
    const std::vector<GeoPoint> simple = geowriter::Simplify(curve, tolerance);
    ASSERT_GE(simple.size(), 2u);
    EXPECT_EQ(simple.front(), curve.front());
    EXPECT_EQ(simple.back(), curve.back());
    if (tolerance == 0) {
      EXPECT_EQ(simple.size(), curve.size());
    } else {
      EXPECT_LT(simple.size(), curve.size());
    }
    // Every dropped point lies within the tolerance of the kept segment
    // around it (longitude counted at cos(latitude)).
    size_t k = 0;
    for (size_t i = 0; i < curve.size(); ++i) {
      while (k + 1 < simple.size() && curve[i].longitude > simple[k + 1].longitude) ++k;
      const GeoPoint a = simple[k], b = simple[std::min(k + 1, simple.size() - 1)];
      const double scale = std::cos((35 + (a.latitude + b.latitude) / 7200.0) * 3.14159265358979 / 180);
      const double ax = a.longitude * scale, bx = b.longitude * scale, px = curve[i].longitude * scale;
      const double dx = bx - ax, dy = b.latitude - a.latitude;
      const double t = dx == 0 && dy == 0 ? 0 : std::clamp(((px - ax) * dx + (curve[i].latitude - a.latitude) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      EXPECT_LE(std::hypot(px - ax - t * dx, curve[i].latitude - a.latitude - t * dy), tolerance + 1e-9) << i;
    }
  }
}

TEST(GeographyWriter, StoredLinesAreClippedToTheRangeRoundedAndFreeOfRepeats) {
  using geowriter::SourcePoint;
  const std::vector<geowriter::SourceLine> source = {
      // From 4.9 E to 5.1 E along 40 N: the part west of 5 E is cut off.
      {kSea, {{40.0, 4.9}, {40.0, 5.1}}},
      // Leaves the range to the north and comes back: two pieces.
      {kSea, {{53.0, 10.0}, {53.5, 10.1}, {53.0, 10.2}, {52.9, 10.2}}},
      // Two points a tenth of a second apart round to one: nothing is left.
      {kLake, {{45.0, 9.0}, {45.0 + 0.1 / 3600, 9.0}}},
      // Wholly outside.
      {kBorder, {{34.0, 10.0}, {34.5, 10.0}}},
  };
  const std::vector<geowriter::StoredLine> stored = geowriter::ToStored(source);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].points, (std::vector<GeoPoint>{{18000, 0}, {18000, 360}}));
  EXPECT_EQ(stored[1].points.front(), (GeoPoint{64800, 18000}));
  EXPECT_EQ(stored[1].points.back().latitude, 65535);
  EXPECT_EQ(stored[2].points.front().latitude, 65535);
  EXPECT_EQ(stored[2].points.back(), (GeoPoint{64440, 18720}));
  for (const auto& line : stored)
    for (size_t i = 0; i + 1 < line.points.size(); ++i) EXPECT_FALSE(line.points[i] == line.points[i + 1]);
}

TEST(GeographyWriter, ReadsTheDumpOfTheCoastlineDatabase) {
  std::istringstream shores(
      "> Shore Bin # 12965, Level 1\n5.5\t53.2\n5.6\t53.1\n"
      "> Shore Bin # 12966, Level 2\n9.25 45.75\n9.3 45.8\n9.25 45.75\n");
  std::vector<geowriter::SourceLine> lines;
  std::string fault;
  ASSERT_TRUE(geowriter::ReadGmtSegments(shores, geowriter::Dump::Shores, lines, fault)) << fault;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, kSea);
  EXPECT_EQ(lines[1].kind, kLake);
  ASSERT_EQ(lines[1].points.size(), 3u);
  EXPECT_DOUBLE_EQ(lines[1].points[1].latitude, 45.8);
  EXPECT_DOUBLE_EQ(lines[1].points[1].longitude, 9.3);

  std::istringstream borders("> Border Bin # 12966, Level 1\n7 53.3\n6.99 53.32\n");
  ASSERT_TRUE(geowriter::ReadGmtSegments(borders, geowriter::Dump::Borders, lines, fault)) << fault;
  EXPECT_EQ(lines.back().kind, kBorder);

  for (const char* bad : {"5.5 53.2\n", "> Shore Bin # 1\n5 40\n", "> Shore Bin # 1, Level 1\n5 forty\n"}) {
    std::istringstream in(bad);
    std::vector<geowriter::SourceLine> ignored;
    EXPECT_FALSE(geowriter::ReadGmtSegments(in, geowriter::Dump::Shores, ignored, fault)) << bad;
    EXPECT_FALSE(fault.empty());
  }
}

// Tile blocks made by hand: the decoder keeps every point in its square and
// never reads past the block.
TEST(GeographyFile, TileBlocksThatBreakTheirRulesAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    bool good;
  } cases[] = {
      {"two points", {kSea, 2, 10, 20, 2, 1}, true},
      {"the largest first point", {kSea, 2, 0x80, 0x02, 0x80, 0x02, 1, 1}, true},  // 256, 256 then (-1, -1)
      {"kind 0", {0, 2, 10, 20, 2, 1}, false},
      {"kind 8", {8, 2, 10, 20, 2, 1}, false},
      {"one point", {kSea, 1, 10, 20}, false},
      {"count beyond the bytes", {kSea, 5, 10, 20, 2, 1}, false},
      {"cut in a change", {kSea, 2, 10, 20, 2}, false},
      {"a number of four bytes", {kSea, 2, 0x80, 0x80, 0x80, 0x00, 20, 2, 1}, false},
      {"a number cut short", {kSea, 0x82}, false},
      {"first point beyond the square", {kSea, 2, 0x81, 0x02, 20, 2, 1}, false},
      {"a change out of the square", {kSea, 2, 10, 20, 0x80, 0x08, 1}, false},
      {"a change below it", {kSea, 2, 0, 0, 1, 0}, false},
  };
  for (const Case& c : cases) {
    geography::Lines lines;
    std::string fault;
    const bool decoded = geography::DecodeTile(c.block.data(), c.block.size(), {1024, 2048}, 256, lines, fault);
    EXPECT_EQ(decoded, c.good) << c.what << ": " << fault;
    if (c.good) {
      ASSERT_EQ(lines.polylines.size(), 1u) << c.what;
      for (const GeoPoint& p : lines.points) {
        EXPECT_GE(p.latitude, 1024) << c.what;
        EXPECT_LE(p.latitude, 1024 + 256) << c.what;
        EXPECT_GE(p.longitude, 2048) << c.what;
      }
    }
  }
  // Rivers are of the second version: a file of the first knows kinds 1 to 5.
  const std::vector<uint8_t> river = {6, 2, 10, 20, 2, 1};
  geography::Lines riverLines;
  std::string riverFault;
  EXPECT_TRUE(geography::DecodeTile(river.data(), river.size(), {1024, 2048}, 256, riverLines, riverFault));
  EXPECT_FALSE(geography::DecodeTile(river.data(), river.size(), {1024, 2048}, 256, riverLines, riverFault,
                                     format::LastKindOf(1)));
  // Near the top of the stored range a square may reach 65536: no point may.
  const std::vector<uint8_t> top = {kSea, 2, 0x80, 0x02, 0, 1, 0};
  geography::Lines lines;
  std::string fault;
  EXPECT_FALSE(geography::DecodeTile(top.data(), top.size(), {65280, 0}, 256, lines, fault));
}

TEST(GeographyFile, TheCrcIsThatOfZipAndPng) {
  const char* text = "123456789";
  EXPECT_EQ(checksum::Crc32(0, reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
  EXPECT_EQ(checksum::Crc32(0, nullptr, 0), 0u);
}

}  // namespace
