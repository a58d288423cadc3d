#include "platform/frontends/window/x11_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace window {
namespace {

int64_t NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// Waits for the events on fd until the deadline; false when it passed.
bool WaitFor(int fd, short events, int64_t deadline) {
  while (true) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd p = {fd, events, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

enum class Connected { Yes, Failed, TimedOut };

// A non-blocking connect bounded in time.
Connected Connect(int fd, const sockaddr* address, socklen_t length, int timeoutMs) {
  if (::connect(fd, address, length) == 0) return Connected::Yes;
  if (errno != EINPROGRESS && errno != EAGAIN) return Connected::Failed;
  if (!WaitFor(fd, POLLOUT, NowMs() + timeoutMs)) return Connected::TimedOut;
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return Connected::Failed;
  return Connected::Yes;
}

int Socket(int family) { return ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// The local socket of display number n: the abstract name first, as Xlib
// tries it, then the file.
Connected ConnectLocal(const std::string& number, int timeoutMs, int& fd) {
  const std::string path = "/tmp/.X11-unix/X" + number;
  for (const bool abstract : {true, false}) {
    fd = Socket(AF_UNIX);
    if (fd < 0) return Connected::Failed;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) return Connected::Failed;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const Connected result = Connect(fd, reinterpret_cast<sockaddr*>(&address), length, timeoutMs);
    if (result != Connected::Failed) return result;
    ::close(fd);
    fd = -1;
  }
  return Connected::Failed;
}

Connected ConnectTcp(const std::string& host, int port, int timeoutMs, int& fd) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return Connected::Failed;
  Connected result = Connected::Failed;
  for (addrinfo* a = found; a != nullptr && result == Connected::Failed; a = a->ai_next) {
    fd = Socket(a->ai_family);
    if (fd < 0) continue;
    result = Connect(fd, a->ai_addr, a->ai_addrlen, timeoutMs);
    if (result == Connected::Failed) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  return result;
}

}  // namespace

bool X11DisplayAnswers(const std::string& display, int timeoutMs, std::string& reason) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos || display.find('/') != std::string::npos) return true;  // left to Xlib
  const std::string host = display.substr(0, colon);
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos) return true;
  int fd = -1;
  const Connected connected = host.empty() || host == "unix"
                                  ? ConnectLocal(number, timeoutMs, fd)
                                  : ConnectTcp(host, 6000 + std::stoi(number), timeoutMs, fd);
  const std::string seconds = std::to_string(timeoutMs / 1000) + " s";
  if (connected == Connected::TimedOut) {
    reason = "the X display at DISPLAY=" + display + " does not take the connection (nothing within " + seconds + ")";
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (connected == Connected::Failed) return true;
  // The opening of the protocol, little-endian, version 11.0, no
  // authorisation: any answer, a refusal too, shows the server is there.
  const unsigned char opening[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (::send(fd, opening, sizeof opening, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof opening)) {
    ::close(fd);
    return true;  // gone at once: the window library says so
  }
  const bool answered = WaitFor(fd, POLLIN, NowMs() + timeoutMs);
  ::close(fd);
  if (!answered) {
    reason = "the X display at DISPLAY=" + display + " does not answer (nothing within " + seconds + ")";
  }
  return answered;
}

}  // namespace window
