// Glyph lookup for the kernel's fonts (internal to platform/graphics).
#pragma once

#include <cstdint>

#include "platform/graphics/stroked_font.h"

namespace graphics::fonts {

// 8 bytes, one per row from the top, leftmost pixel in the most significant bit.
const uint8_t* BitmapGlyph(uint8_t character);

// The glyph of a code page 437 character in the stroked fonts, or -1 when
// they have none (drawn as a blank). Accented letters fall back to their
// base letter.
int StrokedGlyphIndex(uint8_t character);

}  // namespace graphics::fonts
