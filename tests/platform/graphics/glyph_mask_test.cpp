// Stroked glyphs drawn from their cached masks set exactly the pixels their
// strokes set: every glyph of code page 437, in every font, size and
// scaling the maps use (horizontal, the only direction drawn), at many
// fractions of a pixel of the pen and across every edge of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/glyphs.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/kernel_state.h"
#include "platform/pc/virtual_pc.h"
#include "tests/platform/graphics/fake_front_end.h"

namespace graphtest {
namespace {

struct TextStyle {
  const char* name;
  int font;
  int size;
  int multX, divX, multY, divY;  // 0: no user character size
};

// The styles of map/draw_map.cpp: the title, the help line, the frame's
// labels and the names at each zoom.
const TextStyle kStyles[] = {
    {"triplex 1", graphics::kTriplexFont, 1, 0, 0, 0, 0}, {"triplex 4", graphics::kTriplexFont, 4, 0, 0, 0, 0},
    {"small 1", graphics::kSmallFont, 1, 0, 0, 0, 0},     {"small 2", graphics::kSmallFont, 2, 0, 0, 0, 0},
    {"small 3", graphics::kSmallFont, 3, 0, 0, 0, 0},     {"small 4", graphics::kSmallFont, 4, 0, 0, 0, 0},
    {"small 5", graphics::kSmallFont, 5, 0, 0, 0, 0},     {"small 2/3 x 1", graphics::kSmallFont, 4, 2, 3, 1, 1},
    {"small 2/3 x 2/3", graphics::kSmallFont, 4, 2, 3, 2, 3}, {"small 1/1", graphics::kSmallFont, 4, 1, 1, 1, 1},
};

void Apply(const TextStyle& style) {
  graphics::SetTextStyle(style.font, graphics::kHorizDir, style.size);
  if (style.multX != 0) graphics::SetUserCharSize(style.multX, style.divX, style.multY, style.divY);
}

class GlyphMasks : public KernelTest {};

TEST_F(GlyphMasks, SamePixelsAsTheStrokesForEveryGlyphStyleAndFraction) {
  Enter(AllModes()[2]);  // VGA, 640 x 480
  pc::GraphicsScreen& screen = pc::Machine().graphics;
  std::string glyphs;
  for (int c = 1; c < 256; ++c) glyphs.push_back(static_cast<char>(c));
  const uint64_t masksBefore = graphics::detail::GlyphsDrawnFromMasks();
  int compared = 0;
  for (const TextStyle& style : kStyles) {
    Apply(style);
    const int height = graphics::TextHeight("H");
    // Each prefix puts the pen at another fraction of a pixel before the
    // glyphs that follow; 64 of them give each glyph 64 fractions.
    for (int prefix = 0; prefix < 64; ++prefix) {
      const std::string lead(1, static_cast<char>(' ' + prefix));
      const auto draw = [&](auto out) {
        graphics::ClearDevice();
        int y = -height / 2;  // the first row cut by the top edge
        for (size_t from = 0; from < glyphs.size(); from += 16) {
          // Rows start left of the screen, inside it and near its right
          // edge in turn; the last runs off the bottom.
          const int x = from % 48 == 0 ? -7 : from % 48 == 16 ? 3 : screen.width - 90;
          out(x, y, lead + glyphs.substr(from, 16));
          y += height + 3;
        }
        out(5, screen.height - height / 2, lead + "Wg|(_)" + glyphs.substr(100, 10));
        return screen.pixels;
      };
      const std::vector<uint8_t> fromMasks =
          draw([](int x, int y, const std::string& text) { graphics::OutTextXY(x, y, text); });
      const std::vector<uint8_t> fromStrokes = draw(
          [](int x, int y, const std::string& text) { graphics::detail::DrawStrokedTextByStrokes(x, y, text); });
      ++compared;
      ASSERT_EQ(fromMasks, fromStrokes) << style.name << ", after '" << lead << "'";
    }
  }
  EXPECT_EQ(compared, 10 * 64);
  // The masks were used, not only the strokes: nearly every glyph drawn
  // (those with strokes) came from one.
  uint64_t stroked = 0;
  for (const char c : glyphs + " Wg|(_)" + glyphs.substr(100, 10)) {
    stroked += graphics::fonts::StrokedGlyphIndex(static_cast<uint8_t>(c)) >= 0 ? 1 : 0;
  }
  const uint64_t masked = graphics::detail::GlyphsDrawnFromMasks() - masksBefore;
  EXPECT_GT(masked, stroked * 10 * 64 * 99 / 100) << "of " << stroked * 10 * 64;
}

}  // namespace
}  // namespace graphtest
