// A display that takes the connection and never answers (a socket the test
// opens itself, where an X server would listen): bruvex --window gives up
// after its 5 s with exit code 2 and the reason, instead of waiting for ever.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/pty_program.h"

namespace {

#ifdef BRUVEX_BINARY
constexpr const char* kBinary = BRUVEX_BINARY;
constexpr const char* kDataDir = BRUVEX_BUILD_DIR;
#else
constexpr const char* kBinary = "";
constexpr const char* kDataDir = "";
#endif

// Listens (and never accepts) at the abstract socket of display n, which
// Xlib tries first, or on the TCP port of display n on the loopback.
int ListenSilently(bool tcp, int n) {
  const int fd = ::socket(tcp ? AF_INET : AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int bound = -1;
  if (tcp) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(6000 + n));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  } else {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
  }
  if (bound != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct SilentCase {
  const char* name;
  bool tcp;
};

void PrintTo(const SilentCase& c, std::ostream* out) { *out << c.name; }

class SilentDisplay : public testing::TestWithParam<SilentCase> {};

TEST_P(SilentDisplay, GivesUpAfterFiveSecondsWithExitTwo) {
  if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "the program is not built";
  const int n = 3000 + static_cast<int>(::getpid() % 2000);
  const int listener = ListenSilently(GetParam().tcp, n);
  if (listener < 0) GTEST_SKIP() << "cannot listen for display " << n;
  const std::string display = (GetParam().tcp ? "127.0.0.1:" : ":") + std::to_string(n);
  testsupport::PtyProgram program;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(program.Start(kBinary, {"--window"}, kDataDir, {"DISPLAY=" + display, "WAYLAND_DISPLAY="}, {}));
  const int code = program.ExitCode(30);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::close(listener);
  EXPECT_EQ(code, 2);
  EXPECT_GE(seconds, 4.5);
  EXPECT_LT(seconds, 15.0);
  EXPECT_NE(program.Output().find("bruvex: cannot open a window: the X display at DISPLAY=" + display +
                                  " does not answer (nothing within 5 s)"),
            std::string::npos)
      << program.Output();
}

INSTANTIATE_TEST_SUITE_P(Sockets, SilentDisplay,
                         testing::Values(SilentCase{"local", false}, SilentCase{"tcp", true}),
                         [](const testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

}  // namespace
