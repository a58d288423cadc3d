// The real program on a terminal that cannot place the cursor (TERM=dumb,
// or no TERM at all): no full-screen escapes, a one-line reason and exit
// code 2 instead of the menu; the option list still comes out.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/pty_program.h"

namespace {

#ifdef BRUVEX_BINARY
constexpr const char* kBinary = BRUVEX_BINARY;
constexpr const char* kDataDir = BRUVEX_BUILD_DIR;
#else
constexpr const char* kBinary = "";
constexpr const char* kDataDir = "";
#endif

struct DumbCase {
  const char* name;
  std::vector<std::string> environment;
  std::vector<std::string> words;
  const char* term;  // as the message names it
};

void PrintTo(const DumbCase& c, std::ostream* out) { *out << c.name; }

class DumbTerminal : public testing::TestWithParam<DumbCase> {};

TEST_P(DumbTerminal, MenuRefusedWithOneLineAndExitTwo) {
  if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "the program is not built";
  const DumbCase& c = GetParam();
  testsupport::PtyProgram program;
  std::vector<std::string> environment = c.environment;
  environment.push_back("DISPLAY=:424242");  // even with a display named, no window unless asked
  ASSERT_TRUE(program.Start(kBinary, c.words, kDataDir, environment, {}));
  EXPECT_EQ(program.ExitCode(), 2);
  const std::string& out = program.Output();
  EXPECT_EQ(out.find("\x1b["), std::string::npos) << "escape sequences on a dumb terminal";
  const std::string expected = std::string("bruvex: this terminal (TERM=") + c.term +
                               ") cannot place the cursor, which the menu needs: use bruvex --window, or a query "
                               "from the command line (bruvex --help lists them)";
  EXPECT_NE(out.find(expected), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DumbTerminal,
    testing::Values(DumbCase{"dumb", {"TERM=dumb"}, {}, "dumb"},
                    DumbCase{"dumb_terminal_chosen", {"TERM=dumb"}, {"--terminal"}, "dumb"},
                    DumbCase{"no_term", {}, {}, ""}, DumbCase{"empty_term", {"TERM="}, {"--terminal"}, ""}),
    [](const testing::TestParamInfo<DumbCase>& info) { return info.param.name; });

TEST(DumbTerminalStartUp, OptionListStillComesOutAsPlainLines) {
  if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "the program is not built";
  testsupport::PtyProgram program;
  ASSERT_TRUE(program.Start(kBinary, {"/?"}, kDataDir, {"TERM=dumb"}, {}));
  EXPECT_EQ(program.ExitCode(), 1);
  EXPECT_EQ(program.Output().find("\x1b["), std::string::npos);
  EXPECT_NE(program.Output().find("/NM"), std::string::npos) << program.Output();
}

}  // namespace
