// Stroked fonts as the build embeds them (generated from Hershey glyphs by
// tools/fonts/hershey_to_table). Coordinates are Hershey units: x to the
// right of the glyph's centre, y downwards, capitals from kCapTop to
// kBaseLine.
#pragma once

#include <cstdint>

namespace graphics::fonts {

constexpr int8_t kPenUp = -128;  // in StrokePoint::x: lift the pen
constexpr int kCapTop = -12;
constexpr int kBaseLine = 9;

struct StrokePoint {
  int8_t x;
  int8_t y;
};

struct StrokedGlyph {
  int8_t left;   // the advance is right - left
  int8_t right;
  uint16_t firstPoint;
  uint16_t pointCount;
};

// Glyph i draws character kFirstStrokedCharacter + i for the printable
// ASCII range; the glyph after them is the degree sign.
constexpr int kFirstStrokedCharacter = 0x20;
constexpr int kAsciiGlyphCount = 95;
constexpr int kDegreeGlyph = kAsciiGlyphCount;
constexpr int kStrokedGlyphCount = kAsciiGlyphCount + 1;

struct StrokedFont {
  const StrokedGlyph* glyphs;  // kStrokedGlyphCount of them
  const StrokePoint* points;
};

extern const StrokedFont kTriplexStrokes;
extern const StrokedFont kSmallStrokes;

}  // namespace graphics::fonts
