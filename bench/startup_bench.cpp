// Start-up to the first form, the whole process, headless with an
// immediate Esc, beside a trivial program that opens the two data files.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/bench_support.h"

namespace bench {
namespace {

int RunToEnd(const std::string& binary, const char* const* arguments) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(RealDataDirectory().c_str()) != 0) _exit(126);
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::execv(binary.c_str(), const_cast<char* const*>(arguments));
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Startup_Ours(benchmark::State& state) {
  const std::string binary = ProgramBinary();
  const char* arguments[] = {binary.c_str(), "--keys", "Esc", nullptr};
  for (auto _ : state) {
    if (RunToEnd(binary, arguments) != 0) state.SkipWithError("the program did not end with 0");
  }
}

void BM_Startup_Floor(benchmark::State& state) {
  const std::string binary = TrivialOpenBinary();
  const char* arguments[] = {binary.c_str(), nullptr};
  for (auto _ : state) {
    if (RunToEnd(binary, arguments) != 0) state.SkipWithError("the trivial program failed");
  }
}

// The same program built without the desktop window front end, when the
// benchmark command provides one: the share of the window's libraries.
void BM_Startup_NoWindow(benchmark::State& state) {
  const char* other = std::getenv("BRUVEX_BENCH_NO_WINDOW_BINARY");
  const std::string binary = other != nullptr ? other : "";
  const char* arguments[] = {binary.c_str(), "--keys", "Esc", nullptr};
  for (auto _ : state) {
    if (binary.empty() || RunToEnd(binary, arguments) != 0) {
      state.SkipWithError("no program built without the window front end");
      break;
    }
  }
}

// A hundred lookups by name in the headless menu, each drawing the whole
// form again: what a menu command costs beyond its search.
void BM_Menu_HundredF1(benchmark::State& state) {
  const std::string binary = ProgramBinary();
  std::string keys;
  for (int i = 0; i < 100; ++i) keys += "\"roma\" F1 ";
  keys += "Esc";
  const char* arguments[] = {binary.c_str(), "--keys", keys.c_str(), nullptr};
  for (auto _ : state) {
    if (RunToEnd(binary, arguments) != 0) state.SkipWithError("the program did not end with 0");
  }
}

// A bare start (--version: the loader, the C library and the program's own
// start, no data) and a query that answers (--find roma): the loader's share
// is what linking the C++ library in took away.
void BM_Start_Bare(benchmark::State& state) {
  const std::string binary = ProgramBinary();
  const char* arguments[] = {binary.c_str(), "--version", nullptr};
  for (auto _ : state) {
    if (RunToEnd(binary, arguments) != 0) state.SkipWithError("--version did not end with 0");
  }
}

void BM_Start_FindRoma(benchmark::State& state) {
  const std::string binary = ProgramBinary();
  const char* arguments[] = {binary.c_str(), "--find", "roma", nullptr};
  for (auto _ : state) {
    if (RunToEnd(binary, arguments) != 0) state.SkipWithError("--find roma did not end with 0");
  }
}

BENCHMARK(BM_Start_Bare)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Start_FindRoma)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Startup_Ours)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Menu_HundredF1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Startup_NoWindow)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Startup_Floor)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
