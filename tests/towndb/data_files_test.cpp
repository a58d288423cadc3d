#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/dos/dos.h"
#include "tests/towndb/fixture_files.h"
#include "towndb/towndb.h"

namespace {

using towndbtest::Entry;
using towndbtest::OpenDataFiles;

TEST(DataFiles, RecordsReadByIndexAndInSequence) {
  OpenDataFiles files({Entry(2, "ROMA", 24810, 27040, 52343, 58), Entry(2, "ASTI", 35000), Entry(3, "ZURIGO", 100),
                       Entry(9, "BOZEN", 41000, 22000, 2051, 21)});
  ASSERT_EQ(towndb::NameCount(), 4u);
  ASSERT_EQ(towndb::PointCount(), 4u);

  EXPECT_EQ(towndb::ReadNameRecord(1).Name().substr(0, 5), "BOZEN");
  EXPECT_EQ(towndb::ReadNextNameRecord().Name().substr(0, 4), "ROMA");
  EXPECT_EQ(towndb::ReadNameRecord(0).Name().substr(0, 4), "ASTI");

  towndb::NameRecord roma = towndb::ReadNameRecord(2);
  EXPECT_EQ(roma.province, 58);
  towndb::PointRecord point = towndb::ReadPointRecord(roma.pointIndex);
  EXPECT_EQ(point.nameIndex, 2);
  EXPECT_EQ(point.latitude, 24810);
  EXPECT_EQ(point.longitude, 27040);
  EXPECT_EQ(point.value, 52343);
  EXPECT_EQ(point.kind, 2);

  towndb::SeekPointRecord(0);
  uint16_t previous = 0;
  int read = 0;
  while (!towndb::EndOfPoints()) {
    towndb::PointRecord p = towndb::ReadNextPointRecord();
    EXPECT_GE(p.latitude, previous);
    previous = p.latitude;
    ++read;
    EXPECT_EQ(towndb::EndOfPoints(), read == 4);
  }
  EXPECT_EQ(read, 4);
}

TEST(DataFiles, FirstAtLatitudeFindsTheLowestIndexAtOrAboveTheTarget) {
  OpenDataFiles files({Entry(2, "A", 10), Entry(2, "B", 20), Entry(2, "C", 20), Entry(2, "D", 20), Entry(2, "E", 30),
                       Entry(2, "F", 40)});
  struct Case {
    uint16_t target;
    uint16_t index;
  } cases[] = {{0, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 4}, {30, 4}, {40, 5},
               // Every record below the target: the last index.
               {41, 5}, {65535, 5}};
  for (const Case& c : cases) EXPECT_EQ(towndb::FindFirstAtLatitude(c.target), c.index) << c.target;
}

// Against a plain scan, on files of several sizes up to the largest the
// 16-bit indices allow, with many equal latitudes.
TEST(DataFiles, FirstAtLatitudeAgreesWithAScan) {
  std::mt19937 random(7);
  for (size_t count : {2u, 3u, 17u, 1000u, 32768u}) {
    std::vector<datawriter::PlainEntry> entries;
    for (size_t i = 0; i < count; ++i) {
      auto latitude = static_cast<uint16_t>(random() % (count < 100 ? 8 : 60000));
      entries.push_back(Entry(6, "N" + std::to_string(i), latitude));
    }
    std::vector<uint16_t> latitudes;
    for (const auto& e : entries) latitudes.push_back(e.latitude);
    std::sort(latitudes.begin(), latitudes.end());
    OpenDataFiles files(entries);
    for (int trial = 0; trial < 40; ++trial) {
      auto target = static_cast<uint16_t>(trial < 2 ? trial * 65535 : random() % 60001);
      size_t expected = static_cast<size_t>(std::lower_bound(latitudes.begin(), latitudes.end(), target) -
                                            latitudes.begin());
      expected = std::min(expected, count - 1);
      EXPECT_EQ(towndb::FindFirstAtLatitude(target), expected) << "count " << count << " target " << target;
    }
  }
}

TEST(DataFiles, UnorderedPointsMissEntriesButStayInsideTheFile) {
  datawriter::DataImages images;
  std::vector<std::string> faults;
  ASSERT_TRUE(datawriter::BuildDataImages({Entry(2, "A", 500), Entry(2, "B", 100), Entry(2, "C", 300)}, images, faults));
  // Swap the first and last point records: the order is broken.
  std::swap_ranges(images.points.begin(), images.points.begin() + 9, images.points.end() - 9);
  OpenDataFiles files(images.names, images.points);
  for (uint16_t target : {0, 200, 400, 600}) EXPECT_LT(towndb::FindFirstAtLatitude(target), 3u);
}

TEST(DataFiles, DamagedBytesReadAsRecordsWithoutHarm) {
  std::mt19937 random(11);
  std::vector<uint8_t> names(40 * 50), points(9 * 50);
  for (auto& b : names) b = static_cast<uint8_t>(random());
  for (auto& b : points) b = static_cast<uint8_t>(random());
  OpenDataFiles files(names, points);
  for (uint32_t i = 0; i < towndb::NameCount(); ++i) EXPECT_EQ(towndb::ReadNameRecord(i).Name().size(), 35u);
  for (uint32_t j = 0; j < towndb::PointCount(); ++j) towndb::ReadPointRecord(j);
  EXPECT_LT(towndb::FindFirstAtLatitude(30000), 50u);
}

TEST(DataFiles, TrailingPartialRecordsAreNotCounted) {
  datawriter::DataImages images;
  std::vector<std::string> faults;
  ASSERT_TRUE(datawriter::BuildDataImages({Entry(2, "A", 1), Entry(2, "B", 2), Entry(2, "C", 3)}, images, faults));
  images.names.resize(images.names.size() - 1);
  images.points.resize(images.points.size() - 8);
  OpenDataFiles files(images.names, images.points);
  EXPECT_EQ(towndb::NameCount(), 2u);
  EXPECT_EQ(towndb::PointCount(), 2u);
  EXPECT_EQ(towndb::ReadNameRecord(1).Name().substr(0, 1), "B");
}

using DataFilesDeathTest = ::testing::Test;

TEST_F(DataFilesDeathTest, ReadingPastATruncatedFileEndsWithAnIoError) {
  datawriter::DataImages images;
  std::vector<std::string> faults;
  ASSERT_TRUE(datawriter::BuildDataImages({Entry(2, "A", 1), Entry(2, "B", 2), Entry(2, "C", 3)}, images, faults));
  images.names.resize(40 * 2 + 17);
  images.points.resize(9 * 2 + 4);
  OpenDataFiles files(images.names, images.points);
  EXPECT_EXIT(towndb::ReadNameRecord(2), ::testing::ExitedWithCode(dos::kReadPastEndError), "I/O error");
  EXPECT_EXIT(
      {
        towndb::ReadPointRecord(1);
        towndb::ReadNextPointRecord();
      },
      ::testing::ExitedWithCode(dos::kReadPastEndError), "I/O error");
}

TEST_F(DataFilesDeathTest, EmptyFilesEndTheSearchWithAnIoError) {
  OpenDataFiles files(std::vector<uint8_t>{}, std::vector<uint8_t>{});
  EXPECT_EQ(towndb::NameCount(), 0u);
  EXPECT_EQ(towndb::PointCount(), 0u);
  EXPECT_EXIT(towndb::FindFirstAtLatitude(100), ::testing::ExitedWithCode(dos::kReadPastEndError), "I/O error");
  EXPECT_EXIT(towndb::ReadNameRecord(0), ::testing::ExitedWithCode(dos::kReadPastEndError), "I/O error");
}

TEST_F(DataFilesDeathTest, AMissingFileEndsWithItsErrorNumber) {
  towndbtest::TempDirectory directory;
  EXPECT_EXIT(towndb::OpenNamesFile(directory.File("absent.xxx")), ::testing::ExitedWithCode(ENOENT), "I/O error");
}

}  // namespace
