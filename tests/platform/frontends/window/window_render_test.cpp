#include "platform/frontends/window/window_render.h"

#include <gtest/gtest.h>

#include "devices/mouse.h"
#include "platform/pc/virtual_pc.h"

namespace {

using window::Frame;
using window::RenderText;

constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kBrown = 0xAA5500, kBrightBlue = 0x5555FF,
                   kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

// 'A' of the 8x16 font: row 0 is blank, row 2 has its apex in column 3.
constexpr int kApexRow = 2, kApexColumn = 3;

uint32_t CellPixel(const Frame& frame, int column, int row, int x, int y) {
  return frame.pixels[static_cast<size_t>((row * 16 + y) * frame.width + column * 8 + x)];
}

class WindowRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine();
    m().cursorStartLine = 0x20;  // no cursor unless a test wants one
  }
  static pc::VirtualPc& m() { return pc::Machine(); }
  Frame frame;
};

TEST_F(WindowRenderTest, CellShowsGlyphInForegroundOnBackground) {
  m().text[3][7] = pc::TextCell{'A', 0x1E};
  RenderText(m(), {}, frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  EXPECT_EQ(CellPixel(frame, 7, 3, kApexColumn, kApexRow), kYellow);
  EXPECT_EQ(CellPixel(frame, 7, 3, 0, 0), kBlue);
  EXPECT_EQ(CellPixel(frame, 7, 3, kApexColumn, 0), kBlue);
}

TEST_F(WindowRenderTest, BlinkBitHidesTextOrBrightensBackground) {
  struct Case {
    bool blinkEnabled;
    bool textPhaseShown;
    uint32_t apex, paper;
  };
  for (const Case& c : {Case{true, true, kYellow, kBlue}, Case{true, false, kBlue, kBlue},
                        Case{false, false, kYellow, kBrightBlue}}) {
    m().blinkEnabled = c.blinkEnabled;
    m().text[0][0] = pc::TextCell{'A', 0x9E};
    RenderText(m(), window::BlinkPhase{c.textPhaseShown, true}, frame);
    EXPECT_EQ(CellPixel(frame, 0, 0, kApexColumn, kApexRow), c.apex) << c.blinkEnabled << c.textPhaseShown;
    EXPECT_EQ(CellPixel(frame, 0, 0, 0, 0), c.paper) << c.blinkEnabled << c.textPhaseShown;
  }
}

TEST_F(WindowRenderTest, TextPointerMasksTheCellUnderIt) {
  m().text[5][10] = pc::TextCell{'A', 0x1F};
  m().text[5][11] = pc::TextCell{'A', 0x1F};
  pc::PointerView& pointer = m().pointer;
  pointer.visible = true;
  pointer.x = 80;  // cell 10 of row 5
  pointer.y = 40;
  pointer.textScreenMask = 0x00FF;
  pointer.textCursorMask = 0x6000;
  RenderText(m(), {}, frame);
  EXPECT_EQ(CellPixel(frame, 10, 5, kApexColumn, kApexRow), kBlack);
  EXPECT_EQ(CellPixel(frame, 10, 5, 0, 0), kBrown);
  EXPECT_EQ(CellPixel(frame, 11, 5, kApexColumn, kApexRow), kWhite);

  pointer.visible = false;
  RenderText(m(), {}, frame);
  EXPECT_EQ(CellPixel(frame, 10, 5, 0, 0), kBlue);
}

TEST_F(WindowRenderTest, CursorCoversItsScanLinesWhenShown) {
  m().text[4][3] = pc::TextCell{' ', 0x1E};
  m().cursorColumn = 3;
  m().cursorRow = 4;
  m().cursorStartLine = 14;
  m().cursorEndLine = 15;
  RenderText(m(), {}, frame);
  EXPECT_EQ(CellPixel(frame, 3, 4, 0, 13), kBlue);
  EXPECT_EQ(CellPixel(frame, 3, 4, 0, 14), kYellow);
  EXPECT_EQ(CellPixel(frame, 3, 4, 7, 15), kYellow);

  RenderText(m(), window::BlinkPhase{true, false}, frame);
  EXPECT_EQ(CellPixel(frame, 3, 4, 0, 14), kBlue);

  m().cursorStartLine = 0x20 | 14;
  RenderText(m(), {}, frame);
  EXPECT_EQ(CellPixel(frame, 3, 4, 0, 14), kBlue);

  m().cursorStartLine = 0;
  RenderText(m(), {}, frame);
  EXPECT_EQ(CellPixel(frame, 3, 4, 0, 0), kYellow);
}

TEST_F(WindowRenderTest, BlinkWakeUpsOnlyWhenSomethingBlinks) {
  EXPECT_FALSE(window::ScreenBlinks(m()));
  m().text[24][79].attribute = 0x87;
  EXPECT_TRUE(window::ScreenBlinks(m()));
  m().blinkEnabled = false;
  EXPECT_FALSE(window::ScreenBlinks(m()));
  m().cursorStartLine = 14;
  EXPECT_TRUE(window::ScreenBlinks(m()));
  m().graphics.active = true;
  EXPECT_FALSE(window::ScreenBlinks(m()));
}

TEST(BlinkPhaseTest, CursorTogglesEachStepTextEverySecond) {
  struct Case {
    int64_t ms;
    bool text, cursor;
  };
  for (const Case& c : {Case{0, true, true}, Case{266, true, true}, Case{267, true, false}, Case{534, false, true},
                        Case{801, false, false}, Case{1068, true, true}}) {
    window::BlinkPhase p = window::PhaseAt(c.ms);
    EXPECT_EQ(p.blinkingTextShown, c.text) << c.ms;
    EXPECT_EQ(p.cursorShown, c.cursor) << c.ms;
  }
}

TEST_F(WindowRenderTest, GraphicsPointerIsAndedAndXoredAtItsHotSpot) {
  pc::GraphicsScreen& g = m().graphics;
  g.active = true;
  g.width = 40;
  g.height = 30;
  g.colours = 16;
  g.pixels.assign(40 * 30, 1);
  for (int i = 0; i < 16; ++i) g.palette[i] = pc::Rgb{static_cast<uint8_t>(i * 16), 0, 0};
  m().pointer.hotSpotX = 1;
  m().pointer.hotSpotY = 1;
  for (int i = 0; i < 32; ++i) m().pointer.graphicsShape[i] = devices::ArrowShape[i];
  m().pointer.visible = true;
  m().pointer.x = 10;
  m().pointer.y = 10;
  window::RenderGraphics(m(), frame);
  ASSERT_EQ(frame.width, 40);
  auto at = [&](int x, int y) { return frame.pixels[static_cast<size_t>(y * 40 + x)] >> 16; };
  EXPECT_EQ(at(10, 10), 0u);        // the tip, row 1 column 1: black
  EXPECT_EQ(at(11, 11), 15u * 16);  // row 2 column 2: white
  EXPECT_EQ(at(9, 9), 1u * 16);     // row 0: screen shows through
  EXPECT_EQ(at(30, 20), 1u * 16);   // away from the pointer
}

}  // namespace

namespace {

TEST(WindowScaleTest, LargestWholeMultipleOfTheTextFrameThatFits) {
  struct Case {
    int width, height, scale;
  } cases[] = {
      {1366, 768, 1},   // 800 pixels high would not fit
      {1280, 800, 2},   // exactly twice
      {1279, 800, 1},   // a pixel too narrow for twice
      {1920, 1080, 2},  // 3 x 400 is 1200
      {3840, 2160, 5},  // 6 x 640 would fit, 6 x 400 not
      {600, 300, 1},    // smaller than the frame: still the frame
      {0, 0, 1},        // unknown
      {-5, 2000, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window::WindowScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
  }
}

}  // namespace

namespace {

// A blink changes the cursor's cell alone, so that only it is presented.
TEST_F(WindowRenderTest, BlinkChangesOnlyTheCursorCell) {
  m().cursorColumn = 12;
  m().cursorRow = 7;
  m().cursorStartLine = 14;
  m().cursorEndLine = 15;
  Frame shown, hidden;
  RenderText(m(), window::BlinkPhase{true, true}, shown);
  RenderText(m(), window::BlinkPhase{true, false}, hidden);
  const window::Rect changed = window::ChangedRect(hidden, shown);
  EXPECT_EQ(changed.x, 12 * 8);
  EXPECT_EQ(changed.y, 7 * 16 + 14);
  EXPECT_EQ(changed.w, 8);
  EXPECT_EQ(changed.h, 2);
  EXPECT_EQ(window::ChangedRect(shown, shown).w, 0);
}

// Whatever size the window system reports, the picture is letterboxed at
// its aspect and never larger than 8192 either way.
TEST(LetterboxTest, BoundedAtTheAspectForAnyWindowSize) {
  for (const int64_t width : {0LL, 1LL, 640LL, 1920LL, 100000LL, 1LL << 40}) {
    for (const int64_t height : {0LL, 1LL, 400LL, 1080LL, 100000LL, 1LL << 40}) {
      const window::Rect r = window::Letterbox(width, height, 4, 3);
      EXPECT_GE(r.w, 1);
      EXPECT_GE(r.h, 1);
      EXPECT_LE(r.w, window::kLargestTarget);
      EXPECT_LE(r.h, window::kLargestTarget);
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      if (r.w > 8 && r.h > 6) {
        EXPECT_LE(std::abs(int64_t{r.w} * 3 - int64_t{r.h} * 4), 4) << width << "x" << height;
      }
    }
  }
  const window::Rect hd = window::Letterbox(1920, 1080, 4, 3);
  EXPECT_EQ(hd.x, 240);
  EXPECT_EQ(hd.w, 1440);
  EXPECT_EQ(hd.h, 1080);
}

}  // namespace

