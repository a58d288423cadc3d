#include "text/printable.h"

#include "text/utf8.h"

namespace text {

bool IsControlCharacter(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

void AppendControlEscape(std::string& out, char32_t codePoint) {
  switch (codePoint) {
    case U'\t':
      out += "\\t";
      return;
    case U'\n':
      out += "\\n";
      return;
    case U'\r':
      out += "\\r";
      return;
    default:
      break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[(codePoint >> 4) & 0xF];
  out += kHex[codePoint & 0xF];
}

std::string PrintableText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const Utf8Char c = DecodeUtf8(utf8, i);
    if (c.status != Utf8Status::Valid) {
      AppendUtf8(out, U'\uFFFD');
      i += c.length;
    } else if (IsControlCharacter(c.codePoint)) {
      AppendControlEscape(out, c.codePoint);
      i += c.length;
    } else {
      out.append(utf8.substr(i, c.length));
      i += c.length;
    }
  }
  return out;
}

}  // namespace text
