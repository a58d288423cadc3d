// Pictures of the text screen and of the framebuffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/frontends/snapshot/png_snapshot.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/text_mode_font.h"
#include "platform/pc/virtual_pc.h"
#include "tests/platform/graphics/fake_front_end.h"

namespace graphtest {
namespace {

bool Same(pc::Rgb a, pc::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

pc::Rgb At(const snapshot::Image& image, int x, int y) { return image.pixels.at(size_t(y) * image.width + x); }

class SnapshotTest : public KernelTest {};

TEST_F(SnapshotTest, TextScreenIsDrawnWithTheTextModeFontAndPalette) {
  pc::VirtualPc& m = pc::Machine();
  m.text[2][3] = {'A', 0x1E};   // yellow on blue
  m.text[2][4] = {'B', 0x9E};   // blinking: shown as if on
  m.cursorStartLine = 0x20;     // hidden
  const snapshot::Image image = snapshot::RenderScreen();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (int column : {3, 4}) {
    const uint8_t* glyph = graphics::TextModeGlyph(m.text[2][column].character);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool on = glyph[y] & (0x80 >> x);
        ASSERT_TRUE(Same(At(image, column * 8 + x, 32 + y), graphics::kStandardPalette[on ? 14 : 1]))
            << column << ": " << x << "," << y;
      }
  }
  EXPECT_TRUE(Same(At(image, 0, 0), graphics::kStandardPalette[0]));
  m.blinkEnabled = false;  // bit 7 now selects the bright background
  EXPECT_TRUE(Same(At(snapshot::RenderScreen(), 4 * 8, 32), graphics::kStandardPalette[9]));
}

TEST_F(SnapshotTest, CursorIsDrawnWithItsScanLines) {
  pc::VirtualPc& m = pc::Machine();
  m.text[5][10] = {' ', 0x0C};
  m.cursorColumn = 10;
  m.cursorRow = 5;
  m.cursorStartLine = 13;
  m.cursorEndLine = 15;
  const snapshot::Image image = snapshot::RenderScreen();
  for (int y = 0; y < 16; ++y)
    EXPECT_TRUE(Same(At(image, 84, 80 + y), graphics::kStandardPalette[y >= 13 ? 12 : 0])) << y;
}

TEST_F(SnapshotTest, TextPointerInvertsTheCellUnderIt) {
  pc::VirtualPc& m = pc::Machine();
  m.text[1][1] = {' ', 0x07};
  m.pointer.visible = true;
  m.pointer.x = 8;
  m.pointer.y = 8;
  const snapshot::Image image = snapshot::RenderScreen();
  EXPECT_TRUE(Same(At(image, 12, 20), graphics::kStandardPalette[7])) << "background 7 under the pointer";
  EXPECT_TRUE(Same(At(image, 20, 20), graphics::kStandardPalette[0]));
}

TEST_F(SnapshotTest, GraphicsAreDrawnAtTheirOwnSizeWithThePalette) {
  Enter(AllModes()[1]);
  graphics::SetBkColor(1);
  graphics::PutPixel(100, 200, 4);
  pc::VirtualPc& m = pc::Machine();
  snapshot::Image image = snapshot::RenderScreen();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  EXPECT_TRUE(Same(At(image, 100, 200), graphics::kStandardPalette[4]));
  EXPECT_TRUE(Same(At(image, 0, 0), graphics::kStandardPalette[1]));
  // An arrow-like pointer: the screen mask keeps everything but the first
  // column of each row, the cursor mask sets it white.
  m.pointer.visible = true;
  m.pointer.x = 50;
  m.pointer.y = 60;
  m.pointer.hotSpotX = 1;
  m.pointer.hotSpotY = 1;
  for (int row = 0; row < 16; ++row) {
    m.pointer.graphicsShape[row] = 0x7FFF;
    m.pointer.graphicsShape[16 + row] = 0x8000;
  }
  image = snapshot::RenderScreen();
  EXPECT_TRUE(Same(At(image, 49, 59), graphics::kStandardPalette[15]));
  EXPECT_TRUE(Same(At(image, 49, 74), graphics::kStandardPalette[15]));
  EXPECT_TRUE(Same(At(image, 49, 75), graphics::kStandardPalette[1]));
  EXPECT_TRUE(Same(At(image, 50, 60), graphics::kStandardPalette[1]));
  EXPECT_EQ(PixelAt(49, 59), 0) << "the framebuffer itself is not changed";
}

TEST_F(SnapshotTest, WritesAPngFile) {
  Enter(AllModes()[3]);
  graphics::Circle(360, 174, 100);
  const auto path = std::filesystem::temp_directory_path() / "bruvex-graphics-snapshot-test.png";
  std::string reason;
  ASSERT_TRUE(snapshot::WritePngSnapshot(path.string(), {}, reason)) << reason;
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::filesystem::remove(path);
  ASSERT_GT(bytes.size(), 33u);
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
  auto word = [&](size_t at) { return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]; };
  EXPECT_EQ(word(16), 720);
  EXPECT_EQ(word(20), 348);
  EXPECT_FALSE(snapshot::WritePngSnapshot("/nonexistent-directory/x.png", {}, reason));
  EXPECT_EQ(reason, "no folder /nonexistent-directory");
}

// Each adapter's picture at 4:3: the width kept, rows repeated to three
// quarters of it, each row taken from the source row under its middle.
struct AspectCase {
  int width, height, expectedHeight;
};

TEST(TrueAspect, EveryAdapterBecomesFourByThree) {
  for (const AspectCase c : {AspectCase{640, 200, 480}, AspectCase{640, 350, 480}, AspectCase{720, 348, 540},
                             AspectCase{640, 480, 480}, AspectCase{640, 400, 480}}) {
    snapshot::Image image{c.width, c.height, {}};
    image.pixels.resize(size_t(c.width) * c.height);
    // Each source row its own colour: row number in red and green.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        image.pixels[size_t(y) * c.width + x] = {uint8_t(y & 0xFF), uint8_t(y >> 8), uint8_t(x & 1)};
    const snapshot::Image out = snapshot::AtTrueAspect(image);
    ASSERT_EQ(out.width, c.width);
    ASSERT_EQ(out.height, c.expectedHeight);
    int previous = -1;
    for (int y = 0; y < out.height; ++y) {
      const pc::Rgb first = At(out, 0, y);
      const int from = first.r | first.g << 8;
      EXPECT_EQ(from, (2 * y + 1) * c.height / (2 * out.height)) << c.width << "x" << c.height << " row " << y;
      EXPECT_GE(from, previous);
      previous = from;
      EXPECT_EQ(At(out, 1, y).b, 1) << "columns kept";
    }
    EXPECT_EQ(previous, c.height - 1) << "the last row is shown";
  }
}

}  // namespace
}  // namespace graphtest
