// Runs the real program in a detached tmux session and checks what a
// person at a terminal would see, and that the terminal is given back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandOutput;
using testsupport::ReadWholeFile;
using testsupport::ShellQuoted;

#ifdef BRUVEX_BINARY
constexpr const char* kBinary = BRUVEX_BINARY;
constexpr const char* kDataDir = BRUVEX_BUILD_DIR;
#else
constexpr const char* kBinary = "";
constexpr const char* kDataDir = "";
#endif

// capture-pane trims trailing blanks, so the marker is searched without its space.
constexpr const char* kPromptMarker = "READY>";
constexpr const char* kPrompt = "READY> ";

class TmuxSmoke : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    if (*kBinary == '\0' || !fs::exists(kBinary)) GTEST_SKIP() << "the program is not built";
    if (!fs::exists(fs::path(kDataDir) / "bruvex.xxx") || !fs::exists(fs::path(kDataDir) / "bruvex.yyy")) {
      GTEST_SKIP() << "the data files are not built";
    }
    socket_ = "bruvex-smoke-" + std::to_string(::getpid());
    work_ = fs::temp_directory_path() / socket_;
    fs::create_directories(work_);
    const std::string shell = "env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=" + work_.string() +
                              " PS1=" + ShellQuoted(kPrompt) + " sh";
    ASSERT_EQ(Tmux("new-session -d -s smoke -x 80 -y 25 " + ShellQuoted(shell)), 0);
    ASSERT_TRUE(WaitFor(kPromptMarker));
    Type("cd " + ShellQuoted(kDataDir) + " && stty -a > " + ShellQuoted((work_ / "before").string()));
    ASSERT_TRUE(WaitForPromptCount(2));
  }

  void TearDown() override {
    if (!socket_.empty()) {
      Tmux("kill-server");
      std::error_code ignored;
      fs::remove_all(work_, ignored);
    }
  }

  int Tmux(const std::string& arguments) {
    return std::system(("tmux -L " + socket_ + " " + arguments + " > /dev/null 2>&1").c_str());
  }
  void Keys(const std::string& keys) { Tmux("send-keys -t smoke " + keys); }
  void Type(const std::string& line) { Keys("-l " + ShellQuoted(line) + " && tmux -L " + socket_ + " send-keys -t smoke Enter"); }
  std::string Screen() { return CommandOutput("tmux -L " + socket_ + " capture-pane -p -t smoke"); }

  // Polls the pane; a smoke test of a real process has no clock to inject.
  template <typename Predicate>
  bool WaitUntil(Predicate predicate) {
    for (int i = 0; i < 200; ++i) {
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
      for (size_t at = screen.find(kPromptMarker); at != std::string::npos;
           at = screen.find(kPromptMarker, at + 1)) {
        ++found;
      }
      return found >= count;
    });
  }
  bool MenuShown(const std::string& screen) {
    return screen.find("F1") != std::string::npos && screen.find("F10") != std::string::npos &&
           screen.find("┌") != std::string::npos;
  }
  void StartProgram() {
    // exec keeps the shell's pid file pointing at the program itself.
    Type("clear; sh -c 'echo $$ > " + (work_ / "pid").string() + "; exec " + kBinary + "'");
    ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  }
  pid_t ProgramPid() { return static_cast<pid_t>(std::atol(ReadWholeFile(work_ / "pid").c_str())); }
  void ExpectTerminalRestored() {
    Type("clear; stty -a > " + ShellQuoted((work_ / "after").string()) + "; echo saved");
    ASSERT_TRUE(WaitFor("saved"));
    ASSERT_TRUE(WaitForPromptCount(1));
    EXPECT_EQ(ReadWholeFile(work_ / "after"), ReadWholeFile(work_ / "before"));
    EXPECT_FALSE(MenuShown(Screen()));
  }

  std::string socket_;
  fs::path work_;
};

TEST_F(TmuxSmoke, MenuTakesKeysAndEscGivesTheTerminalBack) {
  StartProgram();
  Keys("-l xyzzy");
  ASSERT_TRUE(WaitFor("xyzzy"));
  Keys("BSpace");  // on the sixth position: removes the last letter
  ASSERT_TRUE(WaitUntil([](const std::string& s) { return s.find("xyzz ") != std::string::npos; }));
  Keys("Escape");
  ASSERT_TRUE(WaitForPromptCount(1));
  ExpectTerminalRestored();
}

TEST_F(TmuxSmoke, TerminationSignalRestoresTheTerminalAndStillKills) {
  StartProgram();
  ASSERT_GT(ProgramPid(), 0);
  ASSERT_EQ(::kill(ProgramPid(), SIGTERM), 0);
  ASSERT_TRUE(WaitForPromptCount(1));
  Type("echo status=$?");
  ASSERT_TRUE(WaitFor("status=143"));
  ExpectTerminalRestored();
}

TEST_F(TmuxSmoke, SuspendRestoresAndResumeRepaints) {
  StartProgram();
  Keys("-l abc");
  ASSERT_TRUE(WaitFor("abc"));
  ASSERT_EQ(::kill(ProgramPid(), SIGTSTP), 0);
  ASSERT_TRUE(WaitForPromptCount(1));
  Type("stty -a > " + ShellQuoted((work_ / "after").string()) + "; echo stopped");
  ASSERT_TRUE(WaitFor("stopped"));
  EXPECT_EQ(ReadWholeFile(work_ / "after"), ReadWholeFile(work_ / "before"));
  Type("fg");
  ASSERT_TRUE(WaitUntil([&](const std::string& screen) {
    return MenuShown(screen) && screen.find("abc") != std::string::npos;
  }));
  Keys("Escape");
  ASSERT_TRUE(WaitForPromptCount(1));
  ExpectTerminalRestored();
}

TEST_F(TmuxSmoke, TooSmallTerminalShowsANoticeUntilEnlarged) {
  StartProgram();
  Tmux("resize-window -t smoke -x 60 -y 20");
  ASSERT_TRUE(WaitFor("needs a terminal"));
  ASSERT_TRUE(WaitFor("60 x 20"));
  Tmux("resize-window -t smoke -x 80 -y 25");
  ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  Keys("Escape");
  ASSERT_TRUE(WaitForPromptCount(1));
}

TEST_F(TmuxSmoke, MapWithoutSixelShowsTheFailureScreenAndAKeyGoesBack) {
  StartProgram();
  Keys("Tab");
  Keys("-l JN61FV");
  ASSERT_TRUE(WaitFor("JN61FV"));
  const std::string menu = Screen();
  Keys("F10");
  // tmux answers the device attributes itself, without sixel.
  ASSERT_TRUE(WaitFor("needs a sixel terminal or bruvex --window"));
  const std::string failure = Screen();
  EXPECT_NE(failure.find("graphics hardware not detected"), std::string::npos) << failure;
  EXPECT_FALSE(MenuShown(failure)) << failure;
  Keys("-l q");
  ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  // The key was taken by the failure screen: the form is as it was.
  ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return screen == menu; }));
  Keys("Escape");
  ASSERT_TRUE(WaitForPromptCount(1));
  ExpectTerminalRestored();
}

}  // namespace
