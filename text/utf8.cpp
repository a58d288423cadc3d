#include "text/utf8.h"

namespace text {
namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The bytes a lead byte promises and the range its second byte must fall
// in: narrower than any continuation where a wider range would admit an
// overlong form, a surrogate or a value beyond U+10FFFF.
struct Lead {
  uint8_t length;  // 0: never a lead byte
  uint8_t secondLow, secondHigh;
  uint8_t bits;
};

Lead LeadOf(uint8_t byte) {
  if (byte < 0x80) return {1, 0, 0, byte};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF, static_cast<uint8_t>(byte & 0x1F)};
  if (byte == 0xE0) return {3, 0xA0, 0xBF, 0};
  if (byte == 0xED) return {3, 0x80, 0x9F, 0x0D};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF, static_cast<uint8_t>(byte & 0x0F)};
  if (byte == 0xF0) return {4, 0x90, 0xBF, 0};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF, static_cast<uint8_t>(byte & 0x07)};
  if (byte == 0xF4) return {4, 0x80, 0x8F, 4};
  return {0, 0, 0, 0};
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[at + k]); };
  const Lead lead = LeadOf(byte(0));
  if (lead.length == 0) return Utf8Char{};
  if (lead.length == 1) return Utf8Char{Utf8Status::Valid, lead.bits, 1};
  char32_t codePoint = lead.bits;
  const size_t available = text.size() - at;
  for (size_t k = 1; k < lead.length; ++k) {
    if (k == available) return Utf8Char{Utf8Status::Truncated, 0xFFFD, static_cast<uint8_t>(k)};
    const uint8_t next = byte(k);
    const bool fits = k == 1 ? next >= lead.secondLow && next <= lead.secondHigh : IsContinuation(next);
    if (!fits) return Utf8Char{Utf8Status::Invalid, 0xFFFD, static_cast<uint8_t>(k)};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return Utf8Char{Utf8Status::Valid, codePoint, lead.length};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    // ASCII runs are the common case.
    if (static_cast<uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, i);
    if (c.status != Utf8Status::Valid) return false;
    i += c.length;
  }
  return true;
}

size_t Utf8Columns(std::string_view utf8) {
  size_t columns = 0;
  for (char c : utf8) columns += !IsContinuation(static_cast<uint8_t>(c));
  return columns;
}

}  // namespace text
