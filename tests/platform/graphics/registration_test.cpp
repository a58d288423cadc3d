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
  EXPECT_EQ(graphics::GetMaxX(), mode.width - 1);
  EXPECT_EQ(graphics::GetMaxY(), mode.height - 1);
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
  graphics::CloseGraph();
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
  graphics::Line(0, 0, 100, 100);
  graphics::CloseGraph();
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
  int driver = graphics::kDetect, mode = 0;
  graphics::InitGraph(driver, mode, "");
  EXPECT_EQ(graphics::GraphResult(), graphics::kGrOk);
  EXPECT_EQ(driver, graphics::kVga);
  EXPECT_EQ(mode, graphics::kVgaHi);
  EXPECT_EQ(graphics::GetMaxX(), 639);
  EXPECT_EQ(graphics::GetMaxY(), 479);
}

TEST_F(InitGraphTest, FailsWithoutAFrontEndThatShowsGraphics) {
  FakeFrontEnd textOnly(host::GraphicsSupport::None, "the terminal shows text only");
  host::Install(&textOnly);
  for (int requested : {graphics::kDetect, graphics::kVga, graphics::kCga}) {
    int driver = requested, mode = requested == graphics::kCga ? graphics::kCgaHi : graphics::kVgaHi;
    graphics::InitGraph(driver, mode, "");
    const int result = graphics::GraphResult();
    EXPECT_EQ(result, graphics::kGrNotDetected) << requested;
    EXPECT_EQ(driver, graphics::kGrNotDetected);
    EXPECT_STREQ(graphics::GraphErrorMsg(result), "graphics hardware not detected: the terminal shows text only");
    EXPECT_FALSE(pc::Machine().graphics.active);
    EXPECT_EQ(pc::Machine().biosData[pc::kBiosVideoModeOffset], pc::kColourTextMode);
  }
  FakeFrontEnd silent(host::GraphicsSupport::None);
  host::Install(&silent);
  EXPECT_STREQ(graphics::GraphErrorMsg(graphics::kGrNotDetected), "graphics hardware not detected");
  host::Install(nullptr);
  int driver = graphics::kDetect, mode = 0;
  graphics::InitGraph(driver, mode, "");
  EXPECT_EQ(graphics::GraphResult(), graphics::kGrNotDetected);
}

TEST_F(InitGraphTest, RejectsUnknownDriversAndModes) {
  struct Case {
    int driver, mode, result;
  };
  for (Case c : {Case{2, 0, graphics::kGrInvalidDriver}, Case{10, 0, graphics::kGrInvalidDriver},
                 Case{-1, 0, graphics::kGrInvalidDriver}, Case{graphics::kVga, 3, graphics::kGrInvalidMode},
                 Case{graphics::kCga, 0, graphics::kGrInvalidMode}, Case{graphics::kHercMono, 1, graphics::kGrInvalidMode}}) {
    int driver = c.driver, mode = c.mode;
    graphics::InitGraph(driver, mode, "");
    EXPECT_EQ(graphics::GraphResult(), c.result) << c.driver << "/" << c.mode;
    EXPECT_FALSE(pc::Machine().graphics.active);
  }
  EXPECT_STRNE(graphics::GraphErrorMsg(graphics::kGrInvalidMode), graphics::GraphErrorMsg(graphics::kGrInvalidDriver));
}

TEST_F(InitGraphTest, GraphResultIsResetByReadingIt) {
  int driver = 2, mode = 0;
  graphics::InitGraph(driver, mode, "");
  EXPECT_EQ(graphics::GraphResult(), graphics::kGrInvalidDriver);
  EXPECT_EQ(graphics::GraphResult(), graphics::kGrOk);
}

TEST_F(InitGraphTest, InitGraphAgainKeepsTheTextScreenOfTheFirstEntry) {
  pc::Machine().text[3][4] = {'Q', 0x4F};
  Enter(AllModes()[2]);
  pc::Machine().text[3][4] = {' ', 0x07};
  Enter(AllModes()[0]);
  EXPECT_EQ(graphics::GetMaxY(), 199);
  graphics::CloseGraph();
  EXPECT_EQ(pc::Machine().text[3][4].character, 'Q');
  EXPECT_EQ(pc::Machine().biosData[pc::kBiosVideoModeOffset], pc::kColourTextMode);
}

TEST_F(InitGraphTest, DrawingChangesTheVersionsFrontEndsWatch) {
  Enter(AllModes()[2]);
  const uint64_t machine = pc::Machine().version, graphics = pc::Machine().graphics.version;
  graphics::PutPixel(1, 1, 15);
  EXPECT_GT(pc::Machine().version, machine);
  EXPECT_GT(pc::Machine().graphics.version, graphics);
}

TEST(RegistrationTest, UnregisteredDriversAndFontsGiveTheirErrors) {
  pc::ResetMachine();
  graphics::detail::ResetKernel();
  FakeFrontEnd graphics(host::GraphicsSupport::All);
  host::Install(&graphics);
  struct Case {
    int driver, mode;
    graphics::BuiltInDriver file;
  };
  for (Case c : {Case{graphics::kCga, graphics::kCgaHi, graphics::BuiltInDriver::Cga},
                 Case{graphics::kHercMono, graphics::kHercMonoHi, graphics::BuiltInDriver::Herc},
                 Case{graphics::kVga, graphics::kVgaHi, graphics::BuiltInDriver::EgaVga}}) {
    int driver = c.driver, mode = c.mode;
    graphics::InitGraph(driver, mode, "");
    EXPECT_EQ(graphics::GraphResult(), graphics::kGrFileNotFound) << c.driver;
    EXPECT_EQ(driver, graphics::kGrFileNotFound);
    EXPECT_GE(graphics::RegisterBGIdriver(c.file), 0);
    EXPECT_GE(graphics::RegisterBGIdriver(c.file), 0) << "registering twice is fine";
    driver = c.driver;
    mode = c.mode;
    graphics::InitGraph(driver, mode, "");
    EXPECT_EQ(graphics::GraphResult(), graphics::kGrOk) << c.driver;
    graphics::CloseGraph();
  }
  int driver = graphics::kEga, mode = graphics::kEgaHi;  // the same driver as the VGA
  graphics::InitGraph(driver, mode, "");
  EXPECT_EQ(graphics::GraphResult(), graphics::kGrOk);
  for (int font : {graphics::kTriplexFont, graphics::kSmallFont}) {
    graphics::SetTextStyle(font, graphics::kHorizDir, 4);
    EXPECT_EQ(graphics::GraphResult(), graphics::kGrFontNotFound) << font;
  }
  EXPECT_EQ(graphics::RegisterBGIfont(graphics::BuiltInFont::Litt), graphics::kSmallFont);
  EXPECT_EQ(graphics::RegisterBGIfont(graphics::BuiltInFont::Trip), graphics::kTriplexFont);
  EXPECT_EQ(graphics::RegisterBGIfont(graphics::BuiltInFont::Trip), graphics::kTriplexFont);
  for (int font : {graphics::kTriplexFont, graphics::kSmallFont}) {
    graphics::SetTextStyle(font, graphics::kHorizDir, 4);
    EXPECT_EQ(graphics::GraphResult(), graphics::kGrOk) << font;
    EXPECT_EQ(graphics::TextHeight("H"), font == graphics::kTriplexFont ? 25 : 7);
  }
  graphics::SetTextStyle(7, graphics::kHorizDir, 4);
  EXPECT_EQ(graphics::GraphResult(), graphics::kGrInvalidFont);
  graphics::CloseGraph();
  host::Install(nullptr);
}

}  // namespace
}  // namespace graphtest
