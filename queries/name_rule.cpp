#include "queries/name_rule.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"
#include "text/utf8.h"

namespace queries {
namespace {

// The base capital of each code point from U+00C0 to U+017F: '.' not a
// letter, '2' a ligature of two letters, '=' sharp s, which stays.
constexpr std::string_view kLatinBase =
    "AAAAAA2CEEEEIIIIDNOOOOO.OUUUUY2="  // U+00C0
    "AAAAAA2CEEEEIIIIDNOOOOO.OUUUUY2Y"  // U+00E0
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGG"  // U+0100
    "GGGGHHHHIIIIIIIIII22JJKKKLLLLLLL"  // U+0120
    "LLLNNNNNNNNNOOOOOO22RRRRRRSSSSSS"  // U+0140
    "SSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";  // U+0160
constexpr char32_t kLatinFirst = 0xC0;
// Romanian's comma-below letters Ș ș Ț ț, from Latin Extended-B.
constexpr char32_t kCommaBelowFirst = 0x218;
constexpr std::string_view kCommaBelowBase = "SSTT";

constexpr char32_t kCombiningGrave = 0x300;
constexpr char32_t kCombiningAcute = 0x301;
constexpr char32_t kCombiningDiaeresis = 0x308;

// Code page 437's capitals with umlaut, and sharp s.
constexpr char kCapitalAUmlaut = '\x8E';
constexpr char kCapitalOUmlaut = '\x99';
constexpr char kCapitalUUmlaut = '\x9A';
constexpr char kSharpS = '\xE1';

// A rejected sequence stands as U+FFFD for its first byte, and decoding
// goes on at the next.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> points;
  size_t i = 0;
  while (i < utf8.size()) {
    const text::Utf8Char c = text::DecodeUtf8(utf8, i);
    points.push_back(c.codePoint);
    i += c.status == text::Utf8Status::Valid ? c.length : 1;
  }
  return points;
}

bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// A letter of any script, as far as the end of a word is concerned.
bool IsLetter(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= kLatinFirst && c < kLatinFirst + kLatinBase.size()) return kLatinBase[c - kLatinFirst] != '.';
  return (c >= 0x180 && c <= 0x24F) || (c >= 0x370 && c <= 0x52F) || (c >= 0x1E00 && c <= 0x1EFF) || c == 0x1E9E;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

// An accented vowel that becomes the plain vowel and an apostrophe at the
// end of a word: À Á È É Ì Í Ò Ó Ù Ú, either case.
bool HasGraveOrAcute(char32_t c) {
  switch (c) {
    case 0xC0: case 0xC1: case 0xC8: case 0xC9: case 0xCC: case 0xCD: case 0xD2: case 0xD3: case 0xD9: case 0xDA:
    case 0xE0: case 0xE1: case 0xE8: case 0xE9: case 0xEC: case 0xED: case 0xF2: case 0xF3: case 0xF9: case 0xFA:
      return true;
    default:
      return false;
  }
}

char UmlautCapital(char base) {
  switch (base) {
    case 'A':
      return kCapitalAUmlaut;
    case 'O':
      return kCapitalOUmlaut;
    default:
      return kCapitalUUmlaut;
  }
}

bool IsUmlautVowel(char32_t c) {
  return c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xE4 || c == 0xF6 || c == 0xFC;
}

std::string Ligature(char32_t c) {
  switch (c) {
    case 0xC6:
    case 0xE6:
      return "AE";
    case 0xDE:
    case 0xFE:
      return "TH";
    case 0x132:
    case 0x133:
      return "IJ";
    default:
      return "OE";
  }
}

// One letter and the combining marks after it, as code page 437.
struct Letter {
  std::string text;
  bool finalAccent = false;  // a vowel with grave or acute: an apostrophe if the word ends here
};

Letter FoldLetter(char32_t c, const std::vector<char32_t>& marks) {
  Letter letter;
  bool grave = false, diaeresis = false;
  for (char32_t mark : marks) {
    grave = grave || mark == kCombiningGrave || mark == kCombiningAcute;
    diaeresis = diaeresis || mark == kCombiningDiaeresis;
  }
  if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
  if (c >= 'A' && c <= 'Z') {
    const char base = static_cast<char>(c);
    const bool vowel = base == 'A' || base == 'E' || base == 'I' || base == 'O' || base == 'U';
    if (diaeresis && (base == 'A' || base == 'O' || base == 'U')) {
      letter.text = UmlautCapital(base);
    } else {
      letter.text = base;
      letter.finalAccent = grave && vowel;
    }
    return letter;
  }
  if (c == 0x1E9E) {
    letter.text = kSharpS;
    return letter;
  }
  if (c >= kCommaBelowFirst && c < kCommaBelowFirst + kCommaBelowBase.size()) {
    letter.text = kCommaBelowBase[c - kCommaBelowFirst];
    return letter;
  }
  const char base = kLatinBase[c - kLatinFirst];
  if (IsUmlautVowel(c)) {
    letter.text = UmlautCapital(base);
  } else if (base == '=') {
    letter.text = kSharpS;
  } else if (base == '2') {
    letter.text = Ligature(c);
  } else {
    letter.text = base;
    letter.finalAccent = HasGraveOrAcute(c) || (grave && (base == 'A' || base == 'E' || base == 'I' || base == 'O' ||
                                                           base == 'U'));
  }
  return letter;
}

bool IsFoldedLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0x1E9E ||
         (c >= kCommaBelowFirst && c < kCommaBelowFirst + kCommaBelowBase.size()) ||
         (c >= kLatinFirst && c < kLatinFirst + kLatinBase.size() && kLatinBase[c - kLatinFirst] != '.');
}

void AppendOther(std::string& out, char32_t c) {
  switch (c) {
    case 0x2019:  // ’
    case 0x2018:  // ‘
    case '`':
    case 0xB4:  // ´
      out += '\'';
      return;
    case 0x2013:  // –
    case 0x2014:  // —
      out += '-';
      return;
    default:
      break;
  }
  const int byte = cp437::FromUnicode(c);
  out += byte < 0 ? '?' : static_cast<char>(byte);
}

}  // namespace

std::string FoldName(std::string_view utf8) {
  const std::vector<char32_t> points = CodePoints(utf8);
  std::string out;
  bool pendingSpace = false;
  size_t i = 0;
  while (i < points.size()) {
    const char32_t c = points[i++];
    if (IsSpace(c)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    if (!IsFoldedLetter(c)) {
      // A combining mark on no letter is left out.
      if (!IsCombiningMark(c)) AppendOther(out, c);
      continue;
    }
    std::vector<char32_t> marks;
    while (i < points.size() && IsCombiningMark(points[i])) marks.push_back(points[i++]);
    const Letter letter = FoldLetter(c, marks);
    out += letter.text;
    if (letter.finalAccent && (i == points.size() || !IsLetter(points[i]))) out += '\'';
  }
  return out;
}

}  // namespace queries
