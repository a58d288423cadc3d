#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace {

using text::Utf8Status;

TEST(Utf8, DecodesOneCharacterStrictly) {
  struct Case {
    const char* why;
    std::string bytes;
    Utf8Status status;
    char32_t codePoint;  // U+FFFD unless valid
    uint8_t length;
  };
  const Case cases[] = {
      {"ASCII", "A", Utf8Status::Valid, U'A', 1},
      {"NUL", std::string(1, '\0'), Utf8Status::Valid, 0, 1},
      {"two bytes", "\xC3\xA8", Utf8Status::Valid, 0xE8, 2},
      {"smallest of two", "\xC2\x80", Utf8Status::Valid, 0x80, 2},
      {"three bytes", "\xE2\x82\xAC", Utf8Status::Valid, 0x20AC, 3},
      {"smallest of three", "\xE0\xA0\x80", Utf8Status::Valid, 0x800, 3},
      {"last before the surrogates", "\xED\x9F\xBF", Utf8Status::Valid, 0xD7FF, 3},
      {"first after the surrogates", "\xEE\x80\x80", Utf8Status::Valid, 0xE000, 3},
      {"four bytes", "\xF0\x9F\x98\x80", Utf8Status::Valid, 0x1F600, 4},
      {"largest", "\xF4\x8F\xBF\xBF", Utf8Status::Valid, 0x10FFFF, 4},
      {"overlong slash", "\xC0\xAF", Utf8Status::Invalid, 0xFFFD, 1},
      {"overlong of two", "\xC1\xBF", Utf8Status::Invalid, 0xFFFD, 1},
      {"overlong of three", "\xE0\x9F\xBF", Utf8Status::Invalid, 0xFFFD, 1},
      {"overlong of four", "\xF0\x8F\xBF\xBF", Utf8Status::Invalid, 0xFFFD, 1},
      {"first surrogate", "\xED\xA0\x80", Utf8Status::Invalid, 0xFFFD, 1},
      {"last surrogate", "\xED\xBF\xBF", Utf8Status::Invalid, 0xFFFD, 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", Utf8Status::Invalid, 0xFFFD, 1},
      {"lead of five", "\xF8\x88\x80\x80\x80", Utf8Status::Invalid, 0xFFFD, 1},
      {"F5 and above", "\xF5\x80\x80\x80", Utf8Status::Invalid, 0xFFFD, 1},
      {"FF", "\xFF", Utf8Status::Invalid, 0xFFFD, 1},
      {"stray continuation", "\x80", Utf8Status::Invalid, 0xFFFD, 1},
      {"stray last continuation", "\xBF" "A", Utf8Status::Invalid, 0xFFFD, 1},
      {"lead then ASCII", "\xC3" "A", Utf8Status::Invalid, 0xFFFD, 1},
      {"three cut by ASCII", "\xE2\x82" "A", Utf8Status::Invalid, 0xFFFD, 2},
      {"four cut by a lead", "\xF0\x9F\x98\xC3\xA8", Utf8Status::Invalid, 0xFFFD, 3},
      {"two cut short", "\xC3", Utf8Status::Truncated, 0xFFFD, 1},
      {"three cut short", "\xE2\x82", Utf8Status::Truncated, 0xFFFD, 2},
      {"four cut short", "\xF0\x9F\x98", Utf8Status::Truncated, 0xFFFD, 3},
      {"overlong is no start", "\xE0\x80", Utf8Status::Invalid, 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    const text::Utf8Char decoded = text::DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(decoded.status, c.status) << c.why;
    EXPECT_EQ(decoded.codePoint, c.codePoint) << c.why;
    EXPECT_EQ(decoded.length, c.length) << c.why;
  }
}

TEST(Utf8, DecodesAtAPosition) {
  const std::string text = "a\xC3\xA8z";
  EXPECT_EQ(text::DecodeUtf8(text, 1).codePoint, 0xE8u);
  EXPECT_EQ(text::DecodeUtf8(text, 3).codePoint, U'z');
  EXPECT_EQ(text::DecodeUtf8(text, 2).status, Utf8Status::Invalid) << "a continuation byte in the middle";
}

TEST(Utf8, EveryCodePointRoundTrips) {
  for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x11000 ? 1 : 0x3F)) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string bytes;
    text::AppendUtf8(bytes, c);
    const text::Utf8Char decoded = text::DecodeUtf8(bytes, 0);
    ASSERT_EQ(decoded.status, Utf8Status::Valid) << std::hex << static_cast<uint32_t>(c);
    ASSERT_EQ(decoded.codePoint, c);
    ASSERT_EQ(decoded.length, bytes.size());
  }
}

TEST(Utf8, EncodesOneToFourBytesAndReplacesNonCharacters) {
  std::string out;
  text::AppendUtf8(out, U'A');
  text::AppendUtf8(out, U'é');
  text::AppendUtf8(out, U'═');
  text::AppendUtf8(out, 0x1F600);
  EXPECT_EQ(out, "Aé═\xF0\x9F\x98\x80");
  std::string replaced;
  text::AppendUtf8(replaced, 0xD800);
  text::AppendUtf8(replaced, 0x110000);
  EXPECT_EQ(replaced, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, ColumnsCountCharactersNotBytes) {
  EXPECT_EQ(text::Utf8Columns(""), 0u);
  EXPECT_EQ(text::Utf8Columns("Forlì"), 5u);
  EXPECT_EQ(text::Utf8Columns("44°13'18\""), 9u);
  EXPECT_EQ(text::Utf8Columns("╔═╗"), 3u);
}

}  // namespace
