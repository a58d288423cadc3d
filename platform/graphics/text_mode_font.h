// The 8x16 code page 437 font of the colour text mode, for the front ends
// that draw text cells as pixels.
#pragma once

#include <cstdint>

namespace graphics {

constexpr int kTextModeGlyphWidth = 8;
constexpr int kTextModeGlyphHeight = 16;

// 16 bytes, one per scan line from the top, leftmost pixel in the most
// significant bit.
const uint8_t* TextModeGlyph(uint8_t character);

}  // namespace graphics
