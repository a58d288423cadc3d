// Text extents against the pixels drawn, sizes and the user character size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/graph.h"
#include "platform/graphics/text_mode_font.h"
#include "platform/pc/virtual_pc.h"
#include "tests/platform/graphics/fake_front_end.h"

namespace graphtest {
namespace {

constexpr const char* kLettersAndDigits = "HELLO World 0123456789";

class TextTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    Enter(AllModes()[2]);
  }
  // Draws the text at (x, y) on a cleared screen and returns the lit box.
  Box Draw(int x, int y, const std::string& text) {
    graphics::ClearDevice();
    graphics::OutTextXY(x, y, text);
    return LitBox();
  }
};

TEST_F(TextTest, BitmapFontDrawsEachFontPixelAsAnNByNBlock) {
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
  EXPECT_EQ(graphics::TextWidth("ABC"), 24);
  EXPECT_EQ(graphics::TextHeight("ABC"), 8);
  Draw(0, 0, "Ag\xF8");
  std::vector<uint8_t> small(24 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x) small[y * 24 + x] = PixelAt(x, y);
  for (int n : {2, 3, 10}) {
    graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, n);
    EXPECT_EQ(graphics::TextWidth("Ag\xF8"), 24 * n);
    EXPECT_EQ(graphics::TextHeight("Ag\xF8"), 8 * n);
    const Box box = Draw(5, 7, "Ag\xF8");
    EXPECT_GE(box.left, 5);
    EXPECT_GE(box.top, 7);
    EXPECT_LT(box.right, 5 + 24 * n);
    EXPECT_LT(box.bottom, 7 + 8 * n);
    for (int y = 0; y < 8 * n; ++y)
      for (int x = 0; x < 24 * n; ++x)
        ASSERT_EQ(PixelAt(5 + x, 7 + y), small[(y / n) * 24 + x / n]) << n << ": " << x << "," << y;
  }
}

TEST_F(TextTest, BitmapFontIsInCodePage437Order) {
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
  Draw(0, 0, "\xDB\xDC\xDF ");  // full block, lower half, upper half, blank
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_NE(PixelAt(x, y), 0);
      EXPECT_EQ(PixelAt(8 + x, y) != 0, y >= 4);
      EXPECT_EQ(PixelAt(16 + x, y) != 0, y < 4);
      EXPECT_EQ(PixelAt(24 + x, y), 0);
    }
}

struct StrokedCase {
  int font;
  int size;
  int height;  // round(natural * size / 4): 25 for triplex, 7 for small at size 4
};

class StrokedTextTest : public TextTest, public testing::WithParamInterface<StrokedCase> {};

TEST_P(StrokedTextTest, DrawsWithinTheExtentsItReports) {
  const StrokedCase& c = GetParam();
  graphics::SetTextStyle(c.font, graphics::kHorizDir, c.size);
  const char* text = c.size <= 4 ? kLettersAndDigits : "HEL09";
  const int width = graphics::TextWidth(text);
  EXPECT_EQ(graphics::TextHeight("H"), c.height);
  const Box box = Draw(40, 30, text);
  EXPECT_GE(box.left, 40);
  EXPECT_LT(box.right, 40 + width);
  EXPECT_GT(box.right, 40 + width * 9 / 10) << "the width is not much larger than the text";
  EXPECT_EQ(box.top, 30) << "capitals start at y";
  EXPECT_EQ(box.bottom, 30 + c.height - 1) << "and end on the base line";
}

TEST_P(StrokedTextTest, WidthScalesWithTheSize) {
  const StrokedCase& c = GetParam();
  graphics::SetTextStyle(c.font, graphics::kHorizDir, 4);
  const double natural = graphics::TextWidth(kLettersAndDigits);
  graphics::SetTextStyle(c.font, graphics::kHorizDir, c.size);
  EXPECT_NEAR(graphics::TextWidth(kLettersAndDigits), natural * c.size / 4, 1.0 + c.size / 4.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StrokedTextTest,
                         testing::Values(StrokedCase{graphics::kTriplexFont, 1, 6}, StrokedCase{graphics::kTriplexFont, 4, 25},
                                         StrokedCase{graphics::kTriplexFont, 7, 44},
                                         StrokedCase{graphics::kTriplexFont, 10, 63},
                                         StrokedCase{graphics::kSmallFont, 1, 2}, StrokedCase{graphics::kSmallFont, 3, 5},
                                         StrokedCase{graphics::kSmallFont, 4, 7}, StrokedCase{graphics::kSmallFont, 5, 9},
                                         StrokedCase{graphics::kSmallFont, 10, 18}),
                         [](const auto& info) {
                           return std::string(info.param.font == graphics::kTriplexFont ? "Triplex" : "Small") +
                                  std::to_string(info.param.size);
                         });

TEST_F(TextTest, EveryPrintableCharacterStaysWithinItsOwnWidth) {
  for (int font : {graphics::kTriplexFont, graphics::kSmallFont})
    for (int size : {1, 4}) {
      graphics::SetTextStyle(font, graphics::kHorizDir, size);
      for (int c = 0x21; c < 0x7F; ++c) {
        const std::string text(1, static_cast<char>(c));
        const int width = graphics::TextWidth(text);
        const Box box = Draw(100, 100, text);
        EXPECT_GT(width, 0) << font << " " << char(c);
        EXPECT_GE(box.left, 100) << font << " " << char(c);
        EXPECT_LT(box.right, 100 + width) << font << "/" << size << " " << char(c);
        EXPECT_LE(box.right, box.left + width) << font << "/" << size << " " << char(c);
      }
    }
}

TEST_F(TextTest, UserCharSizeScalesTheNaturalSize) {
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
  const double naturalWidth = graphics::TextWidth(kLettersAndDigits);
  struct Case {
    int multX, divX, multY, divY, height;
  };
  for (Case c : {Case{2, 3, 1, 1, 7}, Case{2, 3, 2, 3, 5}, Case{1, 1, 1, 1, 7}, Case{3, 1, 2, 1, 14}}) {
    graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
    graphics::SetUserCharSize(c.multX, c.divX, c.multY, c.divY);
    const int width = graphics::TextWidth(kLettersAndDigits);
    EXPECT_NEAR(width, naturalWidth * c.multX / c.divX, 1.0 + double(c.multX) / c.divX) << c.multX << "/" << c.divX;
    EXPECT_EQ(graphics::TextHeight("H"), c.height);
    const Box box = Draw(10, 50, kLettersAndDigits);
    EXPECT_GE(box.left, 10);
    EXPECT_LT(box.right, 10 + width);
    EXPECT_EQ(box.top, 50);
    EXPECT_EQ(box.bottom, 50 + c.height - 1);
  }
  // A new size through SetTextStyle leaves the user size.
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 8);
  EXPECT_EQ(graphics::TextHeight("H"), 14);
}

// The map keeps its names apart by these boxes: every one must be the box
// of the pixels drawn, not a cell's, so that brackets, descenders and the
// pen's fractions all count.
TEST_F(TextTest, TheInkBoxIsTheBoxOfThePixelsDrawn) {
  struct Case {
    int font, size;
    int multX, divX, multY, divY;  // used when size is 0
  };
  const Case styles[] = {
      {graphics::kDefaultFont, 1, 0, 0, 0, 0}, {graphics::kDefaultFont, 3, 0, 0, 0, 0},
      {graphics::kSmallFont, 4, 0, 0, 0, 0},   {graphics::kSmallFont, 0, 2, 3, 2, 3},
      {graphics::kSmallFont, 0, 2, 3, 1, 1},   {graphics::kTriplexFont, 4, 0, 0, 0, 0},
      {graphics::kTriplexFont, 1, 0, 0, 0, 0},
  };
  std::vector<std::string> texts = {"MASSA (MARATEA)", "SANT'ANGELO", "ACILIA-CASTEL FUSANO", "gjpqy,;",
                                    "12\xF8" "05'", "  LEADING BLANKS", "I", "CASTEL DI SANGRO                   "};
  // Every glyph, with pens between whole pixels before and after it.
  for (int c = 0x21; c <= 0x7E; ++c) texts.push_back(std::string("M") + char(c) + "W" + char(c) + ".");
  texts.push_back("A\xF8" "B");
  for (const Case& c : styles) {
    graphics::SetTextStyle(c.font, graphics::kHorizDir, c.size);
    if (c.size == 0) graphics::SetUserCharSize(c.multX, c.divX, c.multY, c.divY);
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::to_string(c.font) + "/" + std::to_string(c.size) + " " + text);
      const graphics::InkBox ink = graphics::TextInkBox(text);
      // Pens that start between whole pixels too: a word after a blank.
      const Box drawn = Draw(37, 61, text);
      ASSERT_FALSE(ink.empty);
      EXPECT_EQ(37 + ink.left, drawn.left);
      EXPECT_EQ(61 + ink.top, drawn.top);
      EXPECT_EQ(37 + ink.right, drawn.right);
      EXPECT_EQ(61 + ink.bottom, drawn.bottom);
    }
    EXPECT_TRUE(graphics::TextInkBox("   ").empty);
    EXPECT_TRUE(graphics::TextInkBox("").empty);
  }
}

TEST_F(TextTest, DescendersReachBelowTheBaseLineOnly) {
  graphics::SetTextStyle(graphics::kTriplexFont, graphics::kHorizDir, 4);
  const Box box = Draw(10, 100, "gjpqy");
  EXPECT_GT(box.bottom, 100 + 24);
  EXPECT_LT(box.bottom, 100 + 25 + 10);
  EXPECT_GE(box.top, 100);
}

TEST_F(TextTest, DegreeSignSitsAtTheTopOfTheCapitals) {
  for (int font : {graphics::kTriplexFont, graphics::kSmallFont}) {
    graphics::SetTextStyle(font, graphics::kHorizDir, 4);
    const int height = graphics::TextHeight("H");
    const Box box = Draw(10, 100, "\xF8");
    EXPECT_EQ(box.top, 100) << font;
    EXPECT_LT(box.bottom, 100 + height / 2) << font;
    EXPECT_GT(box.right, box.left) << font;
    EXPECT_NEAR(graphics::TextWidth("12\xF8" "05'"),
                graphics::TextWidth("12") + graphics::TextWidth("\xF8") + graphics::TextWidth("05'"), 2)
        << "the sign advances like any other character";
  }
}

// The map's coordinate labels: the small font at size 4, two thirds across.
void LabelStyle() {
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
  graphics::SetUserCharSize(2, 3, 1, 1);
}

TEST_F(TextTest, LatitudeLabelsStackedEightPixelsApartKeepABlankRowBetweenThem) {
  LabelStyle();
  EXPECT_LT(graphics::TextHeight("H"), 8);
  graphics::ClearDevice();
  graphics::OutTextXY(100, 50, "41\xF8");
  graphics::OutTextXY(100, 58, "53'");
  graphics::OutTextXY(100, 66, "08''");
  for (int blankRow : {57, 65}) {
    for (int x = 90; x < 140; ++x) EXPECT_EQ(PixelAt(x, blankRow), 0) << x << "," << blankRow;
  }
  for (int lineTop : {50, 58, 66}) {
    int lit = 0;
    for (int x = 90; x < 140; ++x) lit += PixelAt(x, lineTop) != 0;
    EXPECT_GT(lit, 0) << "each line starts on its own row " << lineTop;
  }
}

// The pixels the degree sign adds after the text before it.
Box RingAfter(const std::string& before) {
  graphics::ClearDevice();
  graphics::OutTextXY(20, 40, before);
  const std::vector<uint8_t> plain = pc::Machine().graphics.pixels;
  graphics::OutTextXY(20, 40, before + "\xF8");
  Box ring{1000, 1000, -1, -1};
  const pc::GraphicsScreen& s = pc::Machine().graphics;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.pixels[y * s.width + x] != plain[y * s.width + x]) {
        ring.left = std::min(ring.left, x);
        ring.right = std::max(ring.right, x);
        ring.top = std::min(ring.top, y);
        ring.bottom = std::max(ring.bottom, y);
      }
  return ring;
}

TEST_F(TextTest, DegreeSignStaysAnOpenRingAtTwoThirdsOfTheWidth) {
  LabelStyle();
  // Wherever the pen's fraction puts it, the sign is at least three pixels
  // across with an unlit middle: not a tick like the apostrophe.
  for (const char* before : {"", "1", "12", "41", "44", "09", "17"}) {
    const Box ring = RingAfter(before);
    ASSERT_LE(ring.left, ring.right) << before;
    EXPECT_GE(ring.right - ring.left + 1, 3) << before;
    EXPECT_GE(ring.bottom - ring.top + 1, 3) << before;
    EXPECT_EQ(PixelAt((ring.left + ring.right) / 2, (ring.top + ring.bottom) / 2), 0) << before;
    // A column of its own: nothing of the digit before it in its first column.
    if (*before != '\0') {
      graphics::ClearDevice();
      graphics::OutTextXY(20, 40, before);
      for (int y = ring.top; y <= ring.bottom; ++y) EXPECT_EQ(PixelAt(ring.left, y), 0) << before;
    }
  }
  graphics::ClearDevice();
  graphics::OutTextXY(20, 40, "'");
  const Box tick = LitBox();
  EXPECT_LT(tick.right - tick.left + 1, 3) << "the apostrophe is narrower";
}

TEST_F(TextTest, AccentedLettersFallBackToTheirBaseLetter) {
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
  Draw(10, 10, "a");
  const std::vector<uint8_t> plain = pc::Machine().graphics.pixels;
  Draw(10, 10, "\x85");  // a grave
  EXPECT_EQ(pc::Machine().graphics.pixels, plain);
  EXPECT_GT(LitPixelCount(), 0);
}

TEST_F(TextTest, TheMapsHelpLineFitsTheScreenInTheSmallFontAtSize5) {
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 5);
  for (const char* line : {"Z:Zoom+    X:Zoom-    L:Locator  +:PopMin+  -:PopMin-  P:punti    Esc:fine",
                           "Z:Zoom+  X:Zoom-  L:Loc.oui/non  +:PopMin+  -:PopMin-  P:points oui/non  Esc:fin",
                           "Z:Zoom+  X:Zoom-  L:Loc.on/off  +:MinPop+  -:MinPop-  D:Dots on/off  Esc:exit"})
    EXPECT_LT(graphics::TextWidth(line), 640) << line;
}

TEST_F(TextTest, TextModeGlyphsAreInCodePage437Order) {
  for (int row = 0; row < graphics::kTextModeGlyphHeight; ++row) {
    EXPECT_EQ(graphics::TextModeGlyph(0xDB)[row], 0xFF);
    EXPECT_EQ(graphics::TextModeGlyph(0xDE)[row], 0x0F) << "right half";
    EXPECT_EQ(graphics::TextModeGlyph(' ')[row], 0x00);
    EXPECT_EQ(graphics::TextModeGlyph(0xDD)[row], 0xF0) << "left half";
  }
  EXPECT_EQ(graphics::TextModeGlyph(0xDC)[0], 0x00) << "lower half";
  EXPECT_EQ(graphics::TextModeGlyph(0xDC)[15], 0xFF) << "lower half";
}

}  // namespace
}  // namespace graphtest
