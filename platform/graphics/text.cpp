// Text in the 8x8 bitmap font and the two stroked fonts.
//
// Sizes. The bitmap font at size n draws every font pixel as an n x n block:
// a character is 8n wide and 8n high. A stroked font's natural size is
// size 4; size n scales it by n / 4, and the user character size by
// multX / divX across and multY / divY down instead.
//
// Placement. Text is anchored at its top-left corner. For a stroked font
// TextHeight is the height of the capitals, from their top row (at y) to
// the base line (at y + TextHeight - 1): 25 pixels for the triplex font and
// 7 for the small font at size 4, so that the map's labels stacked 8 pixels
// apart keep a row between them. The small font's advance is kept narrow,
// so that a line of about eighty characters still fits the screen at
// size 5. Descenders reach below y + TextHeight, and brackets and the like
// a little above y; letters and digits otherwise stay within
// [x, x + TextWidth) x [y, y + TextHeight).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/graphics/glyphs.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/kernel_state.h"

namespace graphics {

namespace {

using detail::Kernel;

constexpr int kCapUnits = fonts::kBaseLine - fonts::kCapTop;

struct StrokedStyle {
  const fonts::StrokedFont* font;
  int naturalHeight;      // TextHeight at size 4, in pixels
  double naturalXScale;   // pixels per font unit across at size 4
};

const StrokedStyle& StyleOf(int font) {
  static const StrokedStyle kTriplex{&fonts::kTriplexStrokes, 25, 24.0 / kCapUnits};
  static const StrokedStyle kSmall{&fonts::kSmallStrokes, 7, 0.8 * 9.0 / kCapUnits};
  return font == kTriplexFont ? kTriplex : kSmall;
}

struct StrokedScale {
  double x;    // pixels per font unit
  double y;
  int height;  // TextHeight
};

StrokedScale ScaleOf(const detail::TextSettings& text) {
  const StrokedStyle& style = StyleOf(text.font);
  const bool user = text.size == 0;
  const double ratioX = user ? double(text.multX) / text.divX : text.size / 4.0;
  const double ratioY = user ? double(text.multY) / text.divY : text.size / 4.0;
  StrokedScale scale{};
  scale.height = std::max(1, static_cast<int>(std::lround(style.naturalHeight * ratioY)));
  scale.y = double(scale.height - 1) / kCapUnits;
  scale.x = style.naturalXScale * ratioX;
  return scale;
}

// The user character size applies to the stroked fonts only.
int BitmapMagnification(const detail::TextSettings& text) { return text.size == 0 ? 1 : text.size; }

double StrokedAdvance(const fonts::StrokedFont& font, uint8_t character, double xScale) {
  int glyph = fonts::StrokedGlyphIndex(character);
  if (glyph < 0) glyph = 0;  // the space
  return (font.glyphs[glyph].right - font.glyphs[glyph].left) * xScale;
}

double StrokedWidth(std::string_view text, const detail::TextSettings& settings) {
  const StrokedScale scale = ScaleOf(settings);
  const fonts::StrokedFont& font = *StyleOf(settings.font).font;
  double width = 0;
  for (char c : text) width += StrokedAdvance(font, static_cast<uint8_t>(c), scale.x);
  return width;
}

void DrawBitmapText(int x, int y, std::string_view text, int n, uint8_t value) {
  for (char c : text) {
    const uint8_t* rows = fonts::BitmapGlyph(static_cast<uint8_t>(c));
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        if (rows[row] & (0x80 >> column))
          for (int dy = 0; dy < n; ++dy)
            for (int dx = 0; dx < n; ++dx) detail::Plot(x + column * n + dx, y + row * n + dy, value);
    x += 8 * n;
  }
}

// A glyph's strokes at one scale: across, the font units times the scale
// (floored only once added to the pen, so that every stroke stays left of
// the glyph's advance); down, rounded to whole pixels.
struct ScaledPoint {
  double x;  // kPenUpX: lift the pen
  int y;
};
constexpr double kPenUpX = -1e300;

struct ScaledFont {
  int font = -1;
  double xScale = 0, yScale = 0;
  std::vector<ScaledPoint> points;                           // every glyph's, one after another
  std::array<uint32_t, fonts::kStrokedGlyphCount + 1> first{};  // glyph g is points[first[g], first[g + 1])
  std::array<double, fonts::kStrokedGlyphCount> advance{};
};

// The glyphs scaled for the last font and size used: the map draws all its
// names at one size, so scaling once serves a whole redraw.
const ScaledFont& ScaledGlyphs(int fontNumber, const StrokedScale& scale) {
  static ScaledFont cache;
  if (cache.font == fontNumber && cache.xScale == scale.x && cache.yScale == scale.y) return cache;
  const fonts::StrokedFont& font = *StyleOf(fontNumber).font;
  cache.font = fontNumber;
  cache.xScale = scale.x;
  cache.yScale = scale.y;
  cache.points.clear();
  for (int g = 0; g < fonts::kStrokedGlyphCount; ++g) {
    const fonts::StrokedGlyph& glyph = font.glyphs[g];
    cache.first[g] = static_cast<uint32_t>(cache.points.size());
    cache.advance[g] = (glyph.right - glyph.left) * scale.x;
    for (int p = 0; p < glyph.pointCount; ++p) {
      const fonts::StrokePoint& point = font.points[glyph.firstPoint + p];
      if (point.x == fonts::kPenUp) {
        cache.points.push_back({kPenUpX, 0});
      } else {
        cache.points.push_back({(point.x - glyph.left) * scale.x,
                                static_cast<int>(std::lround((point.y - fonts::kCapTop) * scale.y))});
      }
    }
  }
  cache.first[fonts::kStrokedGlyphCount] = static_cast<uint32_t>(cache.points.size());
  return cache;
}

void DrawStrokedText(int x, int y, std::string_view text, const detail::TextSettings& settings) {
  const ScaledFont& scaled = ScaledGlyphs(settings.font, ScaleOf(settings));
  double pen = 0;
  for (char c : text) {
    int index = fonts::StrokedGlyphIndex(static_cast<uint8_t>(c));
    if (index >= 0) {
      bool penDown = false;
      int lastX = 0, lastY = 0;
      for (uint32_t p = scaled.first[index]; p < scaled.first[index + 1]; ++p) {
        const ScaledPoint& point = scaled.points[p];
        if (point.x == kPenUpX) {
          penDown = false;
          continue;
        }
        const int px = x + static_cast<int>(std::floor(pen + point.x));
        const int py = y + point.y;
        if (penDown) detail::DrawLine(lastX, lastY, px, py, 0xFFFF, 1);
        lastX = px;
        lastY = py;
        penDown = true;
      }
    } else {
      index = 0;  // the space
    }
    pen += scaled.advance[index];
  }
}

}  // namespace

void SetTextStyle(int font, int direction, int size) {
  detail::KernelState& k = Kernel();
  if (font < kDefaultFont || font > kSmallFont) {
    k.result = kGrInvalidFont;
    return;
  }
  if (font != kDefaultFont) {
    const BuiltInFont file = font == kTriplexFont ? BuiltInFont::Trip : BuiltInFont::Litt;
    if (!k.fontRegistered[static_cast<size_t>(file)]) {
      k.result = kGrFontNotFound;
      return;
    }
  }
  // Only horizontal text is drawn.
  if (direction != kHorizDir) k.result = kGrError;
  k.text.font = font;
  k.text.size = std::clamp(size, 0, 10);
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
  if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) {
    Kernel().result = kGrError;
    return;
  }
  detail::TextSettings& text = Kernel().text;
  text.multX = multX;
  text.divX = divX;
  text.multY = multY;
  text.divY = divY;
  text.size = kUserCharSize;
}

int TextWidth(std::string_view cp437) {
  const detail::TextSettings& text = Kernel().text;
  if (text.font == kDefaultFont) return static_cast<int>(8 * BitmapMagnification(text) * cp437.size());
  return static_cast<int>(std::ceil(StrokedWidth(cp437, text)));
}

int TextHeight(std::string_view /*cp437: every text has the font's height*/) {
  const detail::TextSettings& text = Kernel().text;
  if (text.font == kDefaultFont) return 8 * BitmapMagnification(text);
  return ScaleOf(text).height;
}

void OutTextXY(int x, int y, std::string_view cp437) {
  if (!detail::GraphicsActive()) return;
  const detail::TextSettings& text = Kernel().text;
  if (text.font == kDefaultFont) DrawBitmapText(x, y, cp437, BitmapMagnification(text), Kernel().colour);
  else DrawStrokedText(x, y, cp437, text);
  detail::FramebufferChanged();
}

}  // namespace graphics
