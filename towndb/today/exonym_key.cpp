// The key of an exonym: its letters without marks, upper-cased, one space
// between words.
#include "text/utf8.h"
#include "towndb/today/today.h"

namespace today {
namespace {

// U+00C0..U+00FF and U+0100..U+017F by their base letter; '*' for a
// character that is no letter (the signs of multiplication and division).
constexpr char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo*ouuuuyty";
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTt"
    "UuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(sizeof kLatin1 == 65 && sizeof kLatinExtendedA == 129);

// Decodes one UTF-8 sequence; U+FFFD for a malformed one (which breaks a word).
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const text::Utf8Char c = text::DecodeUtf8(text, i);
  i += c.status == text::Utf8Status::Truncated ? 1 : c.length;
  return c.codePoint;
}

// The letters a code point stands for in a key, upper case; empty for a
// word break.
std::string_view Letters(char32_t c, char (&one)[2]) {
  char base = 0;
  if (c < 0x80) {
    base = static_cast<char>(c);
  } else if (c == 0xDF) {
    return "SS";
  } else if (c == 0xC6 || c == 0xE6) {
    return "AE";
  } else if (c == 0x152 || c == 0x153) {
    return "OE";
  } else if (c >= 0xC0 && c <= 0xFF) {
    base = kLatin1[c - 0xC0];
  } else if (c >= 0x100 && c <= 0x17F) {
    base = kLatinExtendedA[c - 0x100];
  }
  if (base >= 'a' && base <= 'z') base = static_cast<char>(base - 'a' + 'A');
  if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9')) {
    one[0] = base;
    return std::string_view(one, 1);
  }
  return {};
}

}  // namespace

std::string ExonymKey(std::string_view utf8) {
  std::string key;
  bool gap = false;
  size_t i = 0;
  while (i < utf8.size()) {
    char one[2] = {};
    const char32_t c = NextCodePoint(utf8, i);
    // Combining marks (U+0300..U+036F) belong to the letter before them.
    if (c >= 0x300 && c <= 0x36F) continue;
    const std::string_view letters = Letters(c, one);
    if (letters.empty()) {
      gap = true;
      continue;
    }
    if (gap && !key.empty()) key.push_back(' ');
    gap = false;
    key.append(letters);
  }
  return key;
}

}  // namespace today
