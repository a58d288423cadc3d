#include "platform/frontends/terminal/sixel_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <random>

#include "tests/platform/frontends/terminal/sixel_reader.h"

namespace {

using terminal::CellGeometry;
using terminal::ImagePlacement;

struct PlacementCase {
  const char* name;
  int columns, rows;
  CellGeometry cell;
  int maxWidth, maxHeight;
  ImagePlacement expected;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, LargestFourByThreeImageCentredOnWholeCells) {
  const PlacementCase& c = GetParam();
  const ImagePlacement got = terminal::PlaceImage(c.columns, c.rows, c.cell, c.maxWidth, c.maxHeight);
  EXPECT_EQ(got.column, c.expected.column) << c.name;
  EXPECT_EQ(got.row, c.expected.row) << c.name;
  EXPECT_EQ(got.left, c.expected.left) << c.name;
  EXPECT_EQ(got.top, c.expected.top) << c.name;
  EXPECT_EQ(got.width, c.expected.width) << c.name;
  EXPECT_EQ(got.height, c.expected.height) << c.name;
  // Never into the last row, never past the right edge.
  EXPECT_LE(got.top + got.height, (c.rows - 1) * c.cell.height) << c.name;
  EXPECT_LE(got.left + got.width, c.columns * c.cell.width) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Placement,
    testing::Values(
        // xterm as a VT340, 100 x 40 of 6 x 13: width-bound, 57 pixels to spare in height.
        PlacementCase{"wide", 100, 40, {6, 13}, 0, 0, {0, 2, 0, 26, 600, 450}},
        // 80 x 25 of 10 x 20: height-bound, 160 pixels to spare in width.
        PlacementCase{"tall", 80, 25, {10, 20}, 0, 0, {8, 0, 80, 0, 640, 480}},
        // The terminal's own limit on images wins over its size.
        PlacementCase{"limited", 200, 60, {10, 20}, 800, 480, {68, 17, 680, 340, 640, 480}},
        PlacementCase{"limit in width only", 200, 60, {10, 20}, 400, 0, {80, 22, 800, 440, 400, 300}},
        PlacementCase{"exact fit", 64, 25, {10, 20}, 0, 0, {0, 0, 0, 0, 640, 480}}),
    [](const testing::TestParamInfo<PlacementCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

// Whatever a terminal says of its cells, its window and its largest image
// (the sizes of hostile or broken replies among them), the image stays
// within kLargestImageSide, 4:3, inside the text area where that is
// possible, and its corner a cell the cursor can reach. Run under UBSan,
// no arithmetic overflows on the way.
TEST(Placement, BoundedOverCellWindowAndReplySizes) {
  const int cells[] = {0, 1, 6, 10, 20, 256, 1000, 3000, 100000, 9999999, INT32_MAX};
  const std::pair<int, int> windows[] = {{0, 0}, {1, 1}, {80, 25}, {100, 40}, {10000, 10000}, {65535, 65535}};
  const int replies[] = {0, 1, 600, 8192, 100000, 9999999, INT32_MAX};
  int placements = 0;
  for (const int cellWidth : cells) {
    for (const int cellHeight : cells) {
      for (const auto& [columns, rows] : windows) {
        for (const int reply : replies) {
          const ImagePlacement got = terminal::PlaceImage(columns, rows, {cellWidth, cellHeight}, reply, reply);
          ++placements;
          SCOPED_TRACE(testing::Message() << cellWidth << "x" << cellHeight << " cells, " << columns << "x" << rows
                                          << ", reply " << reply);
          ASSERT_GE(got.width, 1);
          ASSERT_GE(got.height, 1);
          ASSERT_LE(got.width, terminal::kLargestImageSide);
          ASSERT_LE(got.height, terminal::kLargestImageSide);
          if (reply > 0) {
            ASSERT_LE(got.width, reply);
            ASSERT_LE(got.height, reply);
          }
          // 4:3 to within a pixel of rounding, unless one side is down to 1.
          if (got.width > 4 && got.height > 3) {
            ASSERT_LE(std::abs(got.width * 3 - got.height * 4), 4);
          }
          ASSERT_GE(got.column, 0);
          ASSERT_GE(got.row, 0);
          ASSERT_LE(got.column, 65535);
          ASSERT_LE(got.row, 65535);
          ASSERT_GE(got.left, 0);
          ASSERT_GE(got.top, 0);
        }
      }
    }
  }
  EXPECT_EQ(placements, 11 * 11 * 6 * 7);
}

// Replies of cells too large to be true are not believed: the kernel's
// window size or the fallback serves; a largest image is cut to the bound.
TEST(TerminalSizes, RepliesOutsideTheBoundsAreNotBelieved) {
  struct Case {
    int replyWidth, replyHeight;
    terminal::CellGeometry expected;
  };
  for (const Case c : {Case{1000, 1000, terminal::kFallbackCell}, Case{3000, 3000, terminal::kFallbackCell},
                       Case{100000, 100000, terminal::kFallbackCell}, Case{9999999, 9999999, terminal::kFallbackCell},
                       Case{0, 20, terminal::kFallbackCell}, Case{9, 18, {9, 18}}, Case{256, 256, {256, 256}},
                       Case{257, 20, terminal::kFallbackCell}}) {
    terminal::TerminalCapabilities caps;
    terminal::TerminalReply reply;
    reply.kind = terminal::TerminalReply::Kind::CellSize;
    reply.width = c.replyWidth;
    reply.height = c.replyHeight;
    terminal::NoteReply(reply, 80, 25, caps);
    const terminal::CellGeometry cell = terminal::CellGeometryOf(caps, 80, 25, 0, 0);
    EXPECT_EQ(cell.width, c.expected.width) << c.replyWidth << "x" << c.replyHeight;
    EXPECT_EQ(cell.height, c.expected.height) << c.replyWidth << "x" << c.replyHeight;
    // The same size as a text area of 80 x 25 cells.
    terminal::TerminalCapabilities area;
    reply.kind = terminal::TerminalReply::Kind::TextAreaSize;
    reply.width = static_cast<int>(std::min<int64_t>(int64_t{c.replyWidth} * 80, 9999999));
    reply.height = static_cast<int>(std::min<int64_t>(int64_t{c.replyHeight} * 25, 9999999));
    terminal::NoteReply(reply, 80, 25, area);
    EXPECT_LE(terminal::CellGeometryOf(area, 80, 25, 0, 0).width, terminal::kLargestCell);
  }
  // From the kernel's window size: 65535 pixels over one column is no cell.
  EXPECT_EQ(terminal::CellGeometryOf({}, 1, 1, 65535, 65535).width, terminal::kFallbackCell.width);
  terminal::TerminalCapabilities caps;
  terminal::TerminalReply geometry;
  geometry.kind = terminal::TerminalReply::Kind::GraphicsGeometry;
  geometry.width = geometry.height = 9999999;
  terminal::NoteReply(geometry, 80, 25, caps);
  EXPECT_EQ(caps.maxImageWidth, terminal::kLargestImageSide);
  EXPECT_EQ(caps.maxImageHeight, terminal::kLargestImageSide);
}

TEST(ScaleFrame, RefusesSizesBeyondTheBound) {
  pc::GraphicsScreen screen;
  screen.width = 640;
  screen.height = 480;
  screen.pixels.assign(640 * 480, 1);
  EXPECT_TRUE(terminal::ScaleFrame(screen, terminal::kLargestImageSide + 1, 10).empty());
  EXPECT_TRUE(terminal::ScaleFrame(screen, 0, 10).empty());
  EXPECT_EQ(terminal::ScaleFrame(screen, 8, 6).size(), 48u);
}

TEST(Placement, KeepsTheAspectOfTheScreenOverManySizes) {
  for (int columns = 20; columns <= 300; columns += 7) {
    for (int rows = 5; rows <= 120; rows += 5) {
      const ImagePlacement got = terminal::PlaceImage(columns, rows, {9, 17}, 0, 0);
      // 4:3 up to the rounding of one pixel.
      EXPECT_LE(std::abs(got.width * 3 - got.height * 4), 4) << columns << "x" << rows;
      EXPECT_TRUE(got.width == columns * 9 || got.height == (rows - 1) * 17) << columns << "x" << rows;
    }
  }
}

pc::GraphicsScreen Screen(int width, int height, std::vector<uint8_t> pixels, uint8_t colours = 16) {
  pc::GraphicsScreen screen;
  screen.active = true;
  screen.width = static_cast<uint16_t>(width);
  screen.height = static_cast<uint16_t>(height);
  screen.colours = colours;
  screen.pixels = std::move(pixels);
  return screen;
}

TEST(ScaleFrame, SameSizeIsACopy) {
  std::vector<uint8_t> pixels(7 * 5);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 16);
  EXPECT_EQ(terminal::ScaleFrame(Screen(7, 5, pixels), 7, 5), pixels);
}

TEST(ScaleFrame, EnlargingRepeatsEachPixel) {
  const auto got = terminal::ScaleFrame(Screen(2, 2, {1, 2, 3, 4}), 4, 4);
  EXPECT_EQ(got, (std::vector<uint8_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
}

struct ReductionCase {
  std::vector<uint8_t> row;
  std::vector<uint8_t> expected;
};

class Reduction : public testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, DrawnPixelsWinOverTheBackground) {
  const ReductionCase& c = GetParam();
  const auto got = terminal::ScaleFrame(Screen(static_cast<int>(c.row.size()), 1, c.row),
                                        static_cast<int>(c.expected.size()), 1);
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, Reduction,
                         testing::Values(ReductionCase{{0, 5, 0, 0}, {5, 0}}, ReductionCase{{0, 0, 0, 7}, {0, 7}},
                                         ReductionCase{{3, 9, 0, 0}, {3, 0}},
                                         ReductionCase{{0, 0, 0, 0, 0, 2}, {0, 0, 2}},
                                         ReductionCase{{0, 0, 0, 0, 0, 0}, {0, 0, 0}}));

TEST(ScaleFrame, OnePixelLinesSurviveTheReductionOfTheScreen) {
  // Every fifth column and row drawn, as grid lines are, in 640 x 480 to 600 x 450.
  std::vector<uint8_t> pixels(640 * 480, 0);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x % 5 == 3 || y % 5 == 1) pixels[static_cast<size_t>(y) * 640 + x] = 15;
    }
  }
  const auto got = terminal::ScaleFrame(Screen(640, 480, pixels), 600, 450);
  int drawnColumns = 0;
  for (int x = 0; x < 600; ++x) {
    bool drawn = true;
    for (int y = 0; y < 450 && drawn; ++y) drawn = got[static_cast<size_t>(y) * 600 + x] != 0;
    drawnColumns += drawn ? 1 : 0;
  }
  EXPECT_EQ(drawnColumns, 128);  // all 640 / 5 vertical lines
}

TEST(FramePoint, PixelsOfTheImageMapToTheFramebuffer) {
  const ImagePlacement image{8, 0, 80, 0, 640, 480};
  struct Case {
    int x, y, expectedX, expectedY;
  };
  const Case cases[] = {{80, 0, 0, 0},      {719, 479, 639, 479}, {400, 240, 320, 240},
                        {79, -5, 0, 0},     {5000, 5000, 639, 479}, {0, 300, 0, 300}};
  for (const Case& c : cases) {
    const terminal::FramePoint got = terminal::FramePointAtPixel(image, c.x, c.y, 640, 480);
    EXPECT_EQ(got.x, c.expectedX) << c.x << "," << c.y;
    EXPECT_EQ(got.y, c.expectedY) << c.x << "," << c.y;
  }
}

TEST(FramePoint, ScaledImageAndCellCentres) {
  const ImagePlacement image{0, 2, 0, 26, 600, 450};
  const terminal::FramePoint middle = terminal::FramePointAtPixel(image, 300, 26 + 225, 640, 480);
  EXPECT_EQ(middle.x, 320);
  EXPECT_EQ(middle.y, 240);
  // Cell 50, 21 of 6 x 13 has its centre at pixel 303, 279.
  const terminal::FramePoint cell = terminal::FramePointAtCell(image, {6, 13}, 50, 21, 640, 480);
  EXPECT_EQ(cell.x, 303 * 640 / 600);
  EXPECT_EQ(cell.y, (279 - 26) * 480 / 450);
  // An EGA screen under the same image.
  const terminal::FramePoint ega = terminal::FramePointAtPixel(image, 599, 26 + 449, 640, 350);
  EXPECT_EQ(ega.x, 638);
  EXPECT_EQ(ega.y, 349);
}

constexpr std::array<pc::Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Compares what a reader sees with the palette colour of every pixel.
void ExpectPictureShows(const std::string& bytes, const std::vector<uint8_t>& indices, int width,
                        int height, const std::array<pc::Rgb, 16>& palette) {
  const sixeltest::Picture picture = sixeltest::ReadSixel(bytes);
  ASSERT_TRUE(picture.valid) << picture.error;
  ASSERT_EQ(picture.width, width);
  ASSERT_EQ(picture.height, height);
  int wrong = 0;
  for (size_t i = 0; i < indices.size() && wrong < 5; ++i) {
    const int reg = picture.registers[i];
    if (reg < 0) {
      ADD_FAILURE() << "pixel " << i % width << "," << i / width << " not drawn";
      ++wrong;
      continue;
    }
    const pc::Rgb want = palette[indices[i]];
    const auto& got = picture.colours[static_cast<size_t>(reg)];
    if (std::abs(got[0] - want.r) > 2 || std::abs(got[1] - want.g) > 2 || std::abs(got[2] - want.b) > 2) {
      ADD_FAILURE() << "pixel " << i % width << "," << i / width << " shows " << got[0] << "," << got[1]
                    << "," << got[2] << " instead of colour " << int{indices[i]};
      ++wrong;
    }
  }
}

TEST(EncodeSixel, EveryPixelShowsItsPaletteColour) {
  if (!terminal::SixelEncoderBuilt()) GTEST_SKIP() << "built without libsixel";
  // A height that is not a multiple of the six rows of a band.
  const int width = 37;
  const int height = 23;
  std::mt19937 random(7);
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  for (uint8_t& index : indices) index = static_cast<uint8_t>(random() % 16);
  std::string out = "before";
  ASSERT_TRUE(terminal::EncodeSixel(indices, width, height, kPalette, 16, out));
  EXPECT_EQ(out.rfind("before", 0), 0u) << "appends";
  EXPECT_EQ(sixeltest::CountImages(out), 1);
  ExpectPictureShows(out, indices, width, height, kPalette);
}

TEST(EncodeSixel, TheBackgroundColourOfThePaletteIsUsed) {
  if (!terminal::SixelEncoderBuilt()) GTEST_SKIP() << "built without libsixel";
  // SetBkColor changes entry 0: the image must show the new colour.
  std::array<pc::Rgb, 16> palette = kPalette;
  palette[0] = {0x00, 0x00, 0xAA};
  std::vector<uint8_t> indices(20 * 12, 0);
  indices[5] = 15;
  std::string out;
  ASSERT_TRUE(terminal::EncodeSixel(indices, 20, 12, palette, 16, out));
  ExpectPictureShows(out, indices, 20, 12, palette);
}

TEST(EncodeSixel, TwoColourScreens) {
  if (!terminal::SixelEncoderBuilt()) GTEST_SKIP() << "built without libsixel";
  std::array<pc::Rgb, 16> palette{};
  palette.fill({0xFF, 0xFF, 0xFF});
  palette[0] = {0, 0, 0};
  std::vector<uint8_t> indices(64 * 13, 0);
  for (size_t i = 0; i < indices.size(); i += 3) indices[i] = 1;
  std::string out;
  ASSERT_TRUE(terminal::EncodeSixel(indices, 64, 13, palette, 2, out));
  ExpectPictureShows(out, indices, 64, 13, palette);
}

TEST(EncodeSixel, RefusesWhatItCannotShow) {
  std::string out;
  EXPECT_FALSE(terminal::EncodeSixel({}, 0, 0, kPalette, 16, out));
  EXPECT_FALSE(terminal::EncodeSixel(std::vector<uint8_t>(10), 4, 4, kPalette, 16, out));  // too few pixels
  EXPECT_FALSE(terminal::EncodeSixel(std::vector<uint8_t>(16), 4, 4, kPalette, 17, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
