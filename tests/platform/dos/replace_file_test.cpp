// Files written whole or not at all: a write that fails part-way (the disk
// full) leaves the old file and nothing beside it; links, devices and
// folders are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("bruvex-replace-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int Entries() { return static_cast<int>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator())); }
  fs::path folder_;
};

// Takes a little, then the disk is full.
std::ptrdiff_t FullAfterAFewBytes(int fd, const void* data, std::size_t size) {
  static std::size_t written = 0;
  if (written >= 10) {
    errno = ENOSPC;
    return -1;
  }
  const std::size_t now = std::min<std::size_t>(size, 10 - written);
  written += now;
  return ::write(fd, data, now);
}

TEST_F(ReplaceFileTest, FullDiskLeavesTheOldFileAndNoNewOne) {
  const fs::path target = folder_ / "m.png";
  std::ofstream(target) << "old picture";
  std::string reason;
  EXPECT_FALSE(dos::ReplaceFile(target.string(), std::string(5000, 'n'), reason, FullAfterAFewBytes));
  EXPECT_EQ(reason, std::strerror(ENOSPC));
  EXPECT_EQ(Read(target), "old picture");
  EXPECT_EQ(Entries(), 1) << "a partial file was left behind";
}

TEST_F(ReplaceFileTest, ReplacesWholeAndCreates) {
  const fs::path target = folder_ / "m.txt";
  std::string reason;
  ASSERT_TRUE(dos::ReplaceFile(target.string(), "first", reason)) << reason;
  ASSERT_TRUE(dos::ReplaceFile(target.string(), "2", reason)) << reason;
  EXPECT_EQ(Read(target), "2");
  EXPECT_EQ(Entries(), 1);
}


TEST_F(ReplaceFileTest, RefusesWhatIsNotARegularFile) {
  std::ofstream(folder_ / "victim") << "keep";
  fs::create_symlink(folder_ / "victim", folder_ / "link");
  fs::create_symlink(folder_ / "absent", folder_ / "dangling");
  fs::create_directories(folder_ / "sub");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  const std::pair<fs::path, std::string> cases[] = {
      {folder_ / "link", "it is a symbolic link, which is not followed"},
      {folder_ / "dangling", "it is a symbolic link, which is not followed"},
      {folder_ / "sub", "it is a folder"},
      {folder_ / "fifo", "not a regular file"},
      {"/dev/null", "not a regular file"},
      {folder_ / "none" / "m.png", "no folder " + (folder_ / "none").string()},
      {"", "no file name"},
  };
  for (const auto& [path, expected] : cases) {
    std::string reason;
    EXPECT_FALSE(dos::ReplaceFile(path.string(), "new", reason)) << path;
    EXPECT_EQ(reason, expected) << path;
  }
  EXPECT_EQ(Read(folder_ / "victim"), "keep");
  EXPECT_FALSE(fs::exists(folder_ / "absent"));
  EXPECT_EQ(Entries(), 5);
}

}  // namespace
