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
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandOutput;
using testsupport::ReadWholeFile;
using testsupport::ShellQuoted;

// The build names the program and its data; a test without them does not
// compile, and one whose program or data are missing fails.
constexpr const char* kBinary = BRUVEX_BINARY;
constexpr const char* kDataDir = BRUVEX_BUILD_DIR;

// capture-pane trims trailing blanks, so the marker is searched without its space.
constexpr const char* kPromptMarker = "READY>";
constexpr const char* kPrompt = "READY> ";

class TmuxSmoke : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::exists(kBinary)) << "the program is not built: " << kBinary;
    ASSERT_TRUE(fs::exists(fs::path(kDataDir) / "bruvex.xxx") && fs::exists(fs::path(kDataDir) / "bruvex.yyy"))
        << "the data files are not built in " << kDataDir;
    work_ = fs::temp_directory_path() / ("bruvex-smoke-" + std::to_string(::getpid()));
    fs::create_directories(work_);
    // No core files from the signals that would leave one; under the
    // sanitizers, the crash signals end the program by themselves too.
    const std::string shell = "env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=" + work_.string() +
                              " PS1=" + ShellQuoted(kPrompt) +
                              " ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0"
                              " sh -c 'ulimit -c 0; exec sh'";
    ASSERT_TRUE(pane_.Start(shell, 80, 25));
    ASSERT_TRUE(pane_.WaitFor(kPromptMarker));
    pane_.Type("cd " + ShellQuoted(kDataDir) + " && stty -a > " + ShellQuoted((work_ / "before").string()));
    ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 2));
  }

  void TearDown() override {
    if (!work_.empty()) {
      std::error_code ignored;
      fs::remove_all(work_, ignored);
    }
  }

  bool MenuShown(const std::string& screen) {
    return screen.find("F1") != std::string::npos && screen.find("F10") != std::string::npos &&
           screen.find("┌") != std::string::npos;
  }
  void StartProgram(const std::string& words = "") {
    // exec keeps the shell's pid file pointing at the program itself.
    pane_.Type("clear; sh -c 'echo $$ > " + (work_ / "pid").string() + "; exec " + kBinary + " " + words + "'");
    ASSERT_TRUE(pane_.WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  }
  // The same, with a shell between that notes how the program ended: the
  // interactive shell gives up its command line when a job dies by SIGINT.
  void StartProgramNotingItsEnd() {
    const std::string status = (work_ / "status").string();
    pane_.Type("clear; sh -c 'sh -c \"echo \\$\\$ > " + (work_ / "pid").string() + "; exec " + kBinary +
         "\"; echo $? > " + status + "'");
    ASSERT_TRUE(pane_.WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  }
  pid_t ProgramPid() { return static_cast<pid_t>(std::atol(ReadWholeFile(work_ / "pid").c_str())); }
  int ExitStatus() {
    for (int i = 0; i < 200 && ReadWholeFile(work_ / "status").empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::atoi(ReadWholeFile(work_ / "status").c_str());
  }
  std::string PaneFlag(const char* flag) { return pane_.Flag(std::string("#{") + flag + "}"); }
  // The terminal as the shell had it: its settings, the main screen, no
  // mouse reports.
  void ExpectTerminalAsFound() {
    EXPECT_EQ(PaneFlag("alternate_on"), "0\n") << "still on the alternate screen";
    EXPECT_EQ(PaneFlag("mouse_any_flag"), "0\n") << "mouse reports left on";
    EXPECT_EQ(PaneFlag("mouse_sgr_flag"), "0\n") << "SGR mouse reports left on";
    pane_.Type("clear; stty -a > " + ShellQuoted((work_ / "after").string()) + "; echo saved");
    ASSERT_TRUE(pane_.WaitFor("saved"));
    ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
    EXPECT_EQ(Modes(ReadWholeFile(work_ / "after")), Modes(ReadWholeFile(work_ / "before")));
    EXPECT_FALSE(MenuShown(pane_.Screen()));
  }
  // What stty -a says without the size, which the tests change themselves.
  static std::string Modes(std::string settings) {
    const size_t rows = settings.find("rows ");
    const size_t end = settings.find("line =");
    if (rows != std::string::npos && end != std::string::npos && end > rows) settings.erase(rows, end - rows);
    return settings;
  }
  void ExpectTerminalRestored() {
    ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
    ExpectTerminalAsFound();
  }

  testsupport::TmuxPane pane_{"bruvex-smoke-" + std::to_string(::getpid()), "smoke"};
  fs::path work_;
};

TEST_F(TmuxSmoke, MenuTakesKeysAndEscGivesTheTerminalBack) {
  StartProgram();
  pane_.Keys("-l xyzzy");
  ASSERT_TRUE(pane_.WaitFor("xyzzy"));
  pane_.Keys("BSpace");  // on the sixth position: removes the last letter
  ASSERT_TRUE(pane_.WaitUntil([](const std::string& s) { return s.find("xyzz ") != std::string::npos; }));
  pane_.Keys("Escape");
  ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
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
  pane_.Keys("-l abc");
  ASSERT_TRUE(pane_.WaitFor("abc"));
  pane_.Keys("C-z");
  ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
  ASSERT_TRUE(pane_.WaitFor("Stopped"));
  // While stopped the shell has its terminal as it left it.
  ExpectTerminalAsFound();
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitUntil([&](const std::string& screen) {
    return MenuShown(screen) && screen.find("abc") != std::string::npos;
  }));
  // fg and its Enter went to the shell, not into the name field.
  pane_.Keys("-l d");
  ASSERT_TRUE(pane_.WaitUntil([&](const std::string& screen) { return screen.find("Town name: abcd ") != std::string::npos; }));
  EXPECT_EQ(pane_.Screen().find("fg"), std::string::npos) << pane_.Screen();
  EXPECT_EQ(PaneFlag("mouse_any_flag"), "1\n") << "mouse reports not back after fg";
  pane_.Keys("Escape");
  ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
  ExpectTerminalRestored();
}

// Ctrl-C and Ctrl-\ reach the form as the characters they are, and end
// nothing.
TEST_F(TmuxSmoke, CtrlCAndCtrlBackslashDoNotEndTheProgram) {
  StartProgram();
  pane_.Keys("-l abc");
  ASSERT_TRUE(pane_.WaitFor("abc"));
  pane_.Keys("C-c");
  pane_.Keys("C-\\");
  pane_.Keys("-l x");
  // Ctrl-C ends one run of the form's input loop, and the next starts at
  // the first box again: x overwrites the a. Ctrl-\ is ignored.
  ASSERT_TRUE(pane_.WaitUntil([&](const std::string& screen) { return screen.find("Town name: xbc ") != std::string::npos; }));
  pane_.Keys("Escape");
  ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
  ExpectTerminalRestored();
}

// The default size of xterm and many others: the menu shows rows 1 to 24,
// and clicks land where they are seen.
TEST_F(TmuxSmoke, MenuWorksOnAnEightyByTwentyFourTerminal) {
  pane_.Tmux("resize-window -t smoke -x 80 -y 24");
  StartProgram();
  const std::string screen = pane_.Screen();
  EXPECT_EQ(screen.find("needs a terminal"), std::string::npos) << screen;
  std::istringstream rows(screen);
  std::string first, line, last;
  std::getline(rows, first);
  while (std::getline(rows, line)) last = line;
  EXPECT_NE(first.find("┌"), std::string::npos) << screen;
  EXPECT_NE(last.find("Esc"), std::string::npos) << "row 24 of the screen on the terminal's last row:\n" << screen;
  pane_.Keys("-l roma");
  pane_.Keys("F1");
  ASSERT_TRUE(pane_.WaitFor("JN61FV"));
  // A click on "Esc" of the last row quits as Esc does.
  pane_.Tmux("send-keys -t smoke -l " + ShellQuoted("\x1b[<0;5;24M"));
  pane_.Tmux("send-keys -t smoke -l " + ShellQuoted("\x1b[<0;5;24m"));
  ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
  ExpectTerminalRestored();
}

// The option list stays on the terminal with its last, empty line: the
// prompt comes after it, not right under the last option.
TEST_F(TmuxSmoke, OptionListKeepsItsFinalEmptyLine) {
  pane_.Type("clear; " + std::string(kBinary) + " /?; echo status=$?");
  ASSERT_TRUE(pane_.WaitFor("status=1"));
  const std::string screen = pane_.Screen();
  EXPECT_NE(screen.find("/NM     Don't use mouse\n\nstatus=1"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Auto checkup...\n\n"), std::string::npos) << screen;
  ExpectTerminalAsFound();
}

// With /NM the terminal keeps its own mouse: no reports are asked for.
TEST_F(TmuxSmoke, NoMouseOptionLeavesTheMouseToTheTerminal) {
  StartProgram("/NM");
  EXPECT_EQ(PaneFlag("mouse_any_flag"), "0\n");
  EXPECT_EQ(PaneFlag("mouse_sgr_flag"), "0\n");
  pane_.Keys("Escape");
  ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
  ExpectTerminalRestored();
}

TEST_F(TmuxSmoke, TooSmallTerminalShowsANoticeUntilEnlarged) {
  StartProgram();
  pane_.Tmux("resize-window -t smoke -x 80 -y 23");
  ASSERT_TRUE(pane_.WaitFor("needs a terminal of at least 80 x 24 (this one is 80 x 23)"));
  ASSERT_TRUE(pane_.WaitFor("Esc quits"));
  // Keys typed blind do not reach the form.
  pane_.Keys("-l zz");
  pane_.Tmux("resize-window -t smoke -x 80 -y 25");
  ASSERT_TRUE(pane_.WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  EXPECT_EQ(pane_.Screen().find("zz"), std::string::npos) << pane_.Screen();
  pane_.Keys("Escape");
  ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
}

TEST_F(TmuxSmoke, EscQuitsFromTheTooSmallNotice) {
  StartProgramNotingItsEnd();
  pane_.Tmux("resize-window -t smoke -x 60 -y 20");
  ASSERT_TRUE(pane_.WaitFor("60 x 20"));
  ASSERT_TRUE(pane_.WaitFor("Esc quits"));
  pane_.Keys("Escape");
  EXPECT_EQ(ExitStatus(), 0);
  pane_.Tmux("resize-window -t smoke -x 80 -y 25");
  ExpectTerminalRestored();
}

TEST_F(TmuxSmoke, MapWithoutSixelShowsTheFailureScreenAndAKeyGoesBack) {
  StartProgram();
  pane_.Keys("Tab");
  pane_.Keys("-l JN61FV");
  ASSERT_TRUE(pane_.WaitFor("JN61FV"));
  const std::string menu = pane_.Screen();
  pane_.Keys("F10");
  // tmux answers the device attributes itself, without sixel.
  ASSERT_TRUE(pane_.WaitFor("needs a sixel terminal or bruvex --window"));
  const std::string failure = pane_.Screen();
  EXPECT_NE(failure.find("graphics hardware not detected"), std::string::npos) << failure;
  EXPECT_FALSE(MenuShown(failure)) << failure;
  pane_.Keys("-l q");
  ASSERT_TRUE(pane_.WaitUntil([&](const std::string& screen) { return MenuShown(screen); }));
  // The key was taken by the failure screen: the form is as it was.
  ASSERT_TRUE(pane_.WaitUntil([&](const std::string& screen) { return screen == menu; }));
  pane_.Keys("Escape");
  ASSERT_TRUE(pane_.WaitForCount(kPromptMarker, 1));
  ExpectTerminalRestored();
}

}  // namespace
