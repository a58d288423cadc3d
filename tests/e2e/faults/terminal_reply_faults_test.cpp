// A terminal whose replies ask for more than any screen holds: cell sizes
// of 1000, 3000, 100000 and 9999999 pixels, or an honest terminal of
// 10000 x 10000 cells of 10 x 20 pixels. The program plays on a
// pseudo-terminal the test answers as a sixel terminal; the dot map (F7)
// comes as one image no larger than 8192 x 8192 pixels, the memory stays
// bounded, Esc still ends the program and the terminal is given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/faults/fault_support.h"
#include "tests/support/pty_program.h"
#include "tests/support/shell.h"

namespace faults {
namespace {

constexpr char kQueriesEnd[] = "\x1b[c";
constexpr char kSixelAttributes[] = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr char kF7[] = "\x1b[18~";
constexpr char kLeaveSession[] = "\x1b[?1049l";

struct ImageSize {
  int width = 0, height = 0;
};

// The raster attributes of the last whole sixel image: "Pan;Pad;Ph;Pv.
ImageSize LastImageSize(const std::string& out) {
  const size_t start = out.rfind("\x1bP");
  if (start == std::string::npos) return {};
  const size_t raster = out.find('"', start);
  if (raster == std::string::npos) return {};
  int pan = 0, pad = 0;
  ImageSize size;
  if (std::sscanf(out.c_str() + raster + 1, "%d;%d;%d;%d", &pan, &pad, &size.width, &size.height) != 4) return {};
  return size;
}

struct ReplyCase {
  const char* name;
  testsupport::PtySize terminal;
  std::string cellReply;  // CSI 6 ; height ; width t
  ImageSize expected;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class TerminalReplyFaults : public testing::TestWithParam<ReplyCase> {};

TEST_P(TerminalReplyFaults, DotMapImageIsBoundedAndEscStillEnds) {
  if (!std::filesystem::exists(Binary())) GTEST_SKIP() << "the program is not built";
  const ReplyCase& c = GetParam();
  testsupport::PtyProgram program;
  ASSERT_TRUE(program.Start(Binary(), {"--terminal", "/NM"}, BuiltDataDirectory(), {"TERM=xterm"}, c.terminal));
  ASSERT_TRUE(program.ReadUntilText(kQueriesEnd)) << "no start-up queries";
  program.Send(c.cellReply + kSixelAttributes);
  ASSERT_TRUE(program.ReadUntilText("F10")) << "no menu";
  const size_t beforeMap = program.Output().size();
  program.Send(kF7);
  ASSERT_TRUE(program.ReadUntil(
      [&](const std::string& out) {
        const size_t start = out.find("\x1bP", beforeMap);
        return start != std::string::npos && out.find("\x1b\\", start) != std::string::npos;
      },
      60))
      << "no whole image";
  const long peakKib = testsupport::PeakResidentKib(program.Pid());
  const ImageSize size = LastImageSize(program.Output());
  EXPECT_EQ(size.width, c.expected.width);
  EXPECT_EQ(size.height, c.expected.height);
  // The frame, its sixel text and libsixel's own copies of an image of at
  // most 8192 x 6144 pixels: far below the gigabytes of before.
  EXPECT_LT(peakKib, 400 * 1024) << "largest resident set " << peakKib << " KiB";
  std::printf("[ figure ] %s: image %dx%d, largest resident set %ld KiB\n", c.name, size.width, size.height, peakKib);
  program.Send("\x1b");
  ASSERT_TRUE(program.ReadUntilText("F10", program.Output().size())) << "the menu did not come back";
  program.Send("\x1b");
  EXPECT_EQ(program.ExitCode(60), 0);
  EXPECT_NE(program.Output().find(kLeaveSession), std::string::npos) << "the terminal was not given back";
}

// 80 x 25 cells and no pixel size from the kernel: a cell size not believed
// leaves the fallback of 10 x 20, an image of 640 x 480.
INSTANTIATE_TEST_SUITE_P(
    Replies, TerminalReplyFaults,
    testing::Values(ReplyCase{"cell_1000", {80, 25, 0, 0}, "\x1b[6;1000;1000t", {640, 480}},
                    ReplyCase{"cell_3000", {80, 25, 0, 0}, "\x1b[6;3000;3000t", {640, 480}},
                    ReplyCase{"cell_100000", {80, 25, 0, 0}, "\x1b[6;100000;100000t", {640, 480}},
                    ReplyCase{"cell_9999999", {80, 25, 0, 0}, "\x1b[6;9999999;9999999t", {640, 480}},
                    ReplyCase{"honest_10000_by_10000", {10000, 10000, 0, 0}, "\x1b[6;20;10t", {8192, 6144}}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

// A terminal that goes away while hang-ups are ignored (nohup): the read
// fails, and the program ends with exit code 6 instead of waiting blind.
TEST(TerminalGone, WithoutAHangUpIsExitCodeSix) {
  if (!std::filesystem::exists(Binary())) GTEST_SKIP() << "the program is not built";
  ScratchDirectory work_;
  testsupport::PtyProgram program;
  ASSERT_TRUE(program.Start("/bin/sh", {"-c", "trap '' HUP; exec " + Binary() + " --terminal /NM 2> errors"},
                            work_.Path().string(), {"TERM=xterm", "PATH=" + BuiltDataDirectory()}, {}));
  ASSERT_TRUE(program.ReadUntilText("F10")) << program.Output();
  program.CloseTerminal();
  EXPECT_EQ(program.ExitCode(), 6);
  EXPECT_EQ(testsupport::ReadWholeFile(work_.Path() / "errors"), "bruvex: the terminal went away\n");
}

}  // namespace
}  // namespace faults
