#include "platform/graphics/glyphs.h"

#include "platform/graphics/text_mode_font.h"

namespace graphics::fonts {

extern const uint8_t kBitmapFont8x8[256][8];
extern const uint8_t kTextModeFont8x16[256][16];

const uint8_t* BitmapGlyph(uint8_t character) { return kBitmapFont8x8[character]; }

namespace {

// Base letters of code page 437's accented letters and currency signs 0x80 to 0xA5.
constexpr char kBaseLetters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounN";
static_assert(sizeof kBaseLetters - 1 == 0xA6 - 0x80);

}  // namespace

int StrokedGlyphIndex(uint8_t character) {
  if (character >= kFirstStrokedCharacter && character < kFirstStrokedCharacter + kAsciiGlyphCount)
    return character - kFirstStrokedCharacter;
  if (character >= 0x80 && character <= 0xA5) return kBaseLetters[character - 0x80] - kFirstStrokedCharacter;
  if (character == 0xF8) return kDegreeGlyph;
  if (character == 0xE1) return 'B' - kFirstStrokedCharacter;  // sharp s
  return -1;
}

}  // namespace graphics::fonts

namespace graphics {

const uint8_t* TextModeGlyph(uint8_t character) { return fonts::kTextModeFont8x16[character]; }

}  // namespace graphics
