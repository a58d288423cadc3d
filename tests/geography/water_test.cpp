// The water between the lines: a tile's corner level carried across the
// shores to every row, as the writer stores it and the maps fill it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/data/geography_writer.h"
#include "geography/geography.h"
#include "geography/geography_format.h"
#include "geography/water.h"

namespace {

using geography::GeoPoint;
namespace format = geography::format;

struct Square {
  int32_t low, high;  // both ways
  bool Holds(double lat, double lon) const { return lat > low && lat < high && lon > low && lon < high; }
};

geowriter::StoredLine Ring(format::LineKind kind, const Square& s) {
  return {static_cast<uint8_t>(kind), {{s.low, s.low}, {s.low, s.high}, {s.high, s.high}, {s.high, s.low}, {s.low, s.low}}};
}

struct Image {
  std::vector<uint8_t> bytes;
  geography::Index index;
  geography::ByteSource Source() const {
    geography::ByteSource source;
    source.size = bytes.size();
    source.read = [this](uint64_t offset, void* out, size_t size) {
      if (offset > bytes.size() || size > bytes.size() - offset) return false;
      std::memcpy(out, bytes.data() + offset, size);
      return true;
    };
    return source;
  }
};

// The water of one row across the box, as stretches.
std::vector<double> WaterOn(const Image& image, size_t level, double lat, double west, double east) {
  geography::Lines lines;
  std::string fault;
  EXPECT_TRUE(geography::ReadLines(image.Source(), image.index, level,
                                   {int32_t(lat) - 1, int32_t(lat) + 1, int32_t(west), int32_t(east)}, lines, fault))
      << fault;
  std::vector<std::vector<double>> water;
  EXPECT_TRUE(geography::WaterOnParallels(image.index, level, lines, {lat, 1, 1, west, east}, water));
  return water.at(0);
}

// A lake with an island in it, and on the island a pond, across several
// tiles of two levels; the levels of the world come from the squares, as
// GMT's mask gives them from the true shores.
TEST(Water, ALakeInAnIslandInALakeComesOutRight) {
  const Square lake{5000, 8000}, island{5700, 7300}, pond{6300, 6700};
  const auto level = [&](GeoPoint p) -> uint8_t {
    return static_cast<uint8_t>(1 + lake.Holds(p.latitude, p.longitude) + island.Holds(p.latitude, p.longitude) +
                                pond.Holds(p.latitude, p.longitude));
  };
  Image image;
  image.bytes = geowriter::BuildGeographyImage(
      {Ring(format::LineKind::LakeShore, lake), Ring(format::LineKind::IslandInLakeShore, island),
       Ring(format::LineKind::PondInIslandShore, pond)},
      {{0, 10}, {4, 12}}, nullptr, level);
  std::string fault;
  ASSERT_TRUE(geography::ReadIndex(image.Source(), image.index, fault)) << fault;
  for (size_t l = 0; l < 2; ++l) {
    EXPECT_EQ(WaterOn(image, l, 6500.5, 4000, 9000), (std::vector<double>{5000, 5700, 6300, 6700, 7300, 8000})) << l;
    EXPECT_EQ(WaterOn(image, l, 5200.25, 4000, 9000), (std::vector<double>{5000, 8000})) << l;
    EXPECT_TRUE(WaterOn(image, l, 4500.5, 4000, 9000).empty()) << l;
    // A row starting inside the island, and one ending in the lake.
    EXPECT_EQ(WaterOn(image, l, 6500.5, 6000, 6900), (std::vector<double>{6300, 6700})) << l;
    EXPECT_EQ(WaterOn(image, l, 6500.5, 7000, 7600), (std::vector<double>{7300, 7600})) << l;
  }
  // A row on a whole second is taken a hair to the north: the south shore
  // of the lake, at 5000, is already inside.
  EXPECT_EQ(WaterOn(image, 0, 5000, 4000, 9000), (std::vector<double>{5000, 8000}));
}

// The sea around an island whose shore passes right through the corner of
// a tile, and whose corner sample the mask puts in the sea.
TEST(Water, TheSeaAroundAnIslandThroughATileCorner) {
  const Square island{1024, 3000};
  const auto level = [&](GeoPoint p) -> uint8_t { return island.Holds(p.latitude, p.longitude) ? 1 : 0; };
  Image image;
  image.bytes = geowriter::BuildGeographyImage({Ring(format::LineKind::SeaShore, island)}, {{0, 10}}, nullptr, level);
  std::string fault;
  ASSERT_TRUE(geography::ReadIndex(image.Source(), image.index, fault)) << fault;
  EXPECT_EQ(WaterOn(image, 0, 2000.5, 0, 4000), (std::vector<double>{0, 1024, 3000, 4000}));
  EXPECT_EQ(WaterOn(image, 0, 1024.5, 1024, 4000), (std::vector<double>{3000, 4000}));
  EXPECT_EQ(WaterOn(image, 0, 500.5, 0, 4000), (std::vector<double>{0, 4000}));
  EXPECT_EQ(image.index.levels[0].tiles[1 * 64 + 1].corner % 2, 1) << "inside the island, north-east of its corner";
  EXPECT_EQ(image.index.levels[0].tiles[0].corner, 0);
}

TEST(Water, CrossingsAreCountedStrictlyBetweenTheirEnds) {
  geography::Lines lines;
  lines.points = {{10, 0}, {10, 20}, {30, 20}};
  lines.polylines = {{static_cast<uint8_t>(format::LineKind::SeaShore), 0, 3}};
  EXPECT_EQ(geography::CrossingsOfMeridian(lines, 5, 0, 40), 1);   // at 10
  EXPECT_EQ(geography::CrossingsOfMeridian(lines, 5, 10, 40), 0);  // not after 10
  EXPECT_EQ(geography::CrossingsOfMeridian(lines, 20, 0, 40), 0);  // a hair east of the line along 20
  EXPECT_EQ(geography::CrossingsOfParallel(lines, 20.5, 0, 30), 1);
  EXPECT_EQ(geography::CrossingsOfParallel(lines, 10, -5, 30), 1) << "a hair north of 10: the line up along 20";
  // Rivers and borders are no shores.
  lines.polylines[0].kind = static_cast<uint8_t>(format::LineKind::MajorRiver);
  EXPECT_EQ(geography::CrossingsOfMeridian(lines, 5, 0, 40), 0);
  // A file of the first version knows no water.
  geography::Index old;
  old.version = 1;
  std::vector<std::vector<double>> water;
  EXPECT_FALSE(geography::WaterOnParallels(old, 0, lines, {1, 1, 3, 0, 100}, water));
  EXPECT_EQ(water.size(), 3u);
}

}  // namespace
