#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() / ("bruvex-records-" + std::to_string(getpid()))).string();
  }
  void TearDown() override { fs::remove(path_); }
  // Records of 9 bytes whose bytes all hold the record's index, plus a tail.
  void Write(int records, int tailBytes) {
    std::ofstream out(path_, std::ios::binary);
    for (int r = 0; r < records; ++r) {
      for (int b = 0; b < 9; ++b) out.put(static_cast<char>(r));
    }
    for (int b = 0; b < tailBytes; ++b) out.put('\x7F');
  }
  std::string path_;
};

TEST_F(RecordFileTest, CountIgnoresAPartialLastRecord) {
  Write(5, 4);
  dos::RecordSource* file = dos::OpenRecordFile(path_, 9);
  EXPECT_EQ(dos::RecordCount(file), 5u);
  dos::CloseRecordFile(file);
}

TEST_F(RecordFileTest, PositionedAndSequentialReadsGiveTheRecordsInOrder) {
  Write(5000, 0);  // more than one buffer
  dos::RecordSource* file = dos::OpenRecordFile(path_, 9);
  uint8_t record[9];
  dos::SeekRecord(file, 4321);
  dos::ReadRecord(file, record);
  EXPECT_EQ(record[0], static_cast<uint8_t>(4321));
  for (uint32_t i = 4322; i < 5000; ++i) {
    dos::ReadRecord(file, record);
    ASSERT_EQ(record[8], static_cast<uint8_t>(i)) << i;
  }
  EXPECT_TRUE(dos::AtEnd(file));
  dos::SeekRecord(file, 0);
  EXPECT_FALSE(dos::AtEnd(file));
  for (uint32_t i = 0; i < 3000; ++i) {
    dos::ReadRecord(file, record);
    ASSERT_EQ(record[0], static_cast<uint8_t>(i)) << i;
  }
  dos::SeekRecord(file, 7);  // back inside what was read before
  dos::ReadRecord(file, record);
  EXPECT_EQ(record[0], 7);
  dos::CloseRecordFile(file);
}

// Runs of records, read in one go, mixed with single reads: every record
// comes once, in order, and the end gives 0 rather than an error.
TEST_F(RecordFileTest, BlockReadsContinueWhereAnyReadStopped) {
  Write(5000, 5);
  dos::RecordSource* file = dos::OpenRecordFile(path_, 9);
  std::vector<uint8_t> block(700 * 9);
  uint32_t next = 10;
  dos::SeekRecord(file, next);
  for (int turn = 0; next < 5000; ++turn) {
    if (turn % 3 == 1) {
      uint8_t record[9];
      dos::ReadRecord(file, record);
      ASSERT_EQ(record[0], static_cast<uint8_t>(next));
      ++next;
      continue;
    }
    const uint32_t got = dos::ReadRecords(file, block.data(), 700);
    ASSERT_GT(got, 0u);
    ASSERT_LE(got, 700u);
    for (uint32_t r = 0; r < got; ++r) {
      ASSERT_EQ(block[r * 9], static_cast<uint8_t>(next + r)) << next + r;
      ASSERT_EQ(block[r * 9 + 8], static_cast<uint8_t>(next + r)) << next + r;
    }
    next += got;
  }
  EXPECT_EQ(next, 5000u);
  EXPECT_TRUE(dos::AtEnd(file));
  EXPECT_EQ(dos::ReadRecords(file, block.data(), 700), 0u);
  dos::CloseRecordFile(file);
}

TEST_F(RecordFileTest, ReadingPastTheLastRecordEndsTheProgram) {
  Write(2, 3);
  EXPECT_EXIT(
      {
        dos::RecordSource* file = dos::OpenRecordFile(path_, 9);
        uint8_t record[9];
        dos::SeekRecord(file, 2);
        dos::ReadRecord(file, record);
      },
      ::testing::ExitedWithCode(dos::kReadPastEndError), "read past the end");
}

TEST_F(RecordFileTest, AFileThatShrinksWhileOpenEndsTheProgramOnTheMissingRecord) {
  Write(100, 0);
  EXPECT_EXIT(
      {
        dos::RecordSource* file = dos::OpenRecordFile(path_, 9);
        fs::resize_file(path_, 9 * 10);
        uint8_t record[9];
        dos::SeekRecord(file, 50);
        dos::ReadRecord(file, record);
      },
      ::testing::ExitedWithCode(dos::kReadPastEndError), "");
}

TEST_F(RecordFileTest, OpeningAMissingOrUnreadableFileReportsTheSystemError) {
  EXPECT_EXIT(dos::OpenRecordFile(path_ + ".missing", 9), ::testing::ExitedWithCode(ENOENT), "No such file");
  if (geteuid() != 0) {  // root reads anything
    Write(3, 0);
    fs::permissions(path_, fs::perms::none);
    EXPECT_EXIT(dos::OpenRecordFile(path_, 9), ::testing::ExitedWithCode(EACCES), "Permission denied");
  }
}

}  // namespace

namespace {

// A source that serves records counting up, and counts what is asked of it.
class CountingSource final : public dos::RecordSource {
 public:
  explicit CountingSource(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const override { return path_; }
  uint32_t Count() const override { return 3; }
  void Seek(uint32_t index) override { position_ = index; }
  void Read(void* out) override { static_cast<uint8_t*>(out)[0] = static_cast<uint8_t>(position_++); }
  uint32_t ReadMany(void* out, uint32_t maxRecords) override {
    uint32_t done = 0;
    for (; done < maxRecords && position_ < Count(); ++done) Read(static_cast<uint8_t*>(out) + done);
    return done;
  }
  bool AtEnd() const override { return position_ >= Count(); }
  int Close() override { return closeError; }
  static inline int closeError = 0;

 private:
  std::string path_;
  uint32_t position_ = 0;
};

dos::RecordSource* OpenCounting(const std::string& path, uint16_t) { return new CountingSource(path); }

TEST(RecordSource, AnOpenerInPlaceServesEveryRecordFile) {
  dos::SetRecordSourceOpener(OpenCounting);
  dos::RecordSource* file = dos::OpenRecordFile("/no/such/file", 1);
  EXPECT_EQ(file->Path(), "/no/such/file");
  EXPECT_EQ(dos::RecordCount(file), 3u);
  uint8_t records[3] = {};
  dos::SeekRecord(file, 1);
  dos::ReadRecord(file, records);
  EXPECT_EQ(records[0], 1);
  EXPECT_EQ(dos::ReadRecords(file, records, 3), 1u);
  EXPECT_EQ(records[0], 2);
  EXPECT_TRUE(dos::AtEnd(file));
  dos::CloseRecordFile(file);
  dos::SetRecordSourceOpener(nullptr);
  EXPECT_EXIT(dos::OpenRecordFile("/no/such/file", 1), ::testing::ExitedWithCode(ENOENT), "No such file")
      << "without an opener the files are the disk's";
}

TEST(RecordSource, AFailedCloseEndsTheProgramWithItsReport) {
  EXPECT_EXIT(
      {
        dos::SetRecordSourceOpener(OpenCounting);
        CountingSource::closeError = EIO;
        dos::CloseRecordFile(dos::OpenRecordFile("bruvex.yyy", 9));
      },
      ::testing::ExitedWithCode(EIO), "I/O error 5 on bruvex.yyy");
}

}  // namespace
