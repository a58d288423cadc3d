// The real program in a real sixel terminal: xterm as a VT340 on a virtual
// X display. Skipped where Xvfb, xterm, xdotool or ImageMagick are missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandOutput;

// The build names the program and its data; a test without them does not
// compile, and one whose program or data are missing fails.
constexpr const char* kBinary = BRUVEX_BINARY;
constexpr const char* kDataDir = BRUVEX_BUILD_DIR;

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& words, const std::string& display) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("DISPLAY", display.c_str(), 1);
    if (::chdir(kDataDir) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

class XtermSixel : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xterm", "xdotool", "import"}) {
      if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    ASSERT_TRUE(fs::exists(kBinary)) << "the program is not built: " << kBinary;
    ASSERT_TRUE(fs::exists(fs::path(kDataDir) / "bruvex.xxx")) << "the data files are not built in " << kDataDir;
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    xvfb_ = ::fork();
    if (xvfb_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char number[16] = {};
    const ssize_t got = ::read(fds[0], number, sizeof number - 1);
    ::close(fds[0]);
    ASSERT_GT(got, 0) << "Xvfb did not start";
    display_ = ":" + std::string(number, static_cast<size_t>(got - (number[got - 1] == '\n' ? 1 : 0)));
    title_ = "bruvex-sixel-" + std::to_string(::getpid());
    xterm_ = Spawn({"xterm", "-ti", "vt340", "-geometry", "100x40", "-title", title_, "-e", kBinary}, display_);
    window_ = CommandOutput(X("xdotool search --sync --name " + title_));
    while (!window_.empty() && (window_.back() == '\n')) window_.pop_back();
    ASSERT_FALSE(window_.empty());
    std::system(X("xdotool mousemove --window " + window_ + " 590 510 windowfocus --sync " + window_).c_str());
  }

  void TearDown() override {
    for (pid_t pid : {xterm_, xvfb_}) {
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    }
  }

  std::string X(const std::string& command) const {
    return "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
  }
  void Keys(const std::string& keys) { std::system(X("xdotool key " + keys).c_str()); }
  void Type(const std::string& text) { std::system(X("xdotool type " + text).c_str()); }

  // The colour of one pixel of the xterm window, as #RRGGBB.
  std::string PixelAt(int x, int y) {
    const std::string text = CommandOutput(X("import -window " + window_ + " -crop 1x1+" + std::to_string(x) + "+" +
                                      std::to_string(y) + " -depth 8 txt:-"));
    // Past the header line, which starts with '#' too.
    const size_t pixel = text.find("0,0:");
    const size_t hash = pixel == std::string::npos ? pixel : text.find('#', pixel);
    return hash == std::string::npos ? "" : text.substr(hash, 7);
  }
  bool WaitForPixel(int x, int y, bool (*wanted)(const std::string&), const char* what) {
    for (int i = 0; i < 100; ++i) {
      if (wanted(PixelAt(x, y))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "pixel " << x << "," << y << " is " << PixelAt(x, y) << ", not " << what;
    return false;
  }

  pid_t xvfb_ = -1;
  pid_t xterm_ = -1;
  std::string display_;
  std::string title_;
  std::string window_;
};

// xterm's window is 604 x 524; the menu takes the middle, the map's image
// the whole width from row 2. Pixel 20, 300 lies left of the menu.
constexpr int kOutsideMenuX = 20;
constexpr int kOutsideMenuY = 300;
int Channel(const std::string& colour, size_t index) {
  return colour.size() == 7 ? std::stoi(colour.substr(1 + 2 * index, 2), nullptr, 16) : -1;
}
// The menu's blue is xterm's own colour 4, the map's that of the palette.
bool Blue(const std::string& c) {
  return Channel(c, 0) >= 0 && Channel(c, 0) < 0x20 && Channel(c, 1) < 0x20 && Channel(c, 2) > 0x90;
}
bool White(const std::string& c) { return c == "#FFFFFF"; }

TEST_F(XtermSixel, MapAppearsAsAnImageAndEscGivesTheMenuBack) {
  ASSERT_TRUE(WaitForPixel(300, 262, Blue, "blue")) << "no menu";
  ASSERT_TRUE(WaitForPixel(kOutsideMenuX, kOutsideMenuY, White, "white")) << "the menu does not leave xterm's background";
  Keys("Tab");
  Type("JN61FV");
  Keys("F10");
  ASSERT_TRUE(WaitForPixel(kOutsideMenuX, kOutsideMenuY, Blue, "blue")) << "no map";
  Keys("z");
  Keys("Escape");
  ASSERT_TRUE(WaitForPixel(kOutsideMenuX, kOutsideMenuY, White, "white")) << "the image stayed";
  EXPECT_TRUE(WaitForPixel(300, 262, Blue, "blue")) << "no menu after the map";
  Keys("Escape");
  // xterm closes when the program has ended.
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 100 && (ended = ::waitpid(xterm_, &status, WNOHANG)) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(ended, xterm_) << "the program did not end on Esc";
  xterm_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
