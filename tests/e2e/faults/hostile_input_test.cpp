// Input made to harm: bytes that are not UTF-8, C1 and C0 controls that a
// terminal would obey, a name holding a NUL, a line of a batch of 100 MB,
// scripts that add up to more than their limit. The reproducers of the
// bounded-input report, each run as the real program: what comes out is
// strict UTF-8 with no control but the new line, and no input costs more
// memory than its limit allows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/faults/fault_support.h"
#include "towndb/scramble_keys.h"
#include "towndb/towndb.h"
#include "text/utf8.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

struct Process {
  int exitCode = -1;
  std::string out, err;
  long largestKilobytes = 0;  // the largest resident set of the program
};

// Runs the program in directory with words, feeding it what feed writes
// (a function of a descriptor, so that input of any size costs this side
// nothing), and collects its output and its largest resident set.
Process RunProgram(const fs::path& directory, const std::vector<std::string>& words,
            const std::function<void(int)>& feed = [](int) {}) {
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    const std::string binary = Binary();
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::setenv("LC_ALL", "C", 1);
    ::setenv("PATH", "/nonexistent", 1);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  Process process;
  // The answers are read while the input is written, so neither side waits
  // on a full pipe.
  std::signal(SIGPIPE, SIG_IGN);
  const pid_t reader = ::fork();
  if (reader == 0) {
    ::close(out[0]);
    ::close(err[0]);
    feed(in[1]);
    ::_exit(0);
  }
  ::close(in[1]);
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  ::fcntl(err[0], F_SETFL, O_NONBLOCK);
  char buffer[65536];
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    bool any = false;
    for (auto [fd, text, open] : {std::tuple{out[0], &process.out, &outOpen}, std::tuple{err[0], &process.err, &errOpen}}) {
      if (!*open) continue;
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        text->append(buffer, static_cast<size_t>(got));
        any = true;
      } else if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        *open = false;
      }
    }
    if (!any) ::usleep(1000);
  }
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  ::waitpid(reader, nullptr, 0);
  process.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  process.largestKilobytes = usage.ru_maxrss;
  return process;
}

void Write(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;  // the program stopped reading
    done += static_cast<size_t>(n);
  }
}

// Every byte is strict UTF-8, and no control character but the new line
// reaches the output.
void ExpectPrintable(const std::string& text, const std::string& why) {
  EXPECT_TRUE(text::IsValidUtf8(text)) << why << ": " << text;
  for (size_t i = 0; i < text.size();) {
    const text::Utf8Char c = text::DecodeUtf8(text, i);
    const bool control = c.codePoint < 0x20 || (c.codePoint >= 0x7F && c.codePoint <= 0x9F);
    EXPECT_TRUE(!control || c.codePoint == '\n') << why << ": U+" << std::hex << static_cast<uint32_t>(c.codePoint) << " in " << text;
    i += c.length;
  }
}

struct InputCase {
  const char* why;
  std::vector<std::string> words;
  std::string input;  // standard input
  int exitCode;
  const char* said;   // on standard error or standard output, as escapes
};

class HostileInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(HostileInput, ComesOutAsPrintableStrictUtf8) {
  const InputCase& c = GetParam();
  const Process run = RunProgram(BuiltDataDirectory(), c.words, [&](int fd) { Write(fd, c.input); });
  EXPECT_EQ(run.exitCode, c.exitCode) << c.why << "\n" << run.err;
  ExpectPrintable(run.out, std::string(c.why) + " (output)");
  ExpectPrintable(run.err, std::string(c.why) + " (errors)");
  EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << c.why << ":\n" << run.out << run.err;
}

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.why; }

const InputCase kInputCases[] = {
    {"a surrogate, an overlong form and a code point above U+10FFFF in a JSON batch",
     {"--find", "-", "--json"}, "\xED\xA0\x80\n\xE0\x80\x80ROMA\n\xF4\x90\x80\x80\n", 1,
     "\"encoding\":\"windows-1252\""},
    {"the same in text", {"--find", "-"}, "\xED\xA0\x80\n\xE0\x80\x80ROMA\n\xF4\x90\x80\x80\n", 1, "Windows-1252"},
    {"C1 CSI, OSC and ST as a locator", {"--position", "\xC2\x9B" "2J\xC2\x9D" "0;T\xC2\x9C"}, "", 2,
     "'\\u009b2J\\u009d0;T\\u009c' is not a locator"},
    {"C1 controls in a batch line, text", {"--position", "-"}, "\xC2\x9B" "2J\n", 2, "\\u009b2J: "},
    {"C1 controls in a batch line, JSON", {"--position", "-", "--json"}, "\xC2\x9B" "2J\n", 2,
     "\"input\":\"\\u009b2J\""},
    {"C1 controls in a batch line, CSV", {"--position", "-", "--csv"}, "\xC2\x9B" "2J\n", 2, "\\u009b2J,malformed"},
    {"a terminal's title set by a script", {"--keys", "\x1B]0;PWNED\x07"}, "", 2, "'\\u001b]0;PWNED\\u0007'"},
    {"an escape in an unknown word", {"--\x1B[2J"}, "", 2, "unknown word '--\\u001b[2J'"},
    {"a tab and a C0 control in a batch line", {"--find", "-", "--csv"}, "41.89\t12.49\nro\x01ma\n", 1,
     "41.89\\t12.49,"},
};

INSTANTIATE_TEST_SUITE_P(Reproducers, HostileInput, ::testing::ValuesIn(kInputCases));

// A name holding byte 0, shown by the menu: the headless text snapshot
// writes the blank the font draws for it, not a NUL.
TEST(HostileInputAlone, TheNulOfANameIsABlankInTheTextSnapshot) {
  ScratchDirectory scratch;
  std::vector<datawriter::PlainEntry> entries = Towns(3);
  entries[1].name = std::string("NUL\0HERE", 8);
  WriteDataFiles(scratch.Path(), entries);
  const Process run = RunProgram(scratch.Path(), {"--keys", "\"nul\" F2 snap Esc Esc"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find('\0'), std::string::npos);
  EXPECT_NE(run.out.find("1 NUL HERE (RM)"), std::string::npos) << run.out;
}

// What a run may hold: AddressSanitizer's shadow memory and quarantine come
// on top of the program's own.
#ifdef __SANITIZE_ADDRESS__
constexpr long kHeldKilobytes = 128 * 1024;
#else
constexpr long kHeldKilobytes = 32 * 1024;
#endif

// A line of 100 MB and the lines after it: the batch holds at most its
// 64 KiB a line, says the line is too long, and answers the next one.
TEST(HostileInputAlone, ABatchLineOfAHundredMegabytesCostsItsLimitOnly) {
  const Process run = RunProgram(BuiltDataDirectory(), {"--find", "-", "--json"}, [](int fd) {
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 100; ++i) Write(fd, chunk);
    Write(fd, "\nroma\n");
  });
  EXPECT_EQ(run.exitCode, 2) << run.err;
  const size_t end = run.out.find('\n');
  ASSERT_NE(end, std::string::npos);
  EXPECT_NE(run.out.find("line of more than 65536 bytes"), std::string::npos) << run.out.substr(0, 300);
  EXPECT_LT(end, 300u) << "the line's start only";
  EXPECT_NE(run.out.find("\"name\":\"ROMA\"", end), std::string::npos);
  // Was 1.08 GB, ten times the line.
  EXPECT_LT(run.largestKilobytes, kHeldKilobytes) << run.largestKilobytes << " KB";
}

// Forty scripts of 1 MiB each: refused at the first that passes the
// session's 1 MiB in all, holding no more than that.
TEST(HostileInputAlone, FortyScriptsOfAMebibyteAreRefusedAtTheLimit) {
  ScratchDirectory scratch;
  std::ofstream(scratch.File("script.txt")) << std::string((1 << 20) - 16, ' ') << "Esc\n";
  std::vector<std::string> words;
  for (int i = 0; i < 40; ++i) {
    words.push_back("--script");
    words.push_back(scratch.File("script.txt"));
  }
  const Process run = RunProgram(BuiltDataDirectory(), words);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("the scripts are larger than 1 MiB in all"), std::string::npos) << run.err;
  EXPECT_LT(run.largestKilobytes, kHeldKilobytes) << run.largestKilobytes << " KB";
}

}  // namespace
}  // namespace faults

namespace faults {
namespace {

// Points that link to names beyond the names file: a batch, which holds
// the names in memory, ends as the single query and the menu do, with the
// read past the end reported (100), never reading beyond what it holds.
TEST(HostileInputAlone, APointLinkingBeyondTheNamesEndsABatchAsTheQuery) {
  ScratchDirectory scratch;
  WriteDataFiles(scratch.Path(), Towns(5));
  datawriter::DataImages images = Images(Towns(5));
  for (size_t at = 0; at + towndb::kPointRecordSize <= images.points.size(); at += towndb::kPointRecordSize) {
    uint8_t* raw = images.points.data() + at;
    towndb::ApplyPointMasks(raw);
    raw[4] = 0x60;  // name index 0xEA60
    raw[5] = 0xEA;
    towndb::ApplyPointMasks(raw);
  }
  WriteBytes(scratch.Path() / towndb::kPointsFileName, images.points);
  const Process single = RunProgram(scratch.Path(), {"--near", "JN61FV"});
  EXPECT_EQ(single.exitCode, 100) << single.err;
  for (const char* format : {"--csv", "--json"}) {
    const Process batch = RunProgram(scratch.Path(), {"--near", "-", format}, [](int fd) { Write(fd, "JN61FV\n"); });
    EXPECT_EQ(batch.exitCode, 100) << batch.err;
    EXPECT_NE(batch.err.find("bruvex.xxx"), std::string::npos) << batch.err;
  }
}

}  // namespace
}  // namespace faults
