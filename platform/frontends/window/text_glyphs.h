// The glyphs the window draws the text mode with.
#pragma once

#include <cstdint>

namespace window {

// 16 rows of 8 pixels for a code page 437 character, leftmost pixel in the
// most significant bit.
const uint8_t* GlyphRows(uint8_t character);

}  // namespace window
