#include "tests/support/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace testsupport {
namespace {

winsize WinSize(PtySize size) {
  winsize w{};
  w.ws_col = static_cast<unsigned short>(size.columns);
  w.ws_row = static_cast<unsigned short>(size.rows);
  w.ws_xpixel = static_cast<unsigned short>(size.xPixels);
  w.ws_ypixel = static_cast<unsigned short>(size.yPixels);
  return w;
}

}  // namespace

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

bool PtyProgram::Start(const std::string& binary, const std::vector<std::string>& words, const std::string& directory,
                       const std::vector<std::string>& environment, PtySize size) {
  winsize w = WinSize(size);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &w);
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::clearenv();
    ::setenv("PATH", "/usr/bin:/bin", 1);
    ::setenv("LC_ALL", "C", 1);
    for (const std::string& pair : environment) ::putenv(const_cast<char*>(pair.c_str()));
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  return true;
}

void PtyProgram::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void PtyProgram::Resize(PtySize size) {
  winsize w = WinSize(size);
  ::ioctl(master_, TIOCSWINSZ, &w);
}

bool PtyProgram::ReadUntil(const std::function<bool(const std::string&)>& done, int seconds) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done(output_)) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    pollfd fd = {master_, POLLIN, 0};
    if (::poll(&fd, 1, 50) <= 0) {
      if (status_ < 0 && ::waitpid(pid_, &status_, WNOHANG) != pid_) status_ = -1;
      if (status_ >= 0) return done(output_);
      continue;
    }
    char buffer[65536];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) return done(output_);
    output_.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

bool PtyProgram::ReadUntilText(const std::string& text, size_t from, int seconds) {
  return ReadUntil([&](const std::string& out) { return out.find(text, from) != std::string::npos; }, seconds);
}

void PtyProgram::CloseTerminal() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

int PtyProgram::ExitCode(int seconds) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (status_ < 0) {
    // Keep reading, so that a program writing at its end never blocks.
    pollfd fd = {master_, POLLIN, 0};
    if (master_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else if (::poll(&fd, 1, 20) > 0) {
      char buffer[65536];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got > 0) output_.append(buffer, static_cast<size_t>(got));
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      break;
    }
    if (std::chrono::steady_clock::now() > giveUp) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
      return -1;
    }
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace testsupport
