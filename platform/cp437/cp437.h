// Code page 437 and Unicode: one table, used by the front ends and the
// command-line queries only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode code point shown for a byte (0x00-0x1F as the PC's glyphs,
// 0x7F as the house, 0x20-0x7E as ASCII).
char32_t ToUnicode(uint8_t byte);
// The byte for a code point, or -1 when code page 437 has none.
int FromUnicode(char32_t codePoint);

std::string ToUtf8(std::string_view cp437Text);
// Characters without a code page 437 byte become '?'.
std::string FromUtf8(std::string_view utf8Text);
// Text as typed at a keyboard: a character without a code page 437 byte
// types nothing (every front end drops it alike), as does a broken sequence.
std::string TypedFromUtf8(std::string_view utf8Text);

}  // namespace cp437
