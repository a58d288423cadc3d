// The real program in a window on a virtual X server (Xvfb) that goes away
// during the session: exit code 6 and one line, not Xlib's own message and
// exit code 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/pty_program.h"
#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;

#ifdef BRUVEX_BINARY
constexpr const char* kBinary = BRUVEX_BINARY;
constexpr const char* kDataDir = BRUVEX_BUILD_DIR;
#else
constexpr const char* kBinary = "";
constexpr const char* kDataDir = "";
#endif

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

template <typename Condition>
bool WaitFor(Condition condition, int seconds = 10) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(WindowSession, LostDisplayEndsWithExitSixAndOneLine) {
  if (!fs::exists(kBinary)) GTEST_SKIP() << "the program is not built";
  if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  const int number = 260 + static_cast<int>(::getpid() % 200);
  const std::string display = ":" + std::to_string(number);
  const fs::path work = fs::temp_directory_path() / ("bruvex-lost-display-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const pid_t server = ::fork();
  if (server == 0) {
    ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  ASSERT_TRUE(WaitFor([&] { return ::access(socket.c_str(), F_OK) == 0; })) << "Xvfb did not start";
  testsupport::PtyProgram program;
  ASSERT_TRUE(program.Start("/bin/sh", {"-c", std::string("exec ") + kBinary + " --window /NM 2> errors"},
                            work.string(),
                            // SDL's D-Bus client keeps a block to the end, which is not ours to check here.
                            {"DISPLAY=" + display, "WAYLAND_DISPLAY=", "PATH=" + std::string(kDataDir),
                             "ASAN_OPTIONS=detect_leaks=0"},
                            {}));
  const std::string search = "DISPLAY=" + display + " xdotool search --name '^Bruvex$' 2>/dev/null";
  EXPECT_TRUE(WaitFor([&] { return !testsupport::CommandOutput(search).empty(); })) << "no window";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(server, SIGKILL);
  ::waitpid(server, nullptr, 0);
  EXPECT_EQ(program.ExitCode(20), 6);
  EXPECT_EQ(testsupport::ReadWholeFile(work / "errors"), "bruvex: the X display DISPLAY=" + display + " went away\n");
  fs::remove_all(work);
  ::unlink(socket.c_str());
}

}  // namespace
