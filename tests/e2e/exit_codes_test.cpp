// The program's one table of exit codes, a row at a time: each case runs
// the real program as a process (through a shell, for its standard input
// and output) and checks its code and what it says on standard error.
// The codes of a session that loses its display or terminal (6) are
// tested where those are played: the window under Xvfb
// (tests/platform/frontends/window/), the terminal on a pseudo-terminal
// (tests/e2e/faults/terminal_reply_faults_test.cpp); a map image larger than
// the memory (2) in tests/platform/frontends/terminal/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ShellQuoted;

struct ExitCase {
  const char* row;      // the code's line of the table, in words
  std::string command;  // run by sh in the build directory: @B the program, @D a copy with damaged tables, @S scratch
  int code;
  const char* said;     // found on standard error; empty: nothing said
};

class ExitCodes : public ::testing::TestWithParam<ExitCase> {
 protected:
  static void SetUpTestSuite() {
    scratch_ = fs::temp_directory_path() / ("bruvex-exit-codes-" + std::to_string(::getpid()));
    fs::create_directories(scratch_ / "empty");
    fs::create_directories(scratch_ / "names-only");
    fs::create_directories(scratch_ / "one-record");
    const fs::path data = BRUVEX_DATA_BUILD_DIR;
    fs::copy_file(data / "bruvex.xxx", scratch_ / "names-only" / "bruvex.xxx");
    std::ofstream(scratch_ / "one-record" / "bruvex.xxx", std::ios::binary) << std::string(40, 'x');
    fs::copy_file(data / "bruvex.yyy", scratch_ / "one-record" / "bruvex.yyy");
    // The town files without the area file, and with a damaged one.
    for (const char* folder : {"no-areas", "damaged-areas"}) {
      fs::create_directories(scratch_ / folder);
      for (const char* file : {"bruvex.xxx", "bruvex.yyy", "bruvex.ita"}) fs::copy_file(data / file, scratch_ / folder / file);
    }
    std::ofstream(scratch_ / "damaged-areas" / "bruvex.are", std::ios::binary) << std::string(4096, 'x');
    // Scripts of 600 KiB each: one is allowed, two are more than 1 MiB in all.
    std::ofstream(scratch_ / "script.txt") << std::string(600 * 1024, ' ');
    // The program with a letter of its province table changed: its own
    // tables no longer match their checksum. The logbooks' ADIF names hold
    // the same text, a copy of its own where the linker does not merge equal
    // strings (a sanitised build): every copy is changed.
    std::ifstream in(BRUVEX_BINARY, std::ios::binary);
    std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t changed = 0;
    for (size_t at = 0; (at = program.find("Caltanissetta", at)) != std::string::npos; ++changed) program[at] = 'D';
    ASSERT_GE(changed, 1u);
    ASSERT_LE(changed, 2u);
    const fs::path damaged = scratch_ / "damaged-bruvex";
    std::ofstream(damaged, std::ios::binary) << program;
    fs::permissions(damaged, fs::perms::owner_all);
  }
  static void TearDownTestSuite() { fs::remove_all(scratch_); }
  static inline fs::path scratch_;
};

// The command with @B, @D and @S spelt out.
std::string Spelt(std::string command, const fs::path& scratch) {
  const std::pair<std::string, std::string> names[] = {{"@B", ShellQuoted(BRUVEX_BINARY)},
                                                       {"@D", ShellQuoted((scratch / "damaged-bruvex").string())},
                                                       {"@S", ShellQuoted(scratch.string())}};
  for (const auto& [name, value] : names) {
    for (size_t at; (at = command.find(name)) != std::string::npos;) command.replace(at, name.size(), value);
  }
  return command;
}

TEST_P(ExitCodes, EveryRowOfTheTable) {
  const ExitCase& c = GetParam();
  const fs::path errors = scratch_ / "errors";
  const std::string run = "cd " + ShellQuoted(BRUVEX_DATA_BUILD_DIR) + " && export LC_ALL=C && { " +
                          Spelt(c.command, scratch_) + "; } 2>" + ShellQuoted(errors.string()) + "; echo $?";
  const std::string code = testsupport::CommandOutput(run);
  EXPECT_EQ(code, std::to_string(c.code) + "\n") << c.row << ": " << c.command;
  const std::string said = testsupport::ReadWholeFile(errors);
  if (*c.said == '\0') {
    EXPECT_EQ(said, "") << c.row;
  } else {
    EXPECT_NE(said.find(c.said), std::string::npos) << c.row << ": " << said;
    EXPECT_EQ(said.rfind("bruvex: ", 0), 0u) << c.row << ": " << said;
  }
}

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.row; }

// Words, letters and digits only: the case names of the table.
const ExitCase kCases[] = {
    {"0 answered", "@B --find roma >/dev/null", 0, ""},
    {"0 the menu ended by Esc", "@B --keys Esc >/dev/null", 0, ""},
    {"0 a batch of answers, blank lines and comments", "printf '\\n# towns\\nroma\\n' | @B --find - >/dev/null", 0, ""},
    {"1 nothing found", "@B --find nowhere", 1, "Town not found!"},
    {"1 nothing found in a batch", "printf 'roma\\nnowhere\\n' | @B --find - >/dev/null", 1, ""},
    {"1 a point at sea", "@B --where 40.77 12.94", 1, "12.3 km off the coast of PONZA (LT)"},
    {"1 a square of no comune", "@B --square JN50", 1, "JN50 covers no comune"},
    {"1 the option list", "@B /? </dev/null >/dev/null", 1, ""},
    {"1 the menu without its names file", "cd @S/empty && PATH=/nonexistent APPEND= @B --keys Esc >/dev/null", 1,
     "cannot find the names file bruvex.xxx"},
    {"2 an unknown word", "@B --fnd roma", 2, "unknown word '--fnd'"},
    {"2 a query missing its argument", "@B --locator 41.9", 2, "--locator needs a latitude and a longitude"},
    {"2 not a locator", "@B --position JN6", 2, "'JN6' is not a locator"},
    {"2 a malformed line of a batch", "printf 'JN61FV\\nzz\\n' | @B --near - >/dev/null", 2, ""},
    {"2 a batch line longer than 64 KiB", "head -c 70000 /dev/zero | tr '\\\\0' x | @B --find - >/dev/null", 2, ""},
    {"2 a query without its data files", "cd @S/empty && PATH=/nonexistent APPEND= @B --find roma", 2,
     "cannot find the names file bruvex.xxx"},
    {"2 the area file missing", "cd @S/no-areas && PATH=/nonexistent APPEND= @B --where 41.9 12.5", 2,
     "the area file is missing"},
    {"2 the area file damaged", "cd @S/damaged-areas && PATH=/nonexistent APPEND= @B --square JN61", 2,
     "the area file is damaged"},
    {"2 the menu without its points file", "cd @S/names-only && PATH=/nonexistent APPEND= @B --keys Esc >/dev/null", 2,
     "cannot find the points file bruvex.yyy"},
    {"2 a malformed script", "@B --keys bogus", 2, "script: unknown word 'bogus'"},
    {"2 scripts larger than 1 MiB in all", "@B --script @S/script.txt --script @S/script.txt", 2,
     "the scripts are larger than 1 MiB in all"},
    {"2 no terminal and no display", "DISPLAY= WAYLAND_DISPLAY= @B </dev/null >/dev/null", 2, "no terminal and no display"},
    {"2 a terminal that cannot place the cursor", "TERM=dumb @B --terminal", 2, "cannot place the cursor"},
    {"2 a display that cannot be reached", "DISPLAY= WAYLAND_DISPLAY= @B --window", 2, "needs a display"},
    {"2 a malformed record of an ADI log", "printf '<CALL:x>AB <EOR>\\n' | @B --adif - >/dev/null", 2,
     "record 1 at byte 0: a field without a sound length; copied as it is"},
    {"2 an ADI log that is no regular file", "@B --awards @S/empty >/dev/null", 2, "not a regular file"},
    {"3 several entries", "@B --find castro >/dev/null", 3, "2 possible entries"},
    {"3 the menu's own tables damaged", "@D --keys Esc >/dev/null", 3, "built-in tables are damaged"},
    {"4 an answer not written", "@B --find roma >/dev/full", 4, "write error: No space left on device"},
    {"4 a batch not written", "printf 'JN61FV\\n' | @B --near - >/dev/full", 4, "write error"},
    {"4 a snapshot not written", "@B --keys 'snap:@S/nowhere/screen.txt Esc' >/dev/null", 4, "cannot write the snapshot"},
    {"4 the picture of the awards not written",
     "printf '<CALL:2>AB<DXCC:3>248<GRIDSQUARE:4>JN61<EOR>' | @B --awards - --png @S/nowhere/awards.png", 4,
     "cannot write the picture"},
    {"5 the queries' own tables damaged", "@D --find roma", 5, "built-in tables are damaged"},
    {"100 a data file of one record", "cd @S/one-record && PATH=/nonexistent APPEND= @B --find roma", 100,
     "holds fewer than two records"},
    {"100 the same for the menu", "cd @S/one-record && PATH=/nonexistent APPEND= @B --keys Esc >/dev/null", 100,
     "holds fewer than two records"},
    {"errno the menu's lines not written", "@B /? </dev/null >/dev/full", 28, "No space left on device"},
};

INSTANTIATE_TEST_SUITE_P(Table, ExitCodes, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.row)) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
  }
  return name;
});

}  // namespace
