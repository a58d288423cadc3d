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
    if (!fs::exists(Binary())) GTEST_SKIP() << "the program is not built";
    // The program runs on copies of the real data, which a test may cut.
    fs::copy_file(fs::path(BuiltDataDirectory()) / "bruvex.xxx", work_.Path() / "bruvex.xxx");
    fs::copy_file(fs::path(BuiltDataDirectory()) / "bruvex.yyy", work_.Path() / "bruvex.yyy");
    socket_ = "bruvex-faults-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string shell = "env -i PATH=/usr/bin:/bin TERM=xterm-256color LC_ALL=C HOME=" +
                              work_.Path().string() + " PS1='READY> ' sh";
    ASSERT_EQ(Tmux("new-session -d -s faults -x 80 -y 25 " + ShellQuoted(shell)), 0);
    started_ = true;
    ASSERT_TRUE(WaitFor(kPromptMarker));
    Type("cd " + ShellQuoted(work_.Path().string()) + " && stty -a > before");
    ASSERT_TRUE(WaitForPromptCount(2));
  }

  void TearDown() override {
    if (started_) Tmux("kill-server");
  }

  int Tmux(const std::string& arguments) {
    return std::system(("tmux -L " + ShellQuoted(socket_) + " " + arguments + " > /dev/null 2>&1").c_str());
  }
  void Keys(const std::string& keys) { Tmux("send-keys -t faults " + keys); }
  void Type(const std::string& line) {
    Keys("-l " + ShellQuoted(line));
    Keys("Enter");
  }
  std::string Screen() { return CommandOutput("tmux -L " + ShellQuoted(socket_) + " capture-pane -p -t faults"); }

  // Polls the pane for up to 20 s: a real process on a loaded machine.
  template <typename Predicate>
  bool WaitUntil(Predicate predicate) {
    for (int i = 0; i < 400; ++i) {
      if (predicate(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "screen was:\n" << Screen();
    return false;
  }
  bool WaitFor(const std::string& text) {
    return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; });
  }
  bool WaitForPromptCount(size_t count) {
    return WaitUntil([&](const std::string& screen) {
      size_t found = 0;
      for (size_t at = screen.find(kPromptMarker); at != std::string::npos; at = screen.find(kPromptMarker, at + 1)) {
        ++found;
      }
      return found >= count;
    });
  }
  static bool MenuShown(const std::string& screen) {
    return screen.find("F10") != std::string::npos && screen.find("┌") != std::string::npos;
  }
  // The program's exit status lands in a file, whatever ends it.
  void StartProgram() {
    Type("clear; sh -c 'echo $$ > pid; exec " + Binary() + " --terminal' 2> errors; echo $? > status");
    ASSERT_TRUE(WaitUntil([](const std::string& screen) { return MenuShown(screen); }));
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
    Type("clear; stty -a > after; echo saved");
    ASSERT_TRUE(WaitFor("saved"));
    EXPECT_EQ(ReadWholeFile(work_.Path() / "after"), ReadWholeFile(work_.Path() / "before"));
    EXPECT_FALSE(MenuShown(Screen()));
    EXPECT_EQ(CommandOutput("tmux -L " + ShellQuoted(socket_) + " display -p -t faults '#{alternate_on}'"), "0\n")
        << "still on the alternate screen";
  }

  ScratchDirectory work_;
  std::string socket_;
  bool started_ = false;
};

TEST_F(TerminalFaults, HangUpRestoresTheTerminalAndEndsBySignal) {
  StartProgram();
  Keys("-l roma");
  ASSERT_TRUE(WaitFor("roma"));
  ASSERT_EQ(::kill(ProgramPid(), SIGHUP), 0);
  EXPECT_EQ(ExitStatus(), 128 + SIGHUP);
  ExpectTerminalRestored();
}

TEST_F(TerminalFaults, TerminationInTheMapRestoresTheTerminal) {
  StartProgram();
  Keys("Tab");
  Keys("-l jn61fv");
  ASSERT_TRUE(WaitFor("jn61fv"));
  Keys("F10");
  // This terminal cannot draw graphics: the map's failure screen waits for a key.
  ASSERT_TRUE(WaitUntil([](const std::string& screen) { return !MenuShown(screen); }));
  ASSERT_EQ(::kill(ProgramPid(), SIGTERM), 0);
  EXPECT_EQ(ExitStatus(), 128 + SIGTERM);
  ExpectTerminalRestored();
}

TEST_F(TerminalFaults, ResizeDuringTheListingKeepsTheListingGoing) {
  StartProgram();
  Keys("-l 'san '");
  Keys("F2");
  ASSERT_TRUE(WaitFor("Town number:"));
  Tmux("resize-window -t faults -x 120 -y 40");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Tmux("resize-window -t faults -x 80 -y 25");
  // Still at the prompt, with the first page on screen after the repaint.
  ASSERT_TRUE(WaitFor("Town number:"));
  ASSERT_TRUE(WaitUntil([](const std::string& screen) {
    return screen.find("│ 1 ") != std::string::npos && screen.find("40 ") != std::string::npos;
  }));
  Keys("-l 1");
  Keys("Enter");
  ASSERT_TRUE(WaitUntil([](const std::string& screen) {
    return MenuShown(screen) && screen.find("Dwellers") != std::string::npos;
  }));
  Keys("Escape");
  EXPECT_EQ(ExitStatus(), 0);
  ExpectTerminalRestored();
}

TEST_F(TerminalFaults, ShrinkingNamesFileGivesTheReportAndCode) {
  StartProgram();
  // Cut the names file inside its 30th record while the program has it open.
  ASSERT_EQ(::truncate((work_.Path() / "bruvex.xxx").c_str(), 29 * 40 + 11), 0);
  Keys("-l roma");
  Keys("F1");
  EXPECT_EQ(ExitStatus(), 100);
  ExpectTerminalRestored();
  EXPECT_EQ(ReadWholeFile(work_.Path() / "errors"), "bruvex: I/O error 100 on bruvex.xxx: read past the end of the file\n");
}

}  // namespace
}  // namespace faults
