// Runs the real program in a detached tmux session and checks what a
// person at a terminal would see, and that the terminal is given back:
// after Esc, after Ctrl-Z and fg, and after every signal that ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
    // No core files from the signals that would leave one; under the
    // sanitizers, the crash signals end the program by themselves too.
    const std::string shell = "env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=" + work_.string() +
                              " PS1=" + ShellQuoted(kPrompt) +
                              " ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0"
                              " sh -c 'ulimit -c 0; exec sh'";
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
  void StartProgram(const std::string& words = "") {
    // exec keeps the shell's pid file pointing at the program itself.
    Type("clear; sh -c 'echo $$ > " + (work_ / "pid").string() + "; exec " + kBinary + " " + words + "'");
    ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  }
  // The same, with a shell between that notes how the program ended: the
  // interactive shell gives up its command line when a job dies by SIGINT.
  void StartProgramNotingItsEnd() {
    const std::string status = (work_ / "status").string();
    Type("clear; sh -c 'sh -c \"echo \\$\\$ > " + (work_ / "pid").string() + "; exec " + kBinary +
         "\"; echo $? > " + status + "'");
    ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  }
  pid_t ProgramPid() { return static_cast<pid_t>(std::atol(ReadWholeFile(work_ / "pid").c_str())); }
  int ExitStatus() {
    for (int i = 0; i < 200 && ReadWholeFile(work_ / "status").empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::atoi(ReadWholeFile(work_ / "status").c_str());
  }
  std::string PaneFlag(const char* flag) {
    return CommandOutput("tmux -L " + socket_ + " display -p -t smoke '#{" + flag + "}'");
  }
  // The terminal as the shell had it: its settings, the main screen, no
  // mouse reports.
  void ExpectTerminalAsFound() {
    EXPECT_EQ(PaneFlag("alternate_on"), "0\n") << "still on the alternate screen";
    EXPECT_EQ(PaneFlag("mouse_any_flag"), "0\n") << "mouse reports left on";
    EXPECT_EQ(PaneFlag("mouse_sgr_flag"), "0\n") << "SGR mouse reports left on";
    Type("clear; stty -a > " + ShellQuoted((work_ / "after").string()) + "; echo saved");
    ASSERT_TRUE(WaitFor("saved"));
    ASSERT_TRUE(WaitForPromptCount(1));
    EXPECT_EQ(Modes(ReadWholeFile(work_ / "after")), Modes(ReadWholeFile(work_ / "before")));
    EXPECT_FALSE(MenuShown(Screen()));
  }
  // What stty -a says without the size, which the tests change themselves.
  static std::string Modes(std::string settings) {
    const size_t rows = settings.find("rows ");
    const size_t end = settings.find("line =");
    if (rows != std::string::npos && end != std::string::npos && end > rows) settings.erase(rows, end - rows);
    return settings;
  }
  void ExpectTerminalRestored() {
    ASSERT_TRUE(WaitForPromptCount(1));
    ExpectTerminalAsFound();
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

// Each signal whose default action ends a program: the terminal comes back
// as it was found, and the program still ends by that signal.
class TmuxSignal : public TmuxSmoke, public testing::WithParamInterface<int> {};

TEST_P(TmuxSignal, RestoresTheTerminalAndStillEndsByTheSignal) {
  const int signal = GetParam();
  StartProgramNotingItsEnd();
  ASSERT_GT(ProgramPid(), 0);
  ASSERT_EQ(::kill(ProgramPid(), signal), 0);
  EXPECT_EQ(ExitStatus(), 128 + signal);
  ExpectTerminalRestored();
}

std::vector<int> TerminatingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                              SIGFPE,  SIGSEGV, SIGUSR1, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGIO};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  if (SIGPWR != SIGIO) signals.push_back(SIGPWR);
#endif
  signals.push_back(SIGRTMIN);
  signals.push_back(SIGRTMAX);
  return signals;
}

INSTANTIATE_TEST_SUITE_P(Signals, TmuxSignal, testing::ValuesIn(TerminatingSignals()),
                         [](const testing::TestParamInfo<int>& info) {
                           const char* name = sigabbrev_np(info.param);
                           return name != nullptr ? std::string(name) : "RT" + std::to_string(info.param);
                         });

TEST_F(TmuxSmoke, CtrlZSuspendsAndFgResumesWhereItWas) {
  StartProgram();
  Keys("-l abc");
  ASSERT_TRUE(WaitFor("abc"));
  Keys("C-z");
  ASSERT_TRUE(WaitForPromptCount(1));
  ASSERT_TRUE(WaitFor("Stopped"));
  // While stopped the shell has its terminal as it left it.
  ExpectTerminalAsFound();
  Type("fg");
  ASSERT_TRUE(WaitUntil([&](const std::string& screen) {
    return MenuShown(screen) && screen.find("abc") != std::string::npos;
  }));
  // fg and its Enter went to the shell, not into the name field.
  Keys("-l d");
  ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return screen.find("Town name: abcd ") != std::string::npos; }));
  EXPECT_EQ(Screen().find("fg"), std::string::npos) << Screen();
  EXPECT_EQ(PaneFlag("mouse_any_flag"), "1\n") << "mouse reports not back after fg";
  Keys("Escape");
  ASSERT_TRUE(WaitForPromptCount(1));
  ExpectTerminalRestored();
}

// Ctrl-C and Ctrl-\ reach the form as the characters they are, and end
// nothing.
TEST_F(TmuxSmoke, CtrlCAndCtrlBackslashDoNotEndTheProgram) {
  StartProgram();
  Keys("-l abc");
  ASSERT_TRUE(WaitFor("abc"));
  Keys("C-c");
  Keys("C-\\");
  Keys("-l x");
  // Ctrl-C ends one run of the form's input loop, and the next starts at
  // the first box again: x overwrites the a. Ctrl-\ is ignored.
  ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return screen.find("Town name: xbc ") != std::string::npos; }));
  Keys("Escape");
  ASSERT_TRUE(WaitForPromptCount(1));
  ExpectTerminalRestored();
}

// The default size of xterm and many others: the menu shows rows 1 to 24,
// and clicks land where they are seen.
TEST_F(TmuxSmoke, MenuWorksOnAnEightyByTwentyFourTerminal) {
  Tmux("resize-window -t smoke -x 80 -y 24");
  StartProgram();
  const std::string screen = Screen();
  EXPECT_EQ(screen.find("needs a terminal"), std::string::npos) << screen;
  std::istringstream rows(screen);
  std::string first, line, last;
  std::getline(rows, first);
  while (std::getline(rows, line)) last = line;
  EXPECT_NE(first.find("┌"), std::string::npos) << screen;
  EXPECT_NE(last.find("Esc"), std::string::npos) << "row 24 of the screen on the terminal's last row:\n" << screen;
  Keys("-l roma");
  Keys("F1");
  ASSERT_TRUE(WaitFor("JN61GV"));
  // A click on "Esc" of the last row quits as Esc does.
  Tmux("send-keys -t smoke -l " + ShellQuoted("\x1b[<0;5;24M"));
  Tmux("send-keys -t smoke -l " + ShellQuoted("\x1b[<0;5;24m"));
  ASSERT_TRUE(WaitForPromptCount(1));
  ExpectTerminalRestored();
}

// The option list stays on the terminal with its last, empty line: the
// prompt comes after it, not right under the last option.
TEST_F(TmuxSmoke, OptionListKeepsItsFinalEmptyLine) {
  Type("clear; " + std::string(kBinary) + " /?; echo status=$?");
  ASSERT_TRUE(WaitFor("status=1"));
  const std::string screen = Screen();
  EXPECT_NE(screen.find("/NM     Don't use mouse\n\nstatus=1"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Auto checkup...\n\n"), std::string::npos) << screen;
  ExpectTerminalAsFound();
}

// With /NM the terminal keeps its own mouse: no reports are asked for.
TEST_F(TmuxSmoke, NoMouseOptionLeavesTheMouseToTheTerminal) {
  StartProgram("/NM");
  EXPECT_EQ(PaneFlag("mouse_any_flag"), "0\n");
  EXPECT_EQ(PaneFlag("mouse_sgr_flag"), "0\n");
  Keys("Escape");
  ASSERT_TRUE(WaitForPromptCount(1));
  ExpectTerminalRestored();
}

TEST_F(TmuxSmoke, TooSmallTerminalShowsANoticeUntilEnlarged) {
  StartProgram();
  Tmux("resize-window -t smoke -x 80 -y 23");
  ASSERT_TRUE(WaitFor("needs a terminal of at least 80 x 24 (this one is 80 x 23)"));
  ASSERT_TRUE(WaitFor("Esc quits"));
  // Keys typed blind do not reach the form.
  Keys("-l zz");
  Tmux("resize-window -t smoke -x 80 -y 25");
  ASSERT_TRUE(WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  EXPECT_EQ(Screen().find("zz"), std::string::npos) << Screen();
  Keys("Escape");
  ASSERT_TRUE(WaitForPromptCount(1));
}

TEST_F(TmuxSmoke, EscQuitsFromTheTooSmallNotice) {
  StartProgramNotingItsEnd();
  Tmux("resize-window -t smoke -x 60 -y 20");
  ASSERT_TRUE(WaitFor("60 x 20"));
  ASSERT_TRUE(WaitFor("Esc quits"));
  Keys("Escape");
  EXPECT_EQ(ExitStatus(), 0);
  Tmux("resize-window -t smoke -x 80 -y 25");
  ExpectTerminalRestored();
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
