// Where the program looks for its data files, through the real program:
// directories named like a data file, a very long PATH, an empty PATH, and
// files it may not read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/faults/fault_support.h"
#include "tests/e2e/run_bruvex.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// A lookup that only the fixture's data can answer, so the run shows
// which files were found.
constexpr const char* kLookup = "\"town 0003\" F1 snap Esc";

e2e::Run RunIn(const fs::path& directory, const std::string& path, const std::string& append) {
  e2e::Options options;
  options.directory = directory.string();
  options.arguments = {"--keys", kLookup};
  options.environment = {"LC_ALL=C", "LANG=C", "PATH=" + path, "APPEND=" + append};
  return RunBruvex(options);
}

bool FoundFixtureTown(const e2e::Run& run) {
  for (const std::string& row : run.Screen("snap")) {
    if (row.find("Dwellers") != std::string::npos && row.find("5,150") != std::string::npos) return true;
  }
  return false;
}

class SearchPath : public testing::Test {
 protected:
  SearchPath() {
    fs::create_directories(data_.Path() / "data");
    fs::create_directories(data_.Path() / "work");
    WriteDataFiles(data_.Path() / "data", Towns(12));
  }
  fs::path DataDir() const { return data_.Path() / "data"; }
  fs::path WorkDir() const { return data_.Path() / "work"; }
  ScratchDirectory data_;
};

TEST_F(SearchPath, DirectoriesNamedLikeDataFilesAreSkipped) {
  // In the current directory and in the first PATH entry.
  fs::create_directories(WorkDir() / "bruvex.xxx");
  fs::create_directories(WorkDir() / "bruvex.yyy");
  fs::create_directories(data_.Path() / "decoy" / "bruvex.xxx");
  fs::create_directories(data_.Path() / "decoy" / "bruvex.yyy");
  const e2e::Run run = RunIn(WorkDir(), (data_.Path() / "decoy").string() + ":" + DataDir().string(), "");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(FoundFixtureTown(run)) << run.output;
}

TEST_F(SearchPath, OnlyDirectoriesMeansNotFound) {
  fs::create_directories(WorkDir() / "bruvex.xxx");
  fs::create_directories(WorkDir() / "bruvex.yyy");
  EXPECT_EQ(RunIn(WorkDir(), WorkDir().string(), WorkDir().string()).exitCode, 1);
  // Names found, points only as a directory: exit code 2.
  fs::copy_file(DataDir() / "bruvex.xxx", data_.Path() / "bruvex.xxx");
  EXPECT_EQ(RunIn(WorkDir(), data_.Path().string(), "").exitCode, 2);
}

TEST_F(SearchPath, VeryLongPathIsSearchedToItsLastEntry) {
  // The longest single environment string the kernel passes is 128 KiB.
  std::string path;
  for (int i = 0; path.size() < 120000; ++i) path += "/nonexistent/directory/number/" + std::to_string(i) + ":";
  path += "::/" + std::string(300, 'x') + ":";  // empty entries and an over-long name on the way
  path += DataDir().string();
  const e2e::Run run = RunIn(WorkDir(), path, "");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(FoundFixtureTown(run));
}

struct EmptyPathCase {
  const char* label;
  bool dataInWorkDir;
  bool dataInAppend;
  int exitCode;
};

class EmptyPath : public SearchPath, public testing::WithParamInterface<EmptyPathCase> {};

TEST_P(EmptyPath, CurrentDirectoryThenAppend) {
  const EmptyPathCase c = GetParam();
  if (c.dataInWorkDir) WriteDataFiles(WorkDir(), Towns(12));
  const e2e::Run run = RunIn(WorkDir(), "", c.dataInAppend ? DataDir().string() : "");
  EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
  if (c.exitCode == 0) {
    EXPECT_TRUE(FoundFixtureTown(run));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyPath,
                         testing::Values(EmptyPathCase{"NothingAnywhere", false, false, 1},
                                         EmptyPathCase{"CurrentDirectory", true, false, 0},
                                         EmptyPathCase{"Append", false, true, 0}),
                         [](const testing::TestParamInfo<EmptyPathCase>& info) {
                           return std::string(info.param.label);
                         });

// Runs the program as an unprivileged user when the test runs as root
// (root reads any file whatever its mode).
struct Finished {
  int exitCode = -1;
  std::string errors;
};

Finished RunUnprivileged(const fs::path& directory) {
  int err[2];
  if (::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err[1], STDERR_FILENO);
    int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(devNull, STDOUT_FILENO);
    if (::chdir(directory.c_str()) != 0) _exit(126);
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) _exit(125);
    }
    ::setenv("PATH", "/nonexistent", 1);
    ::setenv("APPEND", "", 1);
    const std::string binary = Binary();
    ::execl(binary.c_str(), binary.c_str(), "--keys", "Esc", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(err[1]);
  Finished finished;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(err[0], buffer, sizeof buffer)) > 0) finished.errors.append(buffer, static_cast<size_t>(n));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return finished;
}

class Unreadable : public SearchPath, public testing::WithParamInterface<const char*> {};

TEST_P(Unreadable, OpenFailureEndsWithTheErrorNumber) {
  WriteDataFiles(WorkDir(), Towns(12));
  const std::string unreadable = GetParam();
  fs::permissions(WorkDir() / unreadable, fs::perms::none);
  const Finished finished = RunUnprivileged(WorkDir());
  if (finished.exitCode == 125 || finished.exitCode == 126 || finished.exitCode == 127) {
    GTEST_SKIP() << "cannot run the program as an unprivileged user here (" << finished.exitCode << ")";
  }
  EXPECT_EQ(finished.exitCode, EACCES);
  EXPECT_NE(finished.errors.find("I/O error 13 on bruvex." + unreadable.substr(7)), std::string::npos)
      << finished.errors;
}

INSTANTIATE_TEST_SUITE_P(Files, Unreadable, testing::Values("bruvex.xxx", "bruvex.yyy"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(7);
                         });

}  // namespace
}  // namespace faults
