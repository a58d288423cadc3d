// Runs the window probe under a virtual X server, types at it with xdotool
// and looks at a screenshot of the window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command with the test's display; returns its output.
std::string RunWithDisplay(const std::string& display, const std::string& command) {
  std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(full.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
  }
  return out;
}

bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 200; ++i) {
    if (condition()) return true;
    usleep(50 * 1000);
  }
  return false;
}

pid_t Spawn(const std::string& display, const std::string& command, const std::string& output) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    execl("/bin/sh", "sh", "-c", ("exec " + command + " >" + output + " 2>&1").c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

// The colour of one pixel of a picture, as "#RRGGBB".
std::string PixelOf(const std::string& picture, int x, int y) {
  std::string out = RunWithDisplay(":0", "convert " + picture + " -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                                  " -depth 8 txt:-");
  size_t hash = out.find('#', out.find('\n'));
  return hash == std::string::npos ? "" : out.substr(hash, 7);
}

class WindowSmokeTest : public ::testing::Test {
 protected:
  // The size of the virtual screen, WIDTHxHEIGHT.
  virtual std::string ScreenSize() const { return "1400x900"; }
  void SetUp() override {
    if (!Have("Xvfb") || !Have("xdotool") || !Have("import")) GTEST_SKIP() << "Xvfb, xdotool or imagemagick missing";
    int number = 60 + static_cast<int>(getpid() % 200);
    display_ = ":" + std::to_string(number);
    dir_ = ::testing::TempDir() + "window_smoke_" + std::to_string(getpid());
    mkdir(dir_.c_str(), 0700);
    server_ = Spawn(display_, "Xvfb " + display_ + " -screen 0 " + ScreenSize() + "x24 -nolisten tcp", dir_ + "/xvfb.log");
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (!WaitFor([&] { return access(socket.c_str(), F_OK) == 0; })) GTEST_SKIP() << "Xvfb did not start";
  }

  void TearDown() override {
    if (probe_ > 0) {
      kill(probe_, SIGKILL);
      waitpid(probe_, nullptr, 0);
    }
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  std::string display_, dir_;
  pid_t server_ = -1;
  pid_t probe_ = -1;
};

TEST_F(WindowSmokeTest, KeysClicksAndScreenReachTheProbe) {
  const std::string output = dir_ + "/probe.out";
  // The X and D-Bus client libraries that SDL loads keep a few blocks to
  // the end; leak checking of our own code is the unit tests' job.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = asan != nullptr && *asan != '\0' ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
  setenv("ASAN_OPTIONS", options.c_str(), 1);
  probe_ = Spawn(display_, WINDOW_PROBE_PATH, output);
  ASSERT_TRUE(WaitFor([&] { return Slurp(output).find("ready") != std::string::npos; })) << Slurp(output);
  std::string id = RunWithDisplay(display_, "xdotool search --sync --name Bruvex | head -1");
  ASSERT_FALSE(id.empty());
  id.erase(id.find_last_not_of("\n") + 1);
  RunWithDisplay(display_, "xdotool windowfocus --sync " + id);
  RunWithDisplay(display_, "xdotool key --delay 80 a F1 Up shift+Tab Return ctrl+c");
  ASSERT_TRUE(WaitFor([&] { return Slurp(output).find("key 03 2E") != std::string::npos; })) << Slurp(output);
  EXPECT_NE(Slurp(output).find("key 61 1E\nkey 00 3B\nkey E0 48\nkey 00 0F\nkey 0D 1C\nkey 03 2E\n"), std::string::npos)
      << Slurp(output);

  // The window opens at twice 640 x 400: text cell (40, 12) is at 640 + 8, 384 + 16.
  RunWithDisplay(display_, "xdotool mousemove --window " + id + " 648 400 click 1");
  ASSERT_TRUE(WaitFor([&] { return Slurp(output).find("click") != std::string::npos; })) << Slurp(output);
  EXPECT_NE(Slurp(output).find("click 320 96\n"), std::string::npos) << Slurp(output);

  const std::string shot = dir_ + "/window.png";
  RunWithDisplay(display_, "import -window " + id + " " + shot);
  EXPECT_EQ(PixelOf(shot, 1200, 200), "#0000AA");  // blue background, no text
  EXPECT_EQ(PixelOf(shot, 0, 799), "#AAAAAA");     // grey status line
  if (const char* keep = std::getenv("BRUVEX_WINDOW_SHOT")) RunWithDisplay(display_, "cp " + shot + " " + keep);

  RunWithDisplay(display_, "xdotool key Escape");
  int status = 0;
  ASSERT_TRUE(WaitFor([&] { return waitpid(probe_, &status, WNOHANG) == probe_; }));
  probe_ = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(output);
  EXPECT_NE(Slurp(output).find("key 1B 01"), std::string::npos);
}

// The window opens at the largest whole multiple of 640 x 400 that fits the
// screen, and at 640 x 400 on a screen too small for twice that.
struct ScreenCase {
  const char* screen;
  const char* window;
};

class WindowSize : public WindowSmokeTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  std::string ScreenSize() const override { return GetParam().screen; }
};

TEST_P(WindowSize, OpensAtTheLargestWholeMultipleThatFits) {
  const std::string output = dir_ + "/probe.out";
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = asan != nullptr && *asan != '\0' ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
  setenv("ASAN_OPTIONS", options.c_str(), 1);
  probe_ = Spawn(display_, WINDOW_PROBE_PATH, output);
  ASSERT_TRUE(WaitFor([&] { return Slurp(output).find("ready") != std::string::npos; })) << Slurp(output);
  std::string id = RunWithDisplay(display_, "xdotool search --sync --name Bruvex | head -1");
  ASSERT_FALSE(id.empty());
  id.erase(id.find_last_not_of("\n") + 1);
  const std::string geometry = RunWithDisplay(display_, "xdotool getwindowgeometry " + id);
  EXPECT_NE(geometry.find(std::string("Geometry: ") + GetParam().window), std::string::npos) << geometry;
  RunWithDisplay(display_, "xdotool windowfocus --sync " + id + " key Escape");
  int status = 0;
  ASSERT_TRUE(WaitFor([&] { return waitpid(probe_, &status, WNOHANG) == probe_; }));
  probe_ = -1;
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowSize,
                         ::testing::Values(ScreenCase{"1366x768", "640x400"}, ScreenCase{"1400x900", "1280x800"},
                                           ScreenCase{"2600x2000", "2560x1600"}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::string("Screen") + info.param.screen;
                         });

}  // namespace
