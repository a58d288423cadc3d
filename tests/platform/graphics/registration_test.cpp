// Registration, entering and leaving graphics, results and their texts.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graph.h"
#include "platform/graphics/kernel_state.h"
#include "platform/graphics/palette.h"
#include "platform/pc/virtual_pc.h"
#include "tests/platform/graphics/fake_front_end.h"

namespace graphtest {
namespace {

class ModeEntryTest : public ModeTest {};

TEST_P(ModeEntryTest, SetsTheScreenSizeColoursAndBiosModeByte) {
  const Mode& mode = GetParam();
  const pc::GraphicsScreen& screen = pc::Machine().graphics;
  EXPECT_TRUE(screen.active);
  EXPECT_EQ(graph::GetMaxX(), mode.width - 1);
  EXPECT_EQ(graph::GetMaxY(), mode.height - 1);
  EXPECT_EQ(screen.colours, mode.colours);
  EXPECT_EQ(screen.pixels.size(), size_t(mode.width) * mode.height);
  EXPECT_EQ(LitPixelCount(), 0);
  EXPECT_EQ(pc::Machine().biosData[pc::kBiosVideoModeOffset], mode.biosMode);
  const pc::Rgb black = screen.palette[0], white = screen.palette[mode.colours == 2 ? 1 : 15];
  EXPECT_EQ(black.r + black.g + black.b, 0);
  EXPECT_EQ(white.r + white.g + white.b, 3 * 0xFF);
  if (mode.colours == 16) {
    EXPECT_EQ(screen.palette[6].g, 0x55) << "brown";
  }
}

TEST_P(ModeEntryTest, CloseGraphRestoresTheTextScreenExactly) {
  graph::CloseGraph();
  pc::VirtualPc& m = pc::Machine();
  m.text[0][0] = {'X', 0x1E};
  m.text[24][79] = {0xDB, 0x8C};
  m.cursorColumn = 17;
  m.cursorRow = 9;
  m.cursorStartLine = 6;
  m.cursorEndLine = 7;
  const auto cells = m.text;
  Enter(GetParam());
  m.text[0][0] = {'?', 0x00};  // whatever happens to the cells meanwhile
  m.cursorColumn = 0;
  graph::Line(0, 0, 100, 100);
  graph::CloseGraph();
  EXPECT_FALSE(m.graphics.active);
  EXPECT_EQ(m.biosData[pc::kBiosVideoModeOffset], pc::kColourTextMode);
  EXPECT_EQ(m.cursorColumn, 17);
  EXPECT_EQ(m.cursorRow, 9);
  EXPECT_EQ(m.cursorStartLine, 6);
  EXPECT_EQ(m.cursorEndLine, 7);
  for (int row = 0; row < pc::kTextRows; ++row)
    for (int column = 0; column < pc::kTextColumns; ++column) {
      ASSERT_EQ(m.text[row][column].character, cells[row][column].character) << row << "," << column;
      ASSERT_EQ(m.text[row][column].attribute, cells[row][column].attribute) << row << "," << column;
    }
}

INSTANTIATE_TEST_SUITE_P(AllAdapters, ModeEntryTest, testing::ValuesIn(AllModes()), ModeName);

class InitGraphTest : public KernelTest {};

TEST_F(InitGraphTest, DetectionPicksVgaHighOnAGraphicsFrontEnd) {
  int driver = graph::kDetect, mode = 0;
  graph::InitGraph(driver, mode, "");
  EXPECT_EQ(graph::GraphResult(), graph::kGrOk);
  EXPECT_EQ(driver, graph::kVga);
  EXPECT_EQ(mode, graph::kVgaHi);
  EXPECT_EQ(graph::GetMaxX(), 639);
  EXPECT_EQ(graph::GetMaxY(), 479);
}

TEST_F(InitGraphTest, FailsWithoutAFrontEndThatShowsGraphics) {
  FakeFrontEnd textOnly(frontend::GraphicsSupport::None, "the terminal shows text only");
  frontend::Install(&textOnly);
  for (int requested : {graph::kDetect, graph::kVga, graph::kCga}) {
    int driver = requested, mode = requested == graph::kCga ? graph::kCgaHi : graph::kVgaHi;
    graph::InitGraph(driver, mode, "");
    const int result = graph::GraphResult();
    EXPECT_EQ(result, graph::kGrNotDetected) << requested;
    EXPECT_EQ(driver, graph::kGrNotDetected);
    EXPECT_STREQ(graph::GraphErrorMsg(result), "graphics hardware not detected: the terminal shows text only");
    EXPECT_FALSE(pc::Machine().graphics.active);
    EXPECT_EQ(pc::Machine().biosData[pc::kBiosVideoModeOffset], pc::kColourTextMode);
  }
  FakeFrontEnd silent(frontend::GraphicsSupport::None);
  frontend::Install(&silent);
  EXPECT_STREQ(graph::GraphErrorMsg(graph::kGrNotDetected), "graphics hardware not detected");
  frontend::Install(nullptr);
  int driver = graph::kDetect, mode = 0;
  graph::InitGraph(driver, mode, "");
  EXPECT_EQ(graph::GraphResult(), graph::kGrNotDetected);
}

TEST_F(InitGraphTest, RejectsUnknownDriversAndModes) {
  struct Case {
    int driver, mode, result;
  };
  for (Case c : {Case{2, 0, graph::kGrInvalidDriver}, Case{10, 0, graph::kGrInvalidDriver},
                 Case{-1, 0, graph::kGrInvalidDriver}, Case{graph::kVga, 3, graph::kGrInvalidMode},
                 Case{graph::kCga, 0, graph::kGrInvalidMode}, Case{graph::kHercMono, 1, graph::kGrInvalidMode}}) {
    int driver = c.driver, mode = c.mode;
    graph::InitGraph(driver, mode, "");
    EXPECT_EQ(graph::GraphResult(), c.result) << c.driver << "/" << c.mode;
    EXPECT_FALSE(pc::Machine().graphics.active);
  }
  EXPECT_STRNE(graph::GraphErrorMsg(graph::kGrInvalidMode), graph::GraphErrorMsg(graph::kGrInvalidDriver));
}

TEST_F(InitGraphTest, GraphResultIsResetByReadingIt) {
  int driver = 2, mode = 0;
  graph::InitGraph(driver, mode, "");
  EXPECT_EQ(graph::GraphResult(), graph::kGrInvalidDriver);
  EXPECT_EQ(graph::GraphResult(), graph::kGrOk);
}

TEST_F(InitGraphTest, InitGraphAgainKeepsTheTextScreenOfTheFirstEntry) {
  pc::Machine().text[3][4] = {'Q', 0x4F};
  Enter(AllModes()[2]);
  pc::Machine().text[3][4] = {' ', 0x07};
  Enter(AllModes()[0]);
  EXPECT_EQ(graph::GetMaxY(), 199);
  graph::CloseGraph();
  EXPECT_EQ(pc::Machine().text[3][4].character, 'Q');
  EXPECT_EQ(pc::Machine().biosData[pc::kBiosVideoModeOffset], pc::kColourTextMode);
}

TEST_F(InitGraphTest, DrawingChangesTheVersionsFrontEndsWatch) {
  Enter(AllModes()[2]);
  const uint64_t machine = pc::Machine().version, graphics = pc::Machine().graphics.version;
  graph::PutPixel(1, 1, 15);
  EXPECT_GT(pc::Machine().version, machine);
  EXPECT_GT(pc::Machine().graphics.version, graphics);
}

TEST(RegistrationTest, UnregisteredDriversAndFontsGiveTheirErrors) {
  pc::ResetMachine();
  graph::detail::ResetKernel();
  FakeFrontEnd graphics(frontend::GraphicsSupport::All);
  frontend::Install(&graphics);
  struct Case {
    int driver, mode;
    graph::BuiltInDriver file;
  };
  for (Case c : {Case{graph::kCga, graph::kCgaHi, graph::BuiltInDriver::Cga},
                 Case{graph::kHercMono, graph::kHercMonoHi, graph::BuiltInDriver::Herc},
                 Case{graph::kVga, graph::kVgaHi, graph::BuiltInDriver::EgaVga}}) {
    int driver = c.driver, mode = c.mode;
    graph::InitGraph(driver, mode, "");
    EXPECT_EQ(graph::GraphResult(), graph::kGrFileNotFound) << c.driver;
    EXPECT_EQ(driver, graph::kGrFileNotFound);
    EXPECT_GE(graph::RegisterBGIdriver(c.file), 0);
    EXPECT_GE(graph::RegisterBGIdriver(c.file), 0) << "registering twice is fine";
    driver = c.driver;
    mode = c.mode;
    graph::InitGraph(driver, mode, "");
    EXPECT_EQ(graph::GraphResult(), graph::kGrOk) << c.driver;
    graph::CloseGraph();
  }
  int driver = graph::kEga, mode = graph::kEgaHi;  // the same driver as the VGA
  graph::InitGraph(driver, mode, "");
  EXPECT_EQ(graph::GraphResult(), graph::kGrOk);
  for (int font : {graph::kTriplexFont, graph::kSmallFont}) {
    graph::SetTextStyle(font, graph::kHorizDir, 4);
    EXPECT_EQ(graph::GraphResult(), graph::kGrFontNotFound) << font;
  }
  EXPECT_EQ(graph::RegisterBGIfont(graph::BuiltInFont::Litt), graph::kSmallFont);
  EXPECT_EQ(graph::RegisterBGIfont(graph::BuiltInFont::Trip), graph::kTriplexFont);
  EXPECT_EQ(graph::RegisterBGIfont(graph::BuiltInFont::Trip), graph::kTriplexFont);
  for (int font : {graph::kTriplexFont, graph::kSmallFont}) {
    graph::SetTextStyle(font, graph::kHorizDir, 4);
    EXPECT_EQ(graph::GraphResult(), graph::kGrOk) << font;
    EXPECT_EQ(graph::TextHeight("H"), font == graph::kTriplexFont ? 25 : 7);
  }
  graph::SetTextStyle(7, graph::kHorizDir, 4);
  EXPECT_EQ(graph::GraphResult(), graph::kGrInvalidFont);
  graph::CloseGraph();
  frontend::Install(nullptr);
}

}  // namespace
}  // namespace graphtest
