// The area file missing, cut short, damaged or hostile: every damage is
// reported as such, nothing is read beyond the file, the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "geography/areas/areas_format.h"
#include "platform/checksum/crc32.h"
#include "tests/geography/areas/area_test_support.h"
#include "tests/towndb/fixture_files.h"

namespace {

namespace format = areas::format;

const std::vector<uint8_t>& RealBytes() {
  static const std::vector<uint8_t> bytes = areatest::ReadBytes(BRUVEX_AREA_FILE);
  return bytes;
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
size_t LevelAt(size_t level) { return format::kHeaderSize + level * format::kLevelRecordSize; }

// The checks of the header and the first directory made right again after
// a change, so that the reader meets the change itself.
void Reseal(std::vector<uint8_t>& b) {
  const size_t level = LevelAt(0);
  const uint32_t directory = Get32(b, level + format::kDirectoryAt);
  const uint32_t tiles = (b[level + 12] | b[level + 13] << 8) * (b[level + 14] | b[level + 15] << 8);
  if (directory < b.size() && uint64_t{tiles} * 12 <= b.size() - directory)
    Put32(b, level + format::kDirectoryCrcAt, checksum::Crc32(0, b.data() + directory, tiles * 12));
  const uint16_t levels = static_cast<uint16_t>(b[format::kLevelCountAt] | b[format::kLevelCountAt + 1] << 8);
  uint32_t crc = checksum::Crc32(0, b.data(), format::kHeaderCrcAt);
  crc = checksum::Crc32(crc, b.data() + format::kHeaderSize, std::min<size_t>(levels, 4) * format::kLevelRecordSize);
  Put32(b, format::kHeaderCrcAt, crc);
}

struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> apply;
  const char* fault;  // part of the reason given
};

const Damage kDamages[] = {
    {"empty", [](auto& b) { b.clear(); }, "shorter than its header"},
    {"cut in the header", [](auto& b) { b.resize(40); }, "shorter than its header"},
    {"cut short by a byte", [](auto& b) { b.pop_back(); }, "cut short"},
    {"a byte more", [](auto& b) { b.push_back(0); }, "cut short or lengthened"},
    {"another magic", [](auto& b) { b[3] = 'Y'; }, "not an area file"},
    {"another version", [](auto& b) { Put16(b, format::kVersionAt, 9); }, "another version"},
    {"a level record changed", [](auto& b) { b[LevelAt(0) + 17] ^= 1; }, "header fails its check"},
    {"no levels", [](auto& b) { Put16(b, format::kLevelCountAt, 0), Reseal(b); }, "no levels"},
    {"too many comuni", [](auto& b) { Put32(b, format::kComuneCountAt, 1u << 30), Reseal(b); }, "too many"},
    {"tables of another size", [](auto& b) { Put32(b, format::kTablesAt + 4, 12), Reseal(b); }, "wrong size"},
    {"a comune's name changed", [](auto& b) { b[Get32(b, format::kStringsAt) + 3] ^= 0x20; }, "strings fail"},
    {"a table changed", [](auto& b) { b[Get32(b, format::kTablesAt) + 1] ^= 1; }, "tables fail"},
    {"strings beyond the end",
     [](auto& b) { Put32(b, format::kStringsAt, static_cast<uint32_t>(b.size() - 10)), Reseal(b); }, "beyond"},
    {"strings larger than allowed", [](auto& b) { Put32(b, format::kStringsAt + 4, 0xFFFFFFF0u), Reseal(b); },
     "larger than allowed"},
    {"a tile side of 0", [](auto& b) { Put32(b, LevelAt(0) + format::kTileSideAt, 0), Reseal(b); }, "tile side"},
    {"a grid of no columns", [](auto& b) { Put16(b, LevelAt(0) + format::kColumnsAt, 0), Reseal(b); }, "no tiles"},
    {"a grid beyond the globe",
     [](auto& b) { Put32(b, LevelAt(0) + format::kOriginXAt, 17900000), Reseal(b); }, "beyond the globe"},
    {"a directory beyond the end",
     [](auto& b) { Put32(b, LevelAt(0) + format::kDirectoryAt, static_cast<uint32_t>(b.size())), Reseal(b); },
     "beyond the end"},
    {"a directory changed", [](auto& b) { b[Get32(b, LevelAt(0) + format::kDirectoryAt) + 5] ^= 1; }, "fail their"},
    {"a tile beyond the end",
     [](auto& b) {
       const uint32_t directory = Get32(b, LevelAt(0) + format::kDirectoryAt);
       Put32(b, directory + 4, static_cast<uint32_t>(b.size()));
       Reseal(b);
     },
     "larger than allowed"},
    {"the complete level marked incomplete",
     [](auto& b) { Put16(b, LevelAt(0) + format::kFlagsAt, 0), Reseal(b); }, "no complete level"},
};

TEST(AreasFaults, EveryDamageIsReportedByTheIndex) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> bytes = RealBytes();
    d.apply(bytes);
    areas::AreaIndex index;
    std::string fault;
    EXPECT_FALSE(areas::ReadAreaIndex(areatest::MemorySource(bytes), index, fault));
    EXPECT_NE(fault.find(d.fault), std::string::npos) << fault;
  }
}

TEST(AreasFaults, ADamagedTileFailsTheLookupNotTheIndex) {
  std::vector<uint8_t> bytes = RealBytes();
  areas::AreaReader reader;
  reader.source = areatest::MemorySource(bytes);
  std::string fault;
  ASSERT_TRUE(areas::ReadAreaIndex(reader.source, reader.index, fault)) << fault;
  areas::Place place;
  ASSERT_TRUE(areas::LocatePoint(reader, 41.9, 12.5, place, fault));
  // Rome's tile: 41.875 N is row 55, 12.5 E column 52.
  const areas::TileEntry& tile = reader.index.levels[0].tiles[55 * 112 + 52];
  bytes[tile.offset + tile.length / 2] ^= 0x40;
  reader.cache.clear();
  EXPECT_FALSE(areas::LocatePoint(reader, 41.9, 12.5, place, fault));
  EXPECT_NE(fault.find("tile"), std::string::npos) << fault;
  areas::Cover cover;
  EXPECT_FALSE(areas::CoverOfCell(reader, *areatest::CellOf("JN61"), cover, fault));
  // Elsewhere the file still answers.
  EXPECT_TRUE(areas::LocatePoint(reader, 45.46, 9.19, place, fault)) << fault;
  EXPECT_EQ(place.kind, areas::PlaceKind::Comune);
}

// Hostile tiles: counts that ask for more than the block holds, regions
// and kinds out of range, points far off the grid, bytes left over.
TEST(AreasFaults, DecodeTileRefusesHostileBlocks) {
  areas::Level level;
  level.originX = 600000;
  level.originY = 3500000;
  level.tileSide = 12500;
  level.columns = 2;
  level.rows = 2;
  const std::vector<std::vector<uint8_t>> hostile = {
      {},
      {0x00},
      {0x00, 0x02, 0x00},                                        // abroad flag 2
      {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},                // a huge piece count
      {0x00, 0x00, 0x01, 0x01, 0x02, 0x01, 0x02, 0, 0, 2, 2},    // regions beyond the limit of 1
      {0x00, 0x00, 0x01, 0x00, 0x01, 0x09, 0x02, 0, 0, 2, 2},    // no such kind
      {0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0, 0},          // one point
      {0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x02, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0},  // far off the grid
      {0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x02, 0, 0, 2, 2, 7},  // a byte left over
      {0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x02, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // a number too long
  };
  for (size_t i = 0; i < hostile.size(); ++i) {
    areas::TileContent content;
    std::string fault;
    EXPECT_FALSE(areas::DecodeTile(hostile[i].data(), hostile[i].size(), level, 0, 1, content, fault)) << i;
  }
  const std::vector<uint8_t> good = {0x01, 0x00, 0x01, 0x00, 0x01, 0x01, 0x02, 0, 0, 2, 2};
  areas::TileContent content;
  std::string fault;
  ASSERT_TRUE(areas::DecodeTile(good.data(), good.size(), level, 3, 1, content, fault)) << fault;
  ASSERT_EQ(content.points.size(), 2u);
  EXPECT_EQ(content.points[1], (areas::GridPoint{612501, 3512501}));
}

class AreasProgramFile : public ::testing::Test {
 protected:
  void TearDown() override { areas::ResetAreas(); }
  towndbtest::TempDirectory directory_;
};

TEST_F(AreasProgramFile, MissingDamagedAndNotAFile) {
  areas::ResetAreas(directory_.File("none.are"));
  EXPECT_EQ(areas::OpenAreas(), areas::Availability::Missing);
  EXPECT_EQ(areas::Areas(), nullptr);
  EXPECT_FALSE(areas::AreaFault().empty());

  ASSERT_EQ(::mkfifo(directory_.File("fifo.are").c_str(), 0600), 0);
  areas::ResetAreas(directory_.File("fifo.are"));
  EXPECT_EQ(areas::OpenAreas(), areas::Availability::Missing);  // refused at once, never waited on

  std::vector<uint8_t> bytes = RealBytes();
  bytes[5] ^= 1;
  directory_.Write("bad.are", bytes);
  areas::ResetAreas(directory_.File("bad.are"));
  EXPECT_EQ(areas::OpenAreas(), areas::Availability::Damaged);
  EXPECT_NE(areas::AreaFault().find("not an area file"), std::string::npos) << areas::AreaFault();

  directory_.Write("good.are", RealBytes());
  areas::ResetAreas(directory_.File("good.are"));
  ASSERT_EQ(areas::OpenAreas(), areas::Availability::Ready);
  areas::Place place;
  std::string fault;
  ASSERT_TRUE(areas::LocatePoint(*areas::Areas(), 45.4642, 9.19, place, fault)) << fault;
  EXPECT_EQ(areas::Areas()->index.comuni[place.comune].name, "Milano");
  areas::MarkAreasDamaged("a tile fails its check");
  EXPECT_EQ(areas::OpenAreas(), areas::Availability::Damaged);
  EXPECT_EQ(areas::Areas(), nullptr);
}

}  // namespace
