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
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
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

// std::floor, exactly, for the magnitudes of pens and strokes (far below
// 2^63), without a call into the maths library.
inline double Floor(double value) {
  const double truncated = static_cast<double>(static_cast<int64_t>(value));
  return truncated > value ? truncated - 1 : truncated;
}

// The pixels of one glyph drawn at one fraction of a pixel of the pen, as
// rows of bits from (left, top) relative to the pen's whole pixel.
struct GlyphMask {
  bool made = false;
  int left = 0, top = 0, width = 0, height = 0;
  int wordsPerRow = 0;
  std::vector<uint64_t> bits;
};

// Where the pen's fraction changes a glyph's pixels: a stroke point at x
// (in pixels from the pen) lands on floor(pen + x), which moves one pixel
// on when the fraction of the pen passes 1 - frac(x). Between two such
// thresholds the glyph is the same picture, shifted by whole pixels.
struct GlyphPhases {
  std::vector<double> thresholds;  // sorted, in (0, 1)
  // Whether threshold i is exactly 1 - frac(x) of its points: a pen whose
  // fraction equals it then makes pen + x an exact whole number, which
  // lands past it, as the interval after it says.
  std::vector<bool> exact;
  std::vector<GlyphMask> masks;    // one per interval between thresholds
};

// A fraction of the pen this close to a threshold may round either way in
// the sum pen + x: such a glyph is drawn stroke by stroke, as the sum says.
constexpr double kThresholdMargin = 1e-9;

// Where a glyph's pixels reach from the pen: across, the font units
// times the scale of its leftmost and rightmost stroke ends (a pixel lands
// on the floor of pen + x, which grows with x); down, whole pixels. The
// pixels of a line lie within the box of its two ends.
struct GlyphExtent {
  bool ink = false;
  double left = 0, right = 0;
  int top = 0, bottom = 0;
};

struct ScaledFont {
  int font = -1;
  double xScale = 0, yScale = 0;
  uint64_t lastUse = 0;
  std::vector<ScaledPoint> points;                           // every glyph's, one after another
  std::array<uint32_t, fonts::kStrokedGlyphCount + 1> first{};  // glyph g is points[first[g], first[g + 1])
  std::array<double, fonts::kStrokedGlyphCount> advance{};
  std::array<GlyphPhases, fonts::kStrokedGlyphCount> phases;
  std::array<GlyphExtent, fonts::kStrokedGlyphCount> extents;
};

// The ends of the lines a glyph draws: two points in a row with the pen down.
GlyphExtent ExtentOf(const std::vector<ScaledPoint>& points, uint32_t first, uint32_t end) {
  GlyphExtent e;
  for (uint32_t p = first; p + 1 < end; ++p) {
    if (points[p].x == kPenUpX || points[p + 1].x == kPenUpX) continue;
    for (const ScaledPoint& q : {points[p], points[p + 1]}) {
      if (!e.ink) e = {true, q.x, q.x, q.y, q.y};
      e.left = std::min(e.left, q.x);
      e.right = std::max(e.right, q.x);
      e.top = std::min(e.top, q.y);
      e.bottom = std::max(e.bottom, q.y);
    }
  }
  return e;
}

void Scale(ScaledFont& cache, int fontNumber, const StrokedScale& scale) {
  const fonts::StrokedFont& font = *StyleOf(fontNumber).font;
  cache.font = fontNumber;
  cache.xScale = scale.x;
  cache.yScale = scale.y;
  cache.points.clear();
  for (int g = 0; g < fonts::kStrokedGlyphCount; ++g) {
    const fonts::StrokedGlyph& glyph = font.glyphs[g];
    cache.first[g] = static_cast<uint32_t>(cache.points.size());
    cache.advance[g] = (glyph.right - glyph.left) * scale.x;
    GlyphPhases& phases = cache.phases[g];
    phases.thresholds.clear();
    for (int p = 0; p < glyph.pointCount; ++p) {
      const fonts::StrokePoint& point = font.points[glyph.firstPoint + p];
      if (point.x == fonts::kPenUp) {
        cache.points.push_back({kPenUpX, 0});
        continue;
      }
      const double x = (point.x - glyph.left) * scale.x;
      cache.points.push_back({x, static_cast<int>(std::lround((point.y - fonts::kCapTop) * scale.y))});
      const double fraction = x - Floor(x);
      if (fraction > 0) phases.thresholds.push_back(1.0 - fraction);
    }
    std::sort(phases.thresholds.begin(), phases.thresholds.end());
    phases.thresholds.erase(std::unique(phases.thresholds.begin(), phases.thresholds.end()), phases.thresholds.end());
    phases.exact.assign(phases.thresholds.size(), true);
    for (int p = 0; p < glyph.pointCount; ++p) {
      const fonts::StrokePoint& point = font.points[glyph.firstPoint + p];
      if (point.x == fonts::kPenUp) continue;
      const double x = (point.x - glyph.left) * scale.x;
      const double fraction = x - Floor(x);
      if (fraction <= 0) continue;
      const double threshold = 1.0 - fraction;
      const size_t i = static_cast<size_t>(
          std::lower_bound(phases.thresholds.begin(), phases.thresholds.end(), threshold) - phases.thresholds.begin());
      // threshold + fraction is exactly 1 when its rounded sum is and the
      // rounding lost nothing (Knuth's two-sum).
      const double sum = threshold + fraction;
      const double part = sum - threshold;
      const double lost = (threshold - (sum - part)) + (fraction - part);
      if (sum != 1.0 || lost != 0.0) phases.exact[i] = false;
    }
    phases.masks.assign(phases.thresholds.size() + 1, GlyphMask{});
  }
  cache.first[fonts::kStrokedGlyphCount] = static_cast<uint32_t>(cache.points.size());
  for (int g = 0; g < fonts::kStrokedGlyphCount; ++g)
    cache.extents[g] = ExtentOf(cache.points, cache.first[g], cache.first[g + 1]);
}

// The glyphs scaled for the fonts and sizes used last: the map draws its
// names at one size and its frame's labels at another, so a few scalings
// serve a whole redraw.
ScaledFont& ScaledGlyphs(int fontNumber, const StrokedScale& scale) {
  static std::array<ScaledFont, 4> cache;
  static uint64_t uses = 0;
  ScaledFont* oldest = &cache[0];
  for (ScaledFont& entry : cache) {
    if (entry.font == fontNumber && entry.xScale == scale.x && entry.yScale == scale.y) {
      entry.lastUse = ++uses;
      return entry;
    }
    if (entry.lastUse < oldest->lastUse) oldest = &entry;
  }
  Scale(*oldest, fontNumber, scale);
  oldest->lastUse = ++uses;
  return *oldest;
}

// Walks the strokes of a glyph with the pen at `pen`, handing each line to
// line(x1, y1, x2, y2) in pixels from (x, y).
template <typename Line>
void WalkStrokes(const ScaledFont& scaled, int index, int x, int y, double pen, Line line) {
  bool penDown = false;
  int lastX = 0, lastY = 0;
  for (uint32_t p = scaled.first[index]; p < scaled.first[index + 1]; ++p) {
    const ScaledPoint& point = scaled.points[p];
    if (point.x == kPenUpX) {
      penDown = false;
      continue;
    }
    const int px = x + static_cast<int>(Floor(pen + point.x));
    const int py = y + point.y;
    if (penDown) line(lastX, lastY, px, py);
    lastX = px;
    lastY = py;
    penDown = true;
  }
}

struct MaskPixels {
  std::vector<std::pair<int, int>> at;
};

void CollectPixel(int x, int y, void* target) { static_cast<MaskPixels*>(target)->at.emplace_back(x, y); }

void MakeMask(const ScaledFont& scaled, int index, double fraction, GlyphMask& mask) {
  MaskPixels pixels;
  WalkStrokes(scaled, index, 0, 0, fraction, [&](int x1, int y1, int x2, int y2) {
    detail::StepSolidLine(x1, y1, x2, y2, CollectPixel, &pixels);
  });
  mask.made = true;
  if (pixels.at.empty()) return;
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const auto& [px, py] : pixels.at) {
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  }
  mask.left = left;
  mask.top = top;
  mask.width = right - left + 1;
  mask.height = bottom - top + 1;
  mask.wordsPerRow = (mask.width + 63) / 64;
  mask.bits.assign(static_cast<size_t>(mask.wordsPerRow) * static_cast<size_t>(mask.height), 0);
  for (const auto& [px, py] : pixels.at) {
    const int column = px - left;
    mask.bits[static_cast<size_t>(py - top) * static_cast<size_t>(mask.wordsPerRow) + static_cast<size_t>(column / 64)] |=
        uint64_t{1} << (column % 64);
  }
}

// Draws the mask with its origin at (x, y): the same pixels the strokes
// would set, clipped to the screen the same way.
void DrawMask(const GlyphMask& mask, int x, int y, uint8_t value) {
  pc::GraphicsScreen& screen = pc::Machine().graphics;
  const int64_t left = int64_t{x} + mask.left, top = int64_t{y} + mask.top;
  const bool inside = left >= 0 && top >= 0 && left + mask.width <= screen.width && top + mask.height <= screen.height;
  for (int row = 0; row < mask.height; ++row) {
    const int64_t py = top + row;
    if (py < 0 || py >= screen.height) continue;
    uint8_t* line = screen.pixels.data() + py * screen.width;
    const uint64_t* words = &mask.bits[static_cast<size_t>(row) * static_cast<size_t>(mask.wordsPerRow)];
    for (int w = 0; w < mask.wordsPerRow; ++w) {
      for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
        const int64_t px = left + w * 64 + std::countr_zero(bits);
        if (inside || (px >= 0 && px < screen.width)) line[px] = value;
      }
    }
  }
}

// The fraction of the pen a phase's mask is drawn at: its interval's start
// for the first, else its middle.
double Representative(const GlyphPhases& phases, size_t phase) {
  if (phase == 0) return 0.0;
  const double from = phases.thresholds[phase - 1];
  const double to = phase == phases.thresholds.size() ? 1.0 : phases.thresholds[phase];
  return (from + to) / 2;
}

// Whether every stroke point lands, with the pen at `pen` (whole part
// `whole`), where it lands with the pen at `fraction`.
bool SameLanding(const ScaledFont& scaled, int index, double pen, double whole, double fraction) {
  for (uint32_t p = scaled.first[index]; p < scaled.first[index + 1]; ++p) {
    const double x = scaled.points[p].x;
    if (x == kPenUpX) continue;
    if (Floor(pen + x) - whole != Floor(fraction + x)) return false;
  }
  return true;
}

// The glyph's mask for the pen, made the first time it is needed. Away
// from the thresholds the fraction's interval says which; near one, where
// the sum pen + x may round either way, the landing of every point is
// compared; null when no mask has it.
const GlyphMask* MaskFor(ScaledFont& scaled, int index, double pen, double whole) {
  GlyphPhases& phases = scaled.phases[index];
  const double fraction = pen - whole;
  const auto next = std::upper_bound(phases.thresholds.begin(), phases.thresholds.end(), fraction);
  size_t phase = static_cast<size_t>(next - phases.thresholds.begin());
  const double from = phase == 0 ? 0.0 : phases.thresholds[phase - 1];
  const double to = phase == phases.thresholds.size() ? 1.0 : phases.thresholds[phase];
  // On a threshold exactly, and it exact, the sum is exact too.
  const bool onExactThreshold = phase > 0 && fraction == from && phases.exact[phase - 1];
  if ((phase > 0 && fraction - from < kThresholdMargin && !onExactThreshold) || to - fraction < kThresholdMargin) {
    bool found = false;
    for (const size_t candidate : {phase, phase - 1, phase + 1}) {
      if (candidate >= phases.masks.size()) continue;  // phase - 1 wraps round at 0
      if (SameLanding(scaled, index, pen, whole, Representative(phases, candidate))) {
        phase = candidate;
        found = true;
        break;
      }
    }
    if (!found) return nullptr;
  }
  GlyphMask& mask = phases.masks[phase];
  if (!mask.made) MakeMask(scaled, index, Representative(phases, phase), mask);
  return &mask;
}

uint64_t glyphsFromMasks = 0;

void DrawStrokedText(int x, int y, std::string_view text, const detail::TextSettings& settings, bool masks = true) {
  ScaledFont& scaled = ScaledGlyphs(settings.font, ScaleOf(settings));
  const uint8_t value = Kernel().colour;
  double pen = 0;
  for (char c : text) {
    int index = fonts::StrokedGlyphIndex(static_cast<uint8_t>(c));
    if (index >= 0) {
      const double whole = Floor(pen);
      const GlyphMask* mask = masks ? MaskFor(scaled, index, pen, whole) : nullptr;
      if (mask != nullptr) {
        DrawMask(*mask, x + static_cast<int>(whole), y, value);
        ++glyphsFromMasks;
      } else {
        WalkStrokes(scaled, index, x, y, pen,
                    [](int x1, int y1, int x2, int y2) { detail::DrawLine(x1, y1, x2, y2, 0xFFFF, 1); });
      }
    } else {
      index = 0;  // the space
    }
    pen += scaled.advance[index];
  }
}

void Include(InkBox& box, int left, int top, int right, int bottom) {
  if (box.empty) {
    box = {false, left, top, right, bottom};
    return;
  }
  box.left = std::min(box.left, left);
  box.top = std::min(box.top, top);
  box.right = std::max(box.right, right);
  box.bottom = std::max(box.bottom, bottom);
}

InkBox BitmapInkBox(std::string_view text, int n) {
  InkBox box;
  int x = 0;
  for (char c : text) {
    const uint8_t* rows = fonts::BitmapGlyph(static_cast<uint8_t>(c));
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        if (rows[row] & (0x80 >> column))
          Include(box, x + column * n, row * n, x + column * n + n - 1, row * n + n - 1);
    x += 8 * n;
  }
  return box;
}

// The pen walks as DrawStrokedText walks it, and each glyph adds the
// box of its lines' ends: the pixels its mask or its strokes set.
InkBox StrokedInkBox(std::string_view text, const detail::TextSettings& settings) {
  const ScaledFont& scaled = ScaledGlyphs(settings.font, ScaleOf(settings));
  InkBox box;
  double pen = 0;
  for (char c : text) {
    int index = fonts::StrokedGlyphIndex(static_cast<uint8_t>(c));
    if (index >= 0) {
      const GlyphExtent& e = scaled.extents[index];
      if (e.ink)
        Include(box, static_cast<int>(Floor(pen + e.left)), e.top, static_cast<int>(Floor(pen + e.right)), e.bottom);
    } else {
      index = 0;  // the space
    }
    pen += scaled.advance[index];
  }
  return box;
}

}  // namespace

namespace detail {

void DrawStrokedTextByStrokes(int x, int y, std::string_view cp437) {
  if (!GraphicsActive() || Kernel().text.font == kDefaultFont) return;
  DrawStrokedText(x, y, cp437, Kernel().text, false);
  FramebufferChanged();
}

uint64_t GlyphsDrawnFromMasks() { return glyphsFromMasks; }

}  // namespace detail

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

InkBox TextInkBox(std::string_view cp437) {
  const detail::TextSettings& text = Kernel().text;
  if (text.font == kDefaultFont) return BitmapInkBox(cp437, BitmapMagnification(text));
  return StrokedInkBox(cp437, text);
}

void OutTextXY(int x, int y, std::string_view cp437) {
  if (!detail::GraphicsActive()) return;
  const detail::TextSettings& text = Kernel().text;
  if (text.font == kDefaultFont) DrawBitmapText(x, y, cp437, BitmapMagnification(text), Kernel().colour);
  else DrawStrokedText(x, y, cp437, text);
  detail::FramebufferChanged();
}

}  // namespace graphics
