// The real program at a terminal (tmux with its own server) when things go
// wrong around it: the terminal hangs up, a termination signal arrives in
// the map, the window is resized during the listing, a data file shrinks.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/faults/fault_support.h"
#include "tests/support/shell.h"
#include "tests/support/tmux_pane.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using testsupport::CommandOutput;
using testsupport::ReadWholeFile;
using testsupport::ShellQuoted;

constexpr const char* kPromptMarker = "READY>";

class TerminalFaults : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::exists(Binary())) << "the program is not built: " << Binary();
    // The program runs on copies of the real data, which a test may cut.
    fs::copy_file(fs::path(BuiltDataDirectory()) / "bruvex.xxx", work_.Path() / "bruvex.xxx");
    fs::copy_file(fs::path(BuiltDataDirectory()) / "bruvex.yyy", work_.Path() / "bruvex.yyy");
    const std::string shell = "env -i PATH=/usr/bin:/bin TERM=xterm-256color LC_ALL=C HOME=" +
                              work_.Path().string() + " PS1='READY> ' sh";
    ASSERT_TRUE(pane_.Start(shell, 80, 25));
    ASSERT_TRUE(pane_.WaitFor(kPromptMarker));
    pane_.Type("cd " + ShellQuoted(work_.Path().string()) + " && stty -a > before");
    ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 2));
  }

  static bool MenuShown(const std::string& screen) {
    return screen.find("F10") != std::string::npos && screen.find("┌") != std::string::npos;
  }
  // The program's exit status lands in a file, whatever ends it.
  void StartProgram() {
    pane_.Type("clear; sh -c 'echo $$ > pid; exec " + Binary() + " --terminal' 2> errors; echo $? > status");
    ASSERT_TRUE(pane_.WaitUntil([](const std::string& screen) { return MenuShown(screen); }));
  }
  pid_t ProgramPid() { return static_cast<pid_t>(std::atol(ReadWholeFile(work_.Path() / "pid").c_str())); }
  int ExitStatus() {
    for (int i = 0; i < 400 && !fs::exists(work_.Path() / "status"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::atoi(ReadWholeFile(work_.Path() / "status").c_str());
  }
  void ExpectTerminalRestored() {
    pane_.Type("clear; stty -a > after; echo saved");
    ASSERT_TRUE(pane_.WaitFor("saved"));
    EXPECT_EQ(ReadWholeFile(work_.Path() / "after"), ReadWholeFile(work_.Path() / "before"));
    EXPECT_FALSE(MenuShown(pane_.Screen()));
    EXPECT_EQ(pane_.Flag("#{alternate_on}"), "0\n")
        << "still on the alternate screen";
  }

  ScratchDirectory work_;
  testsupport::TmuxPane pane_{"bruvex-faults-" + std::to_string(::getpid()) + "-" +
                                  testing::UnitTest::GetInstance()->current_test_info()->name(),
                              "faults"};
};

TEST_F(TerminalFaults, HangUpRestoresTheTerminalAndEndsBySignal) {
  StartProgram();
  pane_.Keys("-l roma");
  ASSERT_TRUE(pane_.WaitFor("roma"));
  ASSERT_EQ(::kill(ProgramPid(), SIGHUP), 0);
  EXPECT_EQ(ExitStatus(), 128 + SIGHUP);
  ExpectTerminalRestored();
}

TEST_F(TerminalFaults, TerminationInTheMapRestoresTheTerminal) {
  StartProgram();
  pane_.Keys("Tab");
  pane_.Keys("-l jn61fv");
  ASSERT_TRUE(pane_.WaitFor("jn61fv"));
  pane_.Keys("F10");
  // This terminal cannot draw graphics: the map's failure screen waits for a key.
  ASSERT_TRUE(pane_.WaitUntil([](const std::string& screen) { return !MenuShown(screen); }));
  ASSERT_EQ(::kill(ProgramPid(), SIGTERM), 0);
  EXPECT_EQ(ExitStatus(), 128 + SIGTERM);
  ExpectTerminalRestored();
}

TEST_F(TerminalFaults, ResizeDuringTheListingKeepsTheListingGoing) {
  StartProgram();
  pane_.Keys("-l 'san '");
  pane_.Keys("F2");
  ASSERT_TRUE(pane_.WaitFor("Town number:"));
  pane_.Tmux("resize-window -t faults -x 120 -y 40");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  pane_.Tmux("resize-window -t faults -x 80 -y 25");
  // Still at the prompt, with the first page on screen after the repaint.
  ASSERT_TRUE(pane_.WaitFor("Town number:"));
  ASSERT_TRUE(pane_.WaitUntil([](const std::string& screen) {
    return screen.find("│ 1 ") != std::string::npos && screen.find("40 ") != std::string::npos;
  }));
  pane_.Keys("-l 1");
  pane_.Keys("Enter");
  ASSERT_TRUE(pane_.WaitUntil([](const std::string& screen) {
    return MenuShown(screen) && screen.find("Dwellers") != std::string::npos;
  }));
  pane_.Keys("Escape");
  EXPECT_EQ(ExitStatus(), 0);
  ExpectTerminalRestored();
}

TEST_F(TerminalFaults, ShrinkingNamesFileGivesTheReportAndCode) {
  StartProgram();
  // Cut the names file inside its 30th record while the program has it open.
  ASSERT_EQ(::truncate((work_.Path() / "bruvex.xxx").c_str(), 29 * 40 + 11), 0);
  pane_.Keys("-l roma");
  pane_.Keys("F1");
  EXPECT_EQ(ExitStatus(), 100);
  ExpectTerminalRestored();
  EXPECT_EQ(ReadWholeFile(work_.Path() / "errors"), "bruvex: I/O error 100 on bruvex.xxx: read past the end of the file\n");
}

}  // namespace
}  // namespace faults
