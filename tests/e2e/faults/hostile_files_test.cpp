// Start-up against things named like a data file that are not one, or that
// hold a number of records the searches cannot take: the menu and --find
// each run under a time limit, and must neither wait for ever nor spin.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/e2e/faults/fault_support.h"
#include "tests/e2e/run_bruvex.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// Far beyond what either run takes; reaching it is the fault.
constexpr int kTimeLimitSeconds = 20;

void MakeFifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << std::strerror(errno); }
void MakeDirectory(const fs::path& file) { fs::create_directory(file); }
void MakeSocket(const fs::path& file) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(file.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, file.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ::close(fd);  // the socket file stays
}
void LinkToDevice(const fs::path& file) { fs::create_symlink("/dev/zero", file); }
// Regular to stat, of size 0, and endless to read.
void LinkToProcStatus(const fs::path& file) { fs::create_symlink("/proc/self/status", file); }
// The program's own standard input: /dev/null here, a device.
void LinkToProcInput(const fs::path& file) { fs::create_symlink("/proc/self/fd/0", file); }

template <size_t kRecords, size_t kRecordSize>
void Records(const fs::path& file) {
  WriteBytes(file, std::vector<uint8_t>(kRecords * kRecordSize, 0x5A));
}

struct HostileCase {
  const char* label;
  const char* file;               // bruvex.xxx or bruvex.yyy
  void (*make)(const fs::path&);  // puts it in the first directory searched
  int exitCode;                   // menu and --find alike
  const char* error;              // on standard error; empty: none
};

// Skipped: the real file further along PATH is used. Taken: the report.
constexpr HostileCase kCases[] = {
    {"Fifo", "bruvex.xxx", MakeFifo, 0, ""},
    {"PointsFifo", "bruvex.yyy", MakeFifo, 0, ""},
    {"Directory", "bruvex.xxx", MakeDirectory, 0, ""},
    {"Socket", "bruvex.xxx", MakeSocket, 0, ""},
    {"LinkToADevice", "bruvex.yyy", LinkToDevice, 0, ""},
    {"LinkToProcInput", "bruvex.xxx", LinkToProcInput, 0, ""},
    {"LinkToProcStatus", "bruvex.xxx", LinkToProcStatus, 100, "holds fewer than two records"},
    {"NoRecords", "bruvex.xxx", Records<0, 40>, 100, "holds fewer than two records"},
    {"OneRecord", "bruvex.xxx", Records<1, 40>, 100, "holds fewer than two records"},
    {"OnePointRecord", "bruvex.yyy", Records<1, 9>, 100, "holds fewer than two records"},
    {"Records32769", "bruvex.xxx", Records<32769, 40>, 100, "holds more than 32768 records"},
    {"Records65536", "bruvex.xxx", Records<65536, 40>, 100, "holds more than 32768 records"},
    {"PointRecords32769", "bruvex.yyy", Records<32769, 9>, 100, "holds more than 32768 records"},
};

struct Way {
  const char* label;
  std::vector<std::string> arguments;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.label << " as " << c.file; }
void PrintTo(const Way& way, std::ostream* out) { *out << way.label; }

class HostileDataFile : public testing::TestWithParam<std::tuple<HostileCase, Way>> {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_.Path() / "work");
    fs::create_directories(scratch_.Path() / "first");
  }
  e2e::Run Run(const Way& way) {
    e2e::Options options;
    options.directory = (scratch_.Path() / "work").string();
    options.arguments = way.arguments;
    options.environment = {"LC_ALL=C", "LANG=C", "APPEND=",
                           "PATH=" + (scratch_.Path() / "first").string() + ":" + e2e::DataDirectory()};
    options.timeoutSeconds = kTimeLimitSeconds;
    return e2e::RunBruvex(options);
  }
  fs::path First() const { return scratch_.Path() / "first"; }
  ScratchDirectory scratch_;
};

TEST_P(HostileDataFile, StartUpNeverWaitsAndEndsAsTheFileDeserves) {
  const auto& [hostile, way] = GetParam();
  hostile.make(First() / hostile.file);
  if (HasFatalFailure()) return;
  const e2e::Run run = Run(way);
  ASSERT_FALSE(run.timedOut) << "still running after " << kTimeLimitSeconds << " s";
  EXPECT_EQ(run.exitCode, hostile.exitCode) << run.errors;
  if (*hostile.error != '\0') {
    const std::string report = "bruvex: I/O error 100 on " + (First() / hostile.file).string() + ": " + hostile.error;
    EXPECT_NE(run.errors.find(report), std::string::npos) << run.errors;
  } else {
    EXPECT_EQ(run.errors, "");
  }
  if (hostile.exitCode == 0 && way.arguments.front() == "--find") {
    EXPECT_NE(run.output.find("JN61FV"), std::string::npos) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileDataFile,
    testing::Combine(testing::ValuesIn(kCases),
                     testing::Values(Way{"Menu", {"--keys", "Esc"}}, Way{"Find", {"--find", "roma", "/EN"}})),
    [](const testing::TestParamInfo<std::tuple<HostileCase, Way>>& info) {
      return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
    });

// The FIFO stands where the search starts (the current directory) or where
// it ends (APPEND): skipped there too, and nothing found means the names
// file is missing, said on standard error.
TEST(HostileDataFileAlone, FifoInTheCurrentDirectoryAndAlongAppendIsNotADataFile) {
  ScratchDirectory scratch;
  fs::create_directories(scratch.Path() / "append");
  MakeFifo(scratch.Path() / "bruvex.xxx");
  MakeFifo(scratch.Path() / "append" / "bruvex.xxx");
  for (const Way& way : {Way{"Menu", {"--keys", "Esc"}}, Way{"Find", {"--find", "roma"}}}) {
    e2e::Options options;
    options.directory = scratch.Path().string();
    options.arguments = way.arguments;
    options.environment = {"LC_ALL=C", "PATH=/nonexistent", "APPEND=" + (scratch.Path() / "append").string()};
    options.timeoutSeconds = kTimeLimitSeconds;
    const e2e::Run run = e2e::RunBruvex(options);
    ASSERT_FALSE(run.timedOut) << way.label;
    EXPECT_EQ(run.exitCode, way.arguments.front() == "--find" ? 2 : 1) << way.label;
    EXPECT_NE(run.errors.find("cannot find the names file bruvex.xxx (looked in the current directory, PATH, APPEND"),
              std::string::npos)
        << way.label << ": " << run.errors;
  }
}

// 32768 records is the most there may be: both files of that many work,
// and the last name is found (its index sums stay within 16 bits).
TEST(HostileDataFileAlone, FilesOfExactly32768RecordsAreUsed) {
  ScratchDirectory scratch;
  std::vector<datawriter::PlainEntry> entries;
  for (int i = 0; i < 32768; ++i) {
    datawriter::PlainEntry e;
    e.kind = 2;
    char name[16];
    std::snprintf(name, sizeof name, "TOWN %05d", i);
    e.name = name;
    e.province = 58;
    e.latitude = static_cast<uint16_t>(20000 + i);
    e.longitude = 27000;
    e.value = 100;
    entries.push_back(e);
  }
  WriteDataFiles(scratch.Path(), entries);
  for (const Way& way : {Way{"Menu", {"--keys", "\"town 32767\" F1 snap Esc"}}, Way{"Find", {"--find", "town 32767"}}}) {
    e2e::Options options;
    options.directory = scratch.Path().string();
    options.arguments = way.arguments;
    options.environment = {"LC_ALL=C", "PATH=/nonexistent", "APPEND="};
    options.timeoutSeconds = kTimeLimitSeconds;
    const e2e::Run run = e2e::RunBruvex(options);
    ASSERT_FALSE(run.timedOut) << way.label;
    EXPECT_EQ(run.exitCode, 0) << way.label << ": " << run.errors;
    EXPECT_NE(run.output.find("5,000"), std::string::npos) << way.label << ": " << run.output;
  }
}

}  // namespace
}  // namespace faults
