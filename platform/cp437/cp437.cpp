#include "platform/cp437/cp437.h"

#include <array>

#include "text/utf8.h"

namespace cp437 {
namespace {

// Bytes 0x00-0x1F show the PC's glyphs; 0x00 stays U+0000, which the front
// ends draw as a blank, so that every byte keeps a distinct code point.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kHouse = 0x2302;  // byte 0x7F

constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Look-alikes people type for glyphs whose table code point differs.
struct Alias {
  char32_t codePoint;
  uint8_t byte;
};
constexpr std::array<Alias, 5> kAliases = {{
    {0x03B2, 0xE1},  // Greek beta for the sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign
    {0x2208, 0xEE},  // element of
    {0x2205, 0xED},  // empty set
}};

}  // namespace

char32_t ToUnicode(uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return kHouse;
  return kUpperHalf[byte - 0x80];
}

int FromUnicode(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  if (codePoint == kHouse) return 0x7F;
  for (size_t i = 1; i < kControlGlyphs.size(); ++i) {
    if (kControlGlyphs[i] == codePoint) return static_cast<int>(i);
  }
  for (size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == codePoint) return static_cast<int>(0x80 + i);
  }
  for (const Alias& alias : kAliases) {
    if (alias.codePoint == codePoint) return alias.byte;
  }
  return -1;
}

std::string ToUtf8(std::string_view cp437Text) {
  std::string out;
  out.reserve(cp437Text.size());
  for (char c : cp437Text) text::AppendUtf8(out, ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

namespace {

// Replacement 0: characters without a byte, and broken sequences, are left out.
std::string Convert(std::string_view utf8Text, char replacement) {
  std::string out;
  out.reserve(utf8Text.size());
  size_t i = 0;
  while (i < utf8Text.size()) {
    const text::Utf8Char c = text::DecodeUtf8(utf8Text, i);
    // A rejected sequence gives up one byte and decoding goes on at the next.
    const int byte = c.status == text::Utf8Status::Valid ? FromUnicode(c.codePoint) : -1;
    if (byte >= 0) out += static_cast<char>(byte);
    else if (replacement != 0) out += replacement;
    i += c.status == text::Utf8Status::Valid ? c.length : 1;
  }
  return out;
}

}  // namespace

std::string FromUtf8(std::string_view utf8Text) { return Convert(utf8Text, '?'); }

std::string TypedFromUtf8(std::string_view utf8Text) { return Convert(utf8Text, 0); }

}  // namespace cp437
