// Text from outside as it is echoed: controls as escapes, broken UTF-8 as
// U+FFFD, everything else as it came.
#include <gtest/gtest.h>

#include <string>

#include "text/printable.h"
#include "text/utf8.h"
#include "text/windows_1252.h"

namespace {

TEST(PrintableText, EscapesEveryControlAndReplacesWhatIsNotUtf8) {
  struct Case {
    const char* why;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "roma", "roma"},
      {"accents and symbols stay", "forl\xC3\xAC \xE2\x82\xAC \xF0\x9F\x98\x80", "forl\xC3\xAC \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"tab", "41.89\t12.49", "41.89\\t12.49"},
      {"new line and carriage return", "a\nb\rc", "a\\nb\\rc"},
      {"C0", std::string("ro\x01ma", 5), "ro\\u0001ma"},
      {"NUL", std::string("a\0b", 3), "a\\u0000b"},
      {"ESC of a terminal title", "\x1B]0;PWNED\x07", "\\u001b]0;PWNED\\u0007"},
      {"DEL", "a\x7F", "a\\u007f"},
      {"C1 CSI, OSC and ST", "\xC2\x9B" "2J\xC2\x9D" "0;T\xC2\x9C", "\\u009b2J\\u009d0;T\\u009c"},
      {"first and last C1", "\xC2\x80\xC2\x9F", "\\u0080\\u009f"},
      {"first after C1 stays", "\xC2\xA0", "\xC2\xA0"},
      {"overlong", "\xC0\xAF" "x", "\xEF\xBF\xBD\xEF\xBF\xBDx"},
      {"overlong of three", "\xE0\x80\x80ROMA", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDROMA"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a lone Latin-1 byte", "forl\xEC", "forl\xEF\xBF\xBD"},
      {"cut short at the end", "ab\xE2\x82", "ab\xEF\xBF\xBD"},
      {"backslash stays", "a\\u0001", "a\\u0001"},
  };
  for (const Case& c : cases) {
    const std::string shown = text::PrintableText(c.in);
    EXPECT_EQ(shown, c.out) << c.why;
    EXPECT_TRUE(text::IsValidUtf8(shown)) << c.why;
    EXPECT_EQ(text::PrintableText(shown), shown) << c.why << ": a second pass changes nothing";
  }
}

TEST(PrintableText, NamesTheControlCharacters) {
  for (char32_t c = 0; c < 0x200; ++c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    EXPECT_EQ(text::IsControlCharacter(c), control) << static_cast<uint32_t>(c);
  }
}

TEST(Utf8, IsValidOnlyForStrictUtf8AsAWhole) {
  EXPECT_TRUE(text::IsValidUtf8(""));
  EXPECT_TRUE(text::IsValidUtf8("roma"));
  EXPECT_TRUE(text::IsValidUtf8("forl\xC3\xAC"));
  EXPECT_TRUE(text::IsValidUtf8(std::string("\0\x01", 2)));
  EXPECT_FALSE(text::IsValidUtf8("forl\xEC"));
  EXPECT_FALSE(text::IsValidUtf8("\xED\xA0\x80"));
  EXPECT_FALSE(text::IsValidUtf8("\xE0\x80\x80ROMA"));
  EXPECT_FALSE(text::IsValidUtf8("\xF4\x90\x80\x80"));
  EXPECT_FALSE(text::IsValidUtf8("roma\xC3"));
}

TEST(Windows1252, ReadsEveryByte) {
  struct Case {
    unsigned char byte;
    char32_t codePoint;
  };
  const Case cases[] = {{'A', U'A'},     {0x00, 0x00},    {0x7F, 0x7F},    {0x80, 0x20AC}, {0x81, 0x81},
                        {0x8A, 0x0160},  {0x8D, 0x8D},    {0x8F, 0x8F},    {0x90, 0x90},   {0x92, 0x2019},
                        {0x96, 0x2013},  {0x9D, 0x9D},    {0x9F, 0x0178},  {0xA0, 0xA0},   {0xE0, 0xE0},
                        {0xEC, 0xEC},    {0xFF, 0xFF}};
  for (const Case& c : cases) {
    const std::string utf8 = text::Windows1252ToUtf8(std::string(1, static_cast<char>(c.byte)));
    ASSERT_TRUE(text::IsValidUtf8(utf8)) << int{c.byte};
    const text::Utf8Char decoded = text::DecodeUtf8(utf8, 0);
    EXPECT_EQ(decoded.codePoint, c.codePoint) << int{c.byte};
    EXPECT_EQ(decoded.length, utf8.size()) << int{c.byte};
  }
  EXPECT_EQ(text::Windows1252ToUtf8("forl\xEC"), "forl\xC3\xAC");
  EXPECT_EQ(text::Windows1252ToUtf8("Pr\xE9-Saint-Didier \x96 \x80"), "Pr\xC3\xA9-Saint-Didier \xE2\x80\x93 \xE2\x82\xAC");
}

}  // namespace
