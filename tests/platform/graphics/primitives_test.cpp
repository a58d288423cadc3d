// Pixels, lines, rectangles, circles and colours in each of the four modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/graphics/graph.h"
#include "platform/graphics/palette.h"
#include "platform/pc/virtual_pc.h"
#include "tests/platform/graphics/fake_front_end.h"

namespace graphtest {
namespace {

class PrimitivesTest : public ModeTest {
 protected:
  int MaxX() const { return GetParam().width - 1; }
  int MaxY() const { return GetParam().height - 1; }
  uint8_t White() const { return GetParam().colours == 2 ? 1 : 15; }
};

TEST_P(PrimitivesTest, PutPixelDrawsOnlyOnTheScreen) {
  graphics::PutPixel(0, 0, 15);
  graphics::PutPixel(MaxX(), MaxY(), 15);
  graphics::PutPixel(-1, 5, 15);
  graphics::PutPixel(5, -1, 15);
  graphics::PutPixel(MaxX() + 1, 5, 15);
  graphics::PutPixel(5, MaxY() + 1, 15);
  EXPECT_EQ(PixelAt(0, 0), White());
  EXPECT_EQ(PixelAt(MaxX(), MaxY()), White());
  EXPECT_EQ(LitPixelCount(), 2);
}

TEST_P(PrimitivesTest, ColoursMapToThePaletteOfTheMode) {
  graphics::PutPixel(10, 10, 5);
  graphics::PutPixel(11, 10, 0);
  EXPECT_EQ(PixelAt(10, 10), GetParam().colours == 2 ? 1 : 5);
  EXPECT_EQ(PixelAt(11, 10), 0);
  graphics::SetColor(12);
  graphics::Line(20, 20, 20, 20);
  EXPECT_EQ(PixelAt(20, 20), GetParam().colours == 2 ? 1 : 12);
}

TEST_P(PrimitivesTest, LinesHitBothEndsWithOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (Case c : {Case{10, 10, 110, 10}, Case{10, 10, 10, 150}, Case{100, 150, 10, 20}, Case{5, 5, 45, 25},
                 Case{60, 10, 30, 90}}) {
    graphics::ClearDevice();
    graphics::Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelAt(c.x1, c.y1), White());
    EXPECT_EQ(PixelAt(c.x2, c.y2), White());
    EXPECT_EQ(LitPixelCount(), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
    const Box box = LitBox();
    EXPECT_EQ(box.left, std::min(c.x1, c.x2));
    EXPECT_EQ(box.right, std::max(c.x1, c.x2));
    EXPECT_EQ(box.top, std::min(c.y1, c.y2));
    EXPECT_EQ(box.bottom, std::max(c.y1, c.y2));
  }
}

TEST_P(PrimitivesTest, DottedLinesFollowThePatternAlongTheMajorAxis) {
  graphics::SetLineStyle(graphics::kDottedLn, 0, 1);
  graphics::Line(10, 30, 41, 30);   // horizontal, 32 pixels
  graphics::Line(50, 100, 50, 69);  // vertical, drawn upwards
  graphics::Line(60, 10, 91, 20);   // mostly across
  for (int i = 0; i < 32; ++i) {
    const bool on = (0xCCCC & (0x8000 >> (i % 16))) != 0;  // two on, two off
    EXPECT_EQ(PixelAt(10 + i, 30) != 0, on) << i;
    EXPECT_EQ(PixelAt(50, 100 - i) != 0, on) << i;
    int lit = 0;
    for (int y = 10; y <= 20; ++y) lit += PixelAt(60 + i, y) != 0;
    EXPECT_EQ(lit, on ? 1 : 0) << i;
  }
  graphics::SetLineStyle(graphics::kSolidLn, 0, 1);
  graphics::ClearDevice();
  graphics::Line(10, 30, 41, 30);
  EXPECT_EQ(LitPixelCount(), 32);
}

TEST_P(PrimitivesTest, MoveToAndLineToDrawFromTheCurrentPoint) {
  graphics::MoveTo(20, 20);
  graphics::LineTo(60, 20);
  graphics::LineTo(60, 50);
  EXPECT_EQ(PixelAt(20, 20), White());
  EXPECT_EQ(PixelAt(60, 20), White());
  EXPECT_EQ(PixelAt(60, 50), White());
  EXPECT_EQ(LitPixelCount(), 41 + 30);
}

TEST_P(PrimitivesTest, RectangleDrawsItsFourSides) {
  graphics::Rectangle(30, 20, 90, 60);
  for (auto [x, y] : {std::pair{30, 20}, {90, 20}, {30, 60}, {90, 60}, {60, 20}, {60, 60}, {30, 40}, {90, 40}})
    EXPECT_EQ(PixelAt(x, y), White()) << x << "," << y;
  EXPECT_EQ(PixelAt(60, 40), 0);
  EXPECT_EQ(PixelAt(29, 20), 0);
  EXPECT_EQ(PixelAt(91, 60), 0);
  EXPECT_EQ(LitPixelCount(), 2 * 61 + 2 * 39);
}

TEST_P(PrimitivesTest, EverythingClipsAtTheEdges) {
  graphics::Rectangle(-10, -10, MaxX(), MaxY());
  EXPECT_EQ(LitPixelCount(), GetParam().width + GetParam().height - 1);
  graphics::ClearDevice();
  graphics::Line(-1000000, 5, 1000000, 5);
  graphics::Line(7, -2000000000, 7, 2000000000);
  EXPECT_EQ(LitPixelCount(), GetParam().width + GetParam().height - 1);
  graphics::ClearDevice();
  graphics::Circle(0, 0, 40);
  graphics::Circle(MaxX(), MaxY(), 40);
  graphics::Circle(-500, -500, 40);
  const Box box = LitBox();
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, MaxX());
  EXPECT_EQ(box.bottom, MaxY());
  graphics::SetTextStyle(graphics::kTriplexFont, graphics::kHorizDir, 10);
  graphics::OutTextXY(-30, -30, "WM");
  graphics::OutTextXY(MaxX() - 20, MaxY() - 20, "WM");
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 3);
  graphics::OutTextXY(-10, MaxY() - 5, "\xDB\xDB");
  EXPECT_EQ(pc::Machine().graphics.pixels.size(), size_t(GetParam().width) * GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(AllAdapters, PrimitivesTest, testing::ValuesIn(AllModes()), ModeName);

// The vertical half-axis of a circle of radius 50 on each adapter:
// round(50 * 4/3 * height / width).
struct CircleCase {
  Mode mode;
  int verticalRadius;
};

class CircleTest : public KernelTest, public testing::WithParamInterface<CircleCase> {};

TEST_P(CircleTest, IsCorrectedForThePixelAspect) {
  Enter(GetParam().mode);
  const int cx = 300, cy = 100, r = 50, ry = GetParam().verticalRadius;
  graphics::Circle(cx, cy, r);
  for (auto [x, y] : {std::pair{cx - r, cy}, {cx + r, cy}, {cx, cy - ry}, {cx, cy + ry}})
    EXPECT_NE(PixelAt(x, y), 0) << x << "," << y;
  const Box box = LitBox();
  EXPECT_EQ(box.left, cx - r);
  EXPECT_EQ(box.right, cx + r);
  EXPECT_EQ(box.top, cy - ry);
  EXPECT_EQ(box.bottom, cy + ry);
  EXPECT_EQ(PixelAt(cx, cy), 0);
  // Every pixel lies on the ellipse, within about a pixel.
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (PixelAt(x, y) != 0) {
        const double dx = double(x - cx) / r, dy = double(y - cy) / ry;
        ASSERT_NEAR(std::sqrt(dx * dx + dy * dy), 1.0, 1.5 / ry) << x << "," << y;
      }
  // And the outline has no gaps: every column across has a pixel above and below the centre.
  for (int x = cx - r; x <= cx + r; ++x) {
    int above = 0, below = 0;
    for (int y = box.top; y <= cy; ++y) above += PixelAt(x, y) != 0;
    for (int y = cy; y <= box.bottom; ++y) below += PixelAt(x, y) != 0;
    EXPECT_GT(above, 0) << x;
    EXPECT_GT(below, 0) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(AllAdapters, CircleTest,
                         testing::Values(CircleCase{AllModes()[0], 21}, CircleCase{AllModes()[1], 36},
                                         CircleCase{AllModes()[2], 50}, CircleCase{AllModes()[3], 32}),
                         [](const auto& info) { return std::string(info.param.mode.name); });

TEST_F(KernelTest, SmallCirclesDegenerateGracefully) {
  Enter(AllModes()[0]);  // CGA: a radius of 1 is 0.42 pixels high
  graphics::Circle(100, 100, 1);
  EXPECT_EQ(LitPixelCount(), 3);
  graphics::ClearDevice();
  graphics::Circle(100, 100, 0);
  EXPECT_EQ(LitPixelCount(), 1);
  EXPECT_EQ(PixelAt(100, 100), 1);
}

TEST_F(KernelTest, BackgroundColourIsPaletteEntryZeroInSixteenColourModes) {
  Enter(AllModes()[2]);
  graphics::SetColor(14);
  graphics::Line(0, 0, 9, 0);
  graphics::SetBkColor(1);
  graphics::ClearDevice();
  EXPECT_EQ(LitPixelCount(), 0);
  const pc::Rgb background = pc::Machine().graphics.palette[0];
  EXPECT_EQ(background.b, graphics::kStandardPalette[1].b);
  EXPECT_EQ(background.r, graphics::kStandardPalette[1].r);
  graphics::Line(0, 0, 9, 0);
  EXPECT_EQ(PixelAt(0, 0), 14);
  graphics::SetBkColor(0);
  EXPECT_EQ(pc::Machine().graphics.palette[0].b, 0);
}

TEST_F(KernelTest, TwoColourModesKeepABlackBackground) {
  Enter(AllModes()[3]);
  graphics::SetBkColor(4);
  const pc::Rgb background = pc::Machine().graphics.palette[0];
  EXPECT_EQ(background.r + background.g + background.b, 0);
}

}  // namespace
}  // namespace graphtest
