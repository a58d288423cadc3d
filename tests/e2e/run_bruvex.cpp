#include "tests/e2e/run_bruvex.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "text/utf8.h"

namespace e2e {
namespace {

int64_t NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Reads both pipes to their ends, or until the deadline; false when it passed.
bool ReadBoth(int outFd, std::string& out, int errFd, std::string& err, int64_t deadlineMs) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* texts[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    const int64_t left = deadlineMs - NowMs();
    if (left <= 0) return false;
    const int ready = ::poll(fds, 2, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Column positions in a UTF-8 row are characters, not bytes.
std::string Columns(const std::string& row, int from, int count) {
  std::string out;
  int column = 0;
  for (size_t i = 0; i < row.size();) {
    const size_t length = text::DecodeUtf8(row, i).length;
    ++column;
    if (column >= from && column < from + count) out += row.substr(i, length);
    i += length;
  }
  return out;
}

}  // namespace

std::string DataDirectory() { return BRUVEX_DATA_BUILD_DIR; }

std::vector<std::string> Run::Screen(const std::string& label) const {
  std::vector<std::string> lines = SplitLines(output);
  std::vector<std::string> screen;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("--- " + label, 0) == 0 && lines[i].find(" cursor ") != std::string::npos) {
      screen.assign(lines.begin() + static_cast<long>(i) + 1,
                    lines.begin() + static_cast<long>(std::min(lines.size(), i + 26)));
    }
  }
  return screen;
}

std::string Run::Text(int row, int from, int count, const std::string& label) const {
  std::vector<std::string> screen = Screen(label);
  if (row < 1 || static_cast<size_t>(row) > screen.size()) return "";
  return Columns(screen[static_cast<size_t>(row - 1)], from, count);
}

Run RunBruvex(const Options& options) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    if (options.outputFile.empty()) {
      ::dup2(out[1], STDOUT_FILENO);
    } else {
      const int file = ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0) _exit(125);
      ::dup2(file, STDOUT_FILENO);
    }
    ::dup2(err[1], STDERR_FILENO);
    int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, STDIN_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    std::string directory = options.directory.empty() ? DataDirectory() : options.directory;
    if (::chdir(directory.c_str()) != 0) _exit(126);
    for (const std::string& variable : options.environment) ::putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(BRUVEX_BINARY));
    for (const std::string& a : options.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(BRUVEX_BINARY, argv.data());
    _exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Run run;
  const int64_t deadline = NowMs() + int64_t{options.timeoutSeconds} * 1000;
  if (!ReadBoth(out[0], run.output, err[0], run.errors, deadline)) {
    run.timedOut = true;
    ::kill(pid, SIGKILL);
  }
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

Run RunKeys(const std::string& script, std::vector<std::string> extraArguments) {
  Options options;
  options.arguments = {"--keys", script};
  options.arguments.insert(options.arguments.end(), extraArguments.begin(), extraArguments.end());
  options.environment = {"LC_ALL=C", "LANG=C", "PATH=/nonexistent", "APPEND="};
  return RunBruvex(options);
}

}  // namespace e2e
