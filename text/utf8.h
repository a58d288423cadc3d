// UTF-8, strictly: one decoder and one encoder for every reader and writer
// of Unicode text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

enum class Utf8Status : uint8_t {
  Valid,
  // The bytes up to the end of the text begin a valid sequence that the
  // text cuts short (a terminal's bytes may still be on their way).
  Truncated,
  // An overlong form, a surrogate, a code point above U+10FFFF, a stray
  // continuation byte, a byte that never starts a sequence, or a lead byte
  // whose continuation is wrong.
  Invalid,
};

struct Utf8Char {
  Utf8Status status = Utf8Status::Invalid;
  char32_t codePoint = 0xFFFD;  // U+FFFD unless Valid
  // Valid: the sequence's bytes (1 to 4). Truncated: the bytes left in the
  // text. Invalid: the bytes of the longest start of a sequence that is
  // still well formed, at least 1.
  uint8_t length = 1;
};

// The character starting at text[at]; at must lie inside the text.
Utf8Char DecodeUtf8(std::string_view text, size_t at);

// Appends the UTF-8 form of one code point; a surrogate or a value above
// U+10FFFF is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// The whole text is strict UTF-8, nothing cut short at its end.
bool IsValidUtf8(std::string_view text);

// Continuation bytes take no column: the columns of valid UTF-8 text.
size_t Utf8Columns(std::string_view utf8);

}  // namespace text
