// The command-line queries: --find as a whole process beside the same
// process stopped short of the search (a bare start-up), the batch of
// every name through one process beside as many processes, one batch
// lookup beside the in-process F1 and a line that finds nothing beside one
// that finds, a million mixed lines, and a batch of no line beside a bare
// start.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "forms/forms.h"
#include "platform/cp437/cp437.h"
#include "queries/batch.h"
#include "queries/query_words.h"
#include "queries/session.h"
#include "text/strings.h"

namespace bench {
namespace {

constexpr size_t kSamples = 256;

// The sample names as a person types them: UTF-8, trimmed.
const std::vector<std::string>& TypedNames(const std::vector<towndb::NameRecord>& all) {
  static std::vector<std::string> typed;
  if (typed.empty()) {
    for (const std::string& name : SampleNames(all, kSamples)) typed.push_back(cp437::ToUtf8(text::TrimSpaces(name)));
  }
  return typed;
}

// Runs the program in a directory with standard input from a file (or
// /dev/null) and the outputs to /dev/null; its exit code.
int RunProgram(const std::string& directory, const std::vector<std::string>& words, const std::string& input = "") {
  const std::string binary = ProgramBinary();
  std::vector<const char*> arguments = {binary.c_str()};
  for (const std::string& word : words) arguments.push_back(word.c_str());
  arguments.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(directory.c_str()) != 0) _exit(126);
    const int devNull = ::open("/dev/null", O_RDWR);
    const int in = input.empty() ? devNull : ::open(input.c_str(), O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::execv(binary.c_str(), const_cast<char* const*>(arguments.data()));
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --find of one name after another, each run beside the same process up to
// its open data files ("--find" of a blank name ends right after them):
// the two alternate, so that a machine busy with other work weighs on both
// alike. Counters: the median time of each, in microseconds.
void FindBesideBare(benchmark::State& state, const std::string& directory, const std::vector<std::string>& names) {
  std::vector<double> find, bare;
  size_t i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = RunProgram(directory, {"--find", names[i++ % names.size()]});
    const auto middle = std::chrono::steady_clock::now();
    const int bareCode = RunProgram(directory, {"--find", " "});
    const auto end = std::chrono::steady_clock::now();
    if ((code != 0 && code != 3) || bareCode != 2) state.SkipWithError("--find did not answer");
    find.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
    bare.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["find_us"] = median(find);
  state.counters["bare_us"] = median(bare);
}

void BM_Query_Find_Process(benchmark::State& state) {
  FindBesideBare(state, RealDataDirectory(), TypedNames(AllNames(RealNames())));
}

// At the largest data the files can hold.
const std::vector<std::string>& GeneratedNames() {
  static std::vector<std::string> names;
  if (names.empty()) {
    const std::filesystem::path directory = GeneratedData(32768);
    for (const std::string& name : SampleNames(AllNames((directory / towndb::kNamesFileName).string()), kSamples)) {
      names.push_back(cp437::ToUtf8(text::TrimSpaces(name)));
    }
  }
  return names;
}
void BM_Query_Find_Process_32768(benchmark::State& state) {
  FindBesideBare(state, GeneratedData(32768).string(), GeneratedNames());
}

// Every name of the data, one a line, through one process.
void BM_Query_Batch_AllNames(benchmark::State& state) {
  const std::vector<towndb::NameRecord> all = AllNames(RealNames());
  const std::filesystem::path input = std::filesystem::temp_directory_path() / "bruvex-bench-all-names.txt";
  {
    std::ofstream out(input);
    for (const towndb::NameRecord& record : all) out << cp437::ToUtf8(text::TrimSpaces(record.Name())) << "\n";
  }
  for (auto _ : state) {
    const int code = RunProgram(RealDataDirectory(), {"--find", "-"}, input.string());
    // Names shared by several entries end the batch with 3.
    if (code != 0 && code != 3) state.SkipWithError("the batch did not answer every name");
  }
  state.counters["lines"] = static_cast<double>(all.size());
  std::filesystem::remove(input);
}

// Names that no entry holds, however typed: runs of random letters.
const std::vector<std::string>& UnknownNames() {
  static std::vector<std::string> unknown;
  if (unknown.empty()) {
    uint32_t seed = 12345;
    for (size_t i = 0; i < kSamples; ++i) {
      std::string name;
      const size_t length = 4 + i % 9;
      for (size_t j = 0; j < length; ++j) {
        seed = seed * 1103515245u + 12345u;
        name += static_cast<char>('a' + (seed >> 16) % 26);
      }
      unknown.push_back(name);
    }
  }
  return unknown;
}

// The spellings of tests/queries/typed_names.txt: no accents, abbreviations,
// provinces after the name, German and Ladin, exonyms.
const std::vector<std::string>& SpelledNames() {
  static std::vector<std::string> spelled;
  if (spelled.empty()) {
    std::ifstream in(BRUVEX_TYPED_NAMES);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] != '#') spelled.push_back(line.substr(0, line.find('|')));
    }
  }
  return spelled;
}

// One line of a batch in this process, names held in memory as the batch
// holds them (or read from the file, as a single --find reads them), text
// answers.
void BatchLines(benchmark::State& state, bool inMemory, const std::vector<std::string>& names) {
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(RealDataDirectory());
  queries::StartSession({"/EN"});
  if (!queries::OpenDataFiles().empty()) {
    state.SkipWithError("no data files");
    return;
  }
  if (inMemory) queries::HoldNamesInMemory();
  queries::QueryWords query;
  query.kind = queries::QueryKind::Find;
  query.batch = true;
  queries::BatchState batch;
  std::vector<queries::InputLine> lines;
  for (const std::string& name : names) lines.push_back(queries::InputLine{name});
  // What a batch reads once, at its first line, is read before the clock runs.
  for (const queries::InputLine& line : lines) benchmark::DoNotOptimize(queries::BatchLine(query, line, batch));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(queries::BatchLine(query, lines[i++ % lines.size()], batch));
  queries::CloseDataFiles();
  std::filesystem::current_path(previous);
}

void BM_Query_Batch_Lookup(benchmark::State& state) { BatchLines(state, true, TypedNames(AllNames(RealNames()))); }
void BM_Query_Find_FromFile(benchmark::State& state) { BatchLines(state, false, TypedNames(AllNames(RealNames()))); }
// A line that finds nothing goes through every step: within 3x one found.
void BM_Query_Batch_NotFound(benchmark::State& state) { BatchLines(state, true, UnknownNames()); }
void BM_Query_Batch_Spelled(benchmark::State& state) { BatchLines(state, true, SpelledNames()); }

// A million lines through one process, text answers: three in five the
// names of the data as ISTAT and GeoNames write them, one in five a
// spelling of typed_names.txt, one in five a name no entry holds.
void BM_Query_Batch_Million(benchmark::State& state) {
  const std::filesystem::path input = std::filesystem::temp_directory_path() / "bruvex-bench-million.txt";
  {
    const std::vector<towndb::NameRecord> all = AllNames(RealNames());
    std::ofstream out(input);
    for (size_t i = 0; i < 1000000; ++i) {
      switch (i % 5) {
        case 0:
          out << UnknownNames()[i / 5 % UnknownNames().size()] << "\n";
          break;
        case 1:
          out << SpelledNames()[i / 5 % SpelledNames().size()] << "\n";
          break;
        default:
          out << cp437::ToUtf8(text::TrimSpaces(all[i * 7919 % all.size()].Name())) << "\n";
      }
    }
  }
  for (auto _ : state) {
    const int code = RunProgram(RealDataDirectory(), {"--find", "-"}, input.string());
    if (code != 1) state.SkipWithError("the batch did not end with 1 (some lines found nothing)");
  }
  state.counters["lines"] = 1000000;
  std::filesystem::remove(input);
}

// A batch of no line beside a bare start ("--find" of a blank name, which
// ends once the data files are open), by turns: what a batch reads it
// reads at its first line.
void BM_Query_Batch_Empty(benchmark::State& state) {
  std::vector<double> empty, bare;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = RunProgram(RealDataDirectory(), {"--find", "-"});
    const auto middle = std::chrono::steady_clock::now();
    const int bareCode = RunProgram(RealDataDirectory(), {"--find", " "});
    const auto end = std::chrono::steady_clock::now();
    if (code != 0 || bareCode != 2) state.SkipWithError("the empty batch or the bare start failed");
    empty.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
    bare.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["empty_us"] = median(empty);
  state.counters["bare_us"] = median(bare);
}

BENCHMARK(BM_Query_Find_Process)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_Query_Find_Process_32768)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_Query_Batch_AllNames)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query_Batch_Lookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Query_Find_FromFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Query_Batch_NotFound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Query_Batch_Spelled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Query_Batch_Million)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Query_Batch_Empty)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace bench
