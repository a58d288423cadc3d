#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437/cp437.h"

namespace {

TEST(Cp437, EveryByteRoundTripsThroughItsCodePoint) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t codePoint = cp437::ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_TRUE(seen.insert(codePoint).second) << "byte " << byte << " shares its code point";
    EXPECT_EQ(cp437::FromUnicode(codePoint), byte) << "byte " << byte;
  }
}

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(cp437::FromUtf8(cp437::ToUtf8(all)), all);
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    uint8_t byte;
    char32_t codePoint;
  };
  const Case cases[] = {
      {0x01, U'☺'}, {0x10, U'►'}, {0x1F, U'▼'}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x82, U'é'}, {0x85, U'à'}, {0x8A, U'è'}, {0x8D, U'ì'}, {0x95, U'ò'},
      {0x97, U'ù'}, {0x90, U'É'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'},
      {0xCD, U'═'}, {0xBC, U'╝'}, {0xDA, U'┌'}, {0xD9, U'┘'}, {0xDB, U'█'}, {0xE1, U'ß'},
      {0xE6, U'µ'}, {0xF8, U'°'}, {0xFD, U'²'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::ToUnicode(c.byte), c.codePoint) << "byte " << int(c.byte);
  }
}

TEST(Cp437, LookAlikesAndMissingCharacters) {
  EXPECT_EQ(cp437::FromUnicode(U'β'), 0xE1);
  EXPECT_EQ(cp437::FromUnicode(U'Ω'), 0xEA);  // Greek capital omega
  EXPECT_EQ(cp437::FromUnicode(0x2126), 0xEA);  // ohm sign
  EXPECT_EQ(cp437::FromUnicode(U'\n'), '\n');
  EXPECT_EQ(cp437::FromUnicode(U'È'), -1);
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
  EXPECT_EQ(cp437::FromUnicode(0x1F600), -1);
}

TEST(Cp437, Utf8Encoding) { EXPECT_EQ(cp437::ToUtf8("\x85\xC9\xCD"), "à╔═"); }

TEST(Cp437, FromUtf8ReplacesWhatItCannotRead) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"Forlì", "Forl\x8D"},
      {"È€x", "??x"},             // valid characters without a byte
      {"a\xC3", "a?"},            // truncated at the end
      {"\xC3x", "?x"},            // lead byte followed by ASCII
      {"\xC0\xAF", "??"},         // overlong slash
      {"\xED\xA0\x80", "???"},    // surrogate
      {"\xFF\xFE", "??"},         // never valid
      {"\xF0\x9F\x98\x80!", "?!"},  // emoji
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::FromUtf8(c.utf8), c.cp437) << c.utf8;
  }
}

// What a keyboard types: a character without a byte types nothing, a
// question mark typed stays one.
TEST(Cp437, TypedFromUtf8LeavesOutWhatHasNoByte) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"Forlì?", "Forl\x8D?"},
      {"È€x", "x"},
      {"a\xC3", "a"},
      {"\xF0\x9F\x98\x80!", "!"},
      {"€", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::TypedFromUtf8(c.utf8), c.cp437) << c.utf8;
  }
}

}  // namespace
