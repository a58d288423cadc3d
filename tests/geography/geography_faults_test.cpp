// The program's geography file when it is missing, short, damaged or not a
// file at all: it is reported as missing or damaged, never read beyond,
// and the program goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/checksum/crc32.h"
#include "tests/towndb/fixture_files.h"
#include "tools/data/geography_writer.h"
#include "geography/geography.h"
#include "geography/geography_format.h"

namespace {

namespace format = geography::format;
using geography::Availability;

constexpr uint8_t kSea = static_cast<uint8_t>(format::LineKind::SeaShore);

// Lines in four tiles of two levels.
std::vector<uint8_t> GoodImage() {
  return geowriter::BuildGeographyImage({{kSea, {{100, 100}, {3000, 3000}, {3100, 3500}}},
                                         {kSea, {{40000, 20000}, {40100, 20300}, {40050, 20000}}}},
                                        {{0, 11}, {10, 13}});
}

const geography::GeoBox kEverything{0, 65535, 0, 65535};

uint32_t LongAt(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
void PutLongAt(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void MendIndexCheck(std::vector<uint8_t>& b) {
  PutLongAt(b, 16, checksum::Crc32(0, b.data() + 24, LongAt(b, 20)));
}

// The head of a sparse file of 3 GiB: one level of one tile whose
// directory says it runs to the end of the file, the index's check sound.
constexpr uint64_t kSparseSize = uint64_t{3} << 30;
std::vector<uint8_t> SparseHead() {
  std::vector<uint8_t> b = geowriter::BuildGeographyImage({{kSea, {{100, 100}, {200, 300}}}}, {{0, 16}});
  const size_t entry = 24 + 16;  // the one tile's directory entry
  PutLongAt(b, entry + 4, static_cast<uint32_t>(kSparseSize - LongAt(b, entry)));
  PutLongAt(b, 12, static_cast<uint32_t>(kSparseSize));
  MendIndexCheck(b);
  return b;
}

class GeographyFaults : public testing::Test {
 protected:
  void TearDown() override { geography::ResetGeography(); }
  Availability OpenBytes(const std::vector<uint8_t>& bytes) {
    directory_.Write("bruvex.geo", bytes);
    geography::ResetGeography(directory_.File("bruvex.geo"));
    return geography::OpenGeography();
  }
  towndbtest::TempDirectory directory_;
};

TEST_F(GeographyFaults, AGoodFileIsReadyAndReadsItsLines) {
  ASSERT_EQ(OpenBytes(GoodImage()), Availability::Ready) << geography::GeographyFault();
  geography::Lines lines;
  ASSERT_TRUE(geography::ReadGeography(kEverything, 1, lines));
  EXPECT_GE(lines.polylines.size(), 2u);
  EXPECT_TRUE(geography::GeographyFault().empty());
}

TEST_F(GeographyFaults, MissingFileOrNotARegularFile) {
  geography::ResetGeography(directory_.File("bruvex.geo"));
  EXPECT_EQ(geography::OpenGeography(), Availability::Missing);
  EXPECT_NE(geography::GeographyFault().find("No such file"), std::string::npos) << geography::GeographyFault();

  std::filesystem::create_directory(directory_.File("folder"));
  geography::ResetGeography(directory_.File("folder"));
  EXPECT_EQ(geography::OpenGeography(), Availability::Missing);
  EXPECT_NE(geography::GeographyFault().find("not a regular file"), std::string::npos);

  // A FIFO with no writer: opening it must not wait for one.
  ASSERT_EQ(::mkfifo(directory_.File("fifo").c_str(), 0600), 0);
  geography::ResetGeography(directory_.File("fifo"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(geography::OpenGeography(), Availability::Missing);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  geography::Lines lines;
  EXPECT_FALSE(geography::ReadGeography(kEverything, 1, lines));
  EXPECT_TRUE(lines.polylines.empty());
}

TEST_F(GeographyFaults, TheSearchFindsTheFileOnTheDataPath) {
  directory_.Write("bruvex.geo", GoodImage());
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  const std::string here = directory_.File("");
  ::setenv("PATH", here.c_str(), 1);
  geography::ResetGeography();
  EXPECT_EQ(geography::OpenGeography(), Availability::Ready) << geography::GeographyFault();
  ::setenv("PATH", saved.c_str(), 1);
}

TEST_F(GeographyFaults, ShortFilesAreDamaged) {
  const std::vector<uint8_t> good = GoodImage();
  const uint32_t indexSize = good[20] | good[21] << 8 | good[22] << 16 | uint32_t(good[23]) << 24;
  for (size_t length : {size_t{0}, size_t{7}, size_t{23}, size_t{24}, size_t{24 + 15}, size_t{24} + indexSize - 1,
                        size_t{24} + indexSize, good.size() - 1}) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(OpenBytes(cut), Availability::Damaged) << length;
    EXPECT_FALSE(geography::GeographyFault().empty()) << length;
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_EQ(OpenBytes(longer), Availability::Damaged) << "a byte too many";
}

// Every damage of a field of the header or the index is caught at the open.
TEST_F(GeographyFaults, DamagedHeaderOrIndexIsFoundAtTheOpen) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"magic", [](auto& b) { b[0] = 'X'; }},
      {"version 0", [](auto& b) { b[8] = 0; }},
      {"version 3", [](auto& b) { b[8] = 3; }},
      {"no level", [](auto& b) { b[10] = 0; }},
      {"nine levels", [](auto& b) { b[10] = 9; }},
      {"file size", [](auto& b) { b[12] ^= 1; }},
      {"index check", [](auto& b) { b[16] ^= 1; }},
      {"index size", [](auto& b) { b[20] ^= 4; }},
      {"a level's tolerance", [](auto& b) { b[24] ^= 1; }},
      {"a level's tile size", [](auto& b) { b[26] ^= 1; }},
      {"a directory entry", [](auto& b) { b[24 + 2 * 16 + 5] ^= 1; }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = GoodImage();
    c.damage(bytes);
    EXPECT_EQ(OpenBytes(bytes), Availability::Damaged) << c.what;
  }
}

// With the index's check mended, each field is judged on its own.
TEST_F(GeographyFaults, IndexFieldsOutOfTheirRangesAreRefusedEvenWhenTheCheckHolds) {
  struct Case {
    const char* what;
    size_t at;  // in the index, after the header
    uint32_t value;
    int bytes;
  } cases[] = {
      {"tile shift 7", 2, 7, 2},         {"tile shift 17", 2, 17, 2},       {"columns", 4, 5, 2},
      {"rows", 6, 5, 2},                 {"directory offset", 8, 12345, 4}, {"levels out of order", 16 + 0, 0, 2},
      {"first tile misplaced", 32, 1, 4}, {"a tile's length", 32 + 4, 1000000, 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = GoodImage();
    const uint32_t indexSize = bytes[20] | bytes[21] << 8 | bytes[22] << 16 | uint32_t(bytes[23]) << 24;
    for (int i = 0; i < c.bytes; ++i) bytes[24 + c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
    const uint32_t crc = checksum::Crc32(0, bytes.data() + 24, indexSize);
    for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<uint8_t>(crc >> (8 * i));
    EXPECT_EQ(OpenBytes(bytes), Availability::Damaged) << c.what;
    EXPECT_FALSE(geography::GeographyFault().empty()) << c.what;
  }
}

// A tile's damage shows only when a map needs that tile; from then on the
// whole file counts as damaged.
TEST_F(GeographyFaults, ADamagedTileIsFoundWhenReadAndTheFileIsDamagedFromThen) {
  std::vector<uint8_t> bytes = GoodImage();
  bytes[bytes.size() - 3] ^= 0x40;  // inside the last tile of the coarsest level
  ASSERT_EQ(OpenBytes(bytes), Availability::Ready);
  geography::Lines lines;
  EXPECT_TRUE(geography::ReadGeography({0, 500, 0, 500}, 1, lines)) << "the finest level is sound";
  EXPECT_FALSE(geography::ReadGeography(kEverything, 100, lines));
  EXPECT_TRUE(lines.polylines.empty());
  EXPECT_EQ(geography::OpenGeography(), Availability::Damaged);
  EXPECT_NE(geography::GeographyFault().find("fails its check"), std::string::npos) << geography::GeographyFault();
  EXPECT_FALSE(geography::ReadGeography({0, 500, 0, 500}, 1, lines));
}

// A file of 3 GiB, nearly all of it a hole, whose one tile claims all of
// it: refused at the open, before anything is allocated or read for the
// tile (the reads are those of the header and the index, a few dozen bytes).
TEST_F(GeographyFaults, AHugeTileIsRefusedBeforeAnythingIsReadForIt) {
  const std::vector<uint8_t> head = SparseHead();
  size_t largestRead = 0;
  geography::ByteSource source;
  source.size = kSparseSize;
  source.read = [&](uint64_t offset, void* out, size_t size) {
    largestRead = std::max(largestRead, size);
    if (offset > kSparseSize || size > kSparseSize - offset) return false;
    std::memset(out, 0, size);
    if (offset < head.size()) std::memcpy(out, head.data() + offset, std::min<uint64_t>(size, head.size() - offset));
    return true;
  };
  geography::Index index;
  std::string fault;
  EXPECT_FALSE(geography::ReadIndex(source, index, fault));
  EXPECT_NE(fault.find("longer than"), std::string::npos) << fault;
  EXPECT_LE(largestRead, head.size());
  EXPECT_TRUE(index.levels.empty());

  // An index that says so anyway: the tile is still refused unread.
  geography::Index forged;
  forged.version = format::kVersion;
  forged.levels.push_back({0, 16, 1, 1, 0, {{static_cast<uint32_t>(head.size()), 0xC0000000u, 0}}});
  largestRead = 0;
  geography::Lines lines;
  EXPECT_FALSE(geography::ReadLines(source, forged, 0, kEverything, lines, fault));
  EXPECT_EQ(largestRead, 0u);

  // The same as a file on disk: damaged at the open, and the memory of the
  // process stays far below the tile's claim.
  const std::string path = directory_.File("bruvex.geo");
  directory_.Write("bruvex.geo", head);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kSparseSize)), 0);
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  geography::ResetGeography(path);
  EXPECT_EQ(geography::OpenGeography(), Availability::Damaged);
  EXPECT_FALSE(geography::ReadGeography(kEverything, 1, lines));
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes";
}

// A file of the first version (no corners, no rivers) is read as before.
TEST_F(GeographyFaults, AFileOfTheFirstVersionIsStillRead) {
  const std::vector<uint8_t> old =
      geowriter::BuildGeographyImage({{kSea, {{100, 100}, {3000, 3000}, {3100, 3500}}}}, {{0, 11}, {10, 13}}, nullptr,
                                     {}, 1);
  EXPECT_EQ(old[8], 1);
  ASSERT_EQ(OpenBytes(old), Availability::Ready) << geography::GeographyFault();
  EXPECT_FALSE(geography::GeographyIndex().KnowsWater());
  EXPECT_EQ(geography::GeographyIndex().levels[0].tiles[0].corner, geography::kNoCorner);
  geography::Lines lines;
  ASSERT_TRUE(geography::ReadGeography(kEverything, 1, lines));
  ASSERT_EQ(lines.polylines.size(), 2u) << "cut at the tile edge, 2048";
  EXPECT_EQ(lines.points.back(), (geography::GeoPoint{3100, 3500}));
  // A river in a file of the first version is damage: the first tile
  // with a line, its kind made a river's and its check mended.
  std::vector<uint8_t> withRiver = old;
  const geography::TileEntry* tile = nullptr;
  for (const geography::TileEntry& t : geography::GeographyIndex().levels[0].tiles)
    if (t.length != 0 && tile == nullptr) tile = &t;
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(withRiver[tile->offset], kSea);
  withRiver[tile->offset] = static_cast<uint8_t>(format::LineKind::MajorRiver);
  const size_t entry = 24 + 2 * 16 + size_t(tile - geography::GeographyIndex().levels[0].tiles.data()) * 12;
  PutLongAt(withRiver, entry + 8, checksum::Crc32(0, withRiver.data() + tile->offset, tile->length));
  MendIndexCheck(withRiver);
  ASSERT_EQ(OpenBytes(withRiver), Availability::Ready);
  EXPECT_FALSE(geography::ReadGeography(kEverything, 1, lines));
  EXPECT_NE(geography::GeographyFault().find("unknown kind"), std::string::npos) << geography::GeographyFault();

  ASSERT_EQ(OpenBytes(GoodImage()), Availability::Ready);
  EXPECT_TRUE(geography::GeographyIndex().KnowsWater());
}

// The file shrinks after the open: the reads come short and say so.
TEST_F(GeographyFaults, AFileThatShrinksAfterTheOpenIsDamaged) {
  const std::vector<uint8_t> good = GoodImage();
  ASSERT_EQ(OpenBytes(good), Availability::Ready);
  ASSERT_EQ(::truncate(directory_.File("bruvex.geo").c_str(), 200), 0);
  geography::Lines lines;
  EXPECT_FALSE(geography::ReadGeography(kEverything, 1, lines));
  EXPECT_EQ(geography::OpenGeography(), Availability::Damaged);
}

}  // namespace
