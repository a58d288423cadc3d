// The program with no front end chosen and no terminal (bruvex /? | cat):
// start-up runs, and what it leaves on the screen comes out as plain
// lines with its exit code; only the menu needs a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/run_bruvex.h"

namespace {

namespace fs = std::filesystem;

class ScratchDirectory {
 public:
  ScratchDirectory()
      : path_(fs::temp_directory_path() / ("bruvex-pipe-" + std::to_string(getpid()) + "-" + std::to_string(counter_++))) {
    fs::create_directories(path_);
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  std::string Path() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// Standard input and output are not a terminal (the harness gives it
// /dev/null and a pipe), and no display can be reached.
e2e::Run RunThroughAPipe(std::vector<std::string> words, const std::string& directory = "",
                         const std::string& outputFile = "") {
  e2e::Options options;
  options.arguments = std::move(words);
  options.directory = directory;
  options.outputFile = outputFile;
  options.environment = {"LC_ALL=C", "LANG=C", "PATH=/nonexistent", "APPEND=", "DISPLAY=", "WAYLAND_DISPLAY="};
  return e2e::RunBruvex(options);
}

std::string RightTrimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST(NoTerminal, OptionListComesOutAsPlainLinesEndingWithItsEmptyLine) {
  const e2e::Run piped = RunThroughAPipe({"/?"});
  EXPECT_EQ(piped.exitCode, 1);
  EXPECT_EQ(piped.errors, "");
  EXPECT_EQ(piped.output.find('\x1b'), std::string::npos) << "control sequences in plain lines";
  // The same text the headless screen shows, down to the empty line after
  // the last option, where the shell's prompt will come.
  e2e::Options headless;
  headless.arguments = {"--headless", "/?"};
  headless.environment = {"LC_ALL=C", "LANG=C", "PATH=/nonexistent"};
  const std::vector<std::string> screen = e2e::RunBruvex(headless).Screen();
  ASSERT_EQ(screen.size(), 25u);
  std::string expected;
  for (int row = 0; row < 17; ++row) expected += RightTrimmed(screen[static_cast<size_t>(row)]) + "\n";
  EXPECT_EQ(piped.output, expected);
  EXPECT_EQ(piped.output.rfind("Auto checkup...\n\n", 0), 0u) << piped.output;
  EXPECT_TRUE(piped.output.ends_with("/NM     Don't use mouse\n\n")) << piped.output;
}

TEST(NoTerminal, MissingDataFilesSayWhichAndWhereThroughAPipe) {
  struct Case {
    const char* present;  // the one data file in the directory, or none
    int exitCode;
    const char* missing;
  } cases[] = {{nullptr, 1, "names file bruvex.xxx"}, {"bruvex.xxx", 2, "points file bruvex.yyy"}};
  for (const Case& c : cases) {
    ScratchDirectory directory;
    if (c.present != nullptr) fs::copy_file(fs::path(e2e::DataDirectory()) / c.present, fs::path(directory.Path()) / c.present);
    const e2e::Run run = RunThroughAPipe({}, directory.Path());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.missing;
    EXPECT_EQ(run.output, "Auto checkup...\n") << c.missing;
    EXPECT_EQ(run.errors.rfind(std::string("bruvex: cannot find the ") + c.missing +
                                   " (looked in the current directory, PATH, APPEND",
                               0),
              0u)
        << run.errors;
  }
}

TEST(NoTerminal, TheMenuItselfNeedsATerminal) {
  const e2e::Run run = RunThroughAPipe({"/EN"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "") << "nothing of the menu is written";
  EXPECT_EQ(run.errors, "bruvex: no terminal and no display: use --headless with --keys or --script\n");
}

TEST(NoTerminal, AFailedWriteOfTheLinesIsReportedAndChangesTheExitCode) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const e2e::Run run = RunThroughAPipe({"/?"}, "", "/dev/full");
  EXPECT_EQ(run.exitCode, ENOSPC);
  EXPECT_NE(run.errors.find("bruvex: cannot write standard output: "), std::string::npos) << run.errors;
}

}  // namespace
