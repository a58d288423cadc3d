/*
 * Turns code page 437 names and typed text into capital ASCII keys that compare byte for byte, and
 * expands abbreviated saints' words. One byte test decides what belongs to a word, and one append
 * step writes that byte, so LetterKey, KeyWords and TypedWords agree on how a letter is spelt.
 * TypedWords and SaintReadings try the abbreviation table at each word's start before falling back
 * to the plain run of letters. One static table holds the saints' words, and references and views
 * handed out from it stay valid until the program ends.
 */
#include "queries/find_keys.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace queries {
namespace {

// It lies beyond the accented table, which ends at 0xA5, so testing and appending both handle it
// apart.
constexpr uint8_t kSharpS = 0xE1;
constexpr uint8_t kFirstAccented = 0x80;
// Code page 437's letters from 0x80 to 0xA5 by their base letter; '.' for
// the signs among them, 'a', 'o' and 'u' for the umlauts, '2' for Æ and æ.
constexpr std::string_view kAccentedBase = "CuEAaAACEEEIIIaAE22OoOUUYou.....AIOUNN";

bool IsLetterByte(uint8_t byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) return true;
  if (byte == kSharpS) return true;
  return byte >= kFirstAccented && byte < kFirstAccented + kAccentedBase.size() &&
         kAccentedBase[byte - kFirstAccented] != '.';
}

// The byte must have passed IsLetterByte: from 0x80 up it indexes the table unchecked, and a byte
// such as 0xB0 would read past its end.
void AppendLetter(std::string& key, uint8_t byte, Umlauts umlauts) {
  if (byte >= 'a' && byte <= 'z') {
    key += static_cast<char>(byte - 'a' + 'A');
  } else if (byte < kFirstAccented) {
    key += static_cast<char>(byte);
  } else if (byte == kSharpS) {
    key += "SS";
  } else {
    const char base = kAccentedBase[byte - kFirstAccented];
    if (base == '2') {
      key += "AE";
    } else if (base >= 'a' && base <= 'z') {
      key += static_cast<char>(base - 'a' + 'A');
      // Only the table's lower-case bases get the E: 0x99 (Ö) has 'o' and gives OE, while 0x95 (ò)
      // has 'O' and stays O.
      if (umlauts == Umlauts::SpelledOut) key += 'E';
    } else {
      key += base;
    }
  }
}

// Empty readings mean the word is written out already: it has a class but expands to nothing.
struct Saint {
  std::string_view word;
  std::vector<std::string> readings;
  std::string_view saintClass;
};

// The order of a word's readings matters, as SaintReadings returns its keys in that order and may
// stop before the last.
const std::array<Saint, 11>& Saints() {
  static const std::array<Saint, 11> saints = {{
      {"S", {"SAN", "SANTO", "SANTA", "SANT"}, "#S"},
      {"STA", {"SANTA"}, "#S"},
      {"STO", {"SANTO"}, "#S"},
      {"SS", {"SANTI"}, "#SS"},
      {"ST", {"SAINT", "SANKT"}, "#ST"},
      {"SANKT", {"ST"}, "#ST"},
      {"SAN", {}, "#S"},
      {"SANTO", {}, "#S"},
      {"SANTA", {}, "#S"},
      {"SANT", {}, "#S"},
      {"SANTI", {}, "#SS"},
  }};
  return saints;
}

const Saint* SaintOf(std::string_view word) {
  for (const Saint& saint : Saints()) {
    if (saint.word == word) return &saint;
  }
  // SAINT has no readings of its own; it belongs to ST's class.
  static const Saint kSaint = {"SAINT", {}, "#ST"};
  return word == kSaint.word ? &kSaint : nullptr;
}

// The abbreviations as typed, longest first: the ones ending in a period
// may run into the next word (S.SEVERO), the others end at a non-letter.
struct Written {
  std::string_view text;
  std::string_view word;
};
// S.TA and S.TO must stand before S., which may run into the next word and would otherwise split
// S.TA into S and TA.
constexpr Written kWritten[] = {
    {"S.TA", "STA"}, {"S.TO", "STO"}, {"STA.", "STA"}, {"STO.", "STO"}, {"SS.", "SS"}, {"ST.", "ST"},
    {"S.", "S"},     {"STA", "STA"},  {"STO", "STO"},  {"SS", "SS"},    {"ST", "ST"},  {"S", "S"},
};

// The abbreviation written at text[at], a word's start; its length.
std::string_view AbbreviationAt(std::string_view text, size_t at, size_t& length) {
  for (const Written& w : kWritten) {
    // compare clamps to what is left of the text, so an entry longer than the rest simply fails to
    // match; at itself must not exceed the text's size.
    if (text.compare(at, w.text.size(), w.text) != 0) continue;
    const size_t end = at + w.text.size();
    // In S.TARCISIO the entry S.TA matches but a letter follows, so the search goes on to S. and
    // leaves TARCISIO as the next word.
    const bool endsWord = end == text.size() || !IsLetterByte(static_cast<uint8_t>(text[end]));
    // S.TA and S.TO, and the bare forms, end at a non-letter.
    if (w.text.back() != '.' && !endsWord) continue;
    // The length as typed, not that of the word returned: S.TA advances the caller by 4 though STA
    // has 3 letters. Without a match it is left untouched.
    length = w.text.size();
    return w.word;
  }
  return {};
}

size_t WordEnd(std::string_view text, size_t at) {
  while (at < text.size() && IsLetterByte(static_cast<uint8_t>(text[at]))) ++at;
  return at;
}

}  // namespace

// Spaces and punctuation vanish, so SANT'ELIA gives SANTELIA, and text without a letter or digit
// gives an empty key. The key can outgrow the reserved size, as ß and Æ write two letters.
std::string LetterKey(std::string_view cp437, Umlauts umlauts) {
  std::string key;
  key.reserve(cp437.size());
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (IsLetterByte(byte)) AppendLetter(key, byte, umlauts);
  }
  return key;
}

// An apostrophe parts words here: SANT'ELIA gives SANT and ELIA. No word is empty, since every
// byte of a run writes at least one letter.
std::vector<std::string> KeyWords(std::string_view cp437, Umlauts umlauts) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < cp437.size()) {
    if (!IsLetterByte(static_cast<uint8_t>(cp437[i]))) {
      ++i;
      continue;
    }
    const size_t end = WordEnd(cp437, i);
    words.push_back(LetterKey(cp437.substr(i, end - i), umlauts));
    i = end;
  }
  return words;
}

// The result is a view into the argument, whose text must outlive it. An unclosed bracket leaves
// the name whole; otherwise everything from the first " (" on is dropped, even text after the
// closing bracket.
std::string_view OwnName(std::string_view cp437) {
  const size_t open = cp437.find(" (");
  if (open == std::string_view::npos || cp437.find(')', open) == std::string_view::npos) return cp437;
  return cp437.substr(0, open);
}

// Compares exactly, so the word must already be in LetterKey's capitals.
bool IsStopWord(std::string_view word) {
  static constexpr std::string_view kStopWords[] = {
      // Italian
      "A", "AD", "AI", "AGLI", "AL", "ALL", "ALLA", "ALLE", "ALLO", "CON", "D", "DA", "DAGLI", "DAI", "DAL", "DALL",
      "DALLA", "DALLE", "DE", "DEGLI", "DEI", "DEL", "DELL", "DELLA", "DELLE", "DELLO", "DI", "E", "ED", "FRA", "GLI",
      "I", "IL", "IN", "L", "LA", "LE", "LO", "NEI", "NEL", "NELL", "NELLA", "NELLE", "PER", "SU", "SUI", "SUL",
      "SULL", "SULLA", "SULLE", "TRA",
      // German, French, Ladin
      "AM", "AN", "AUF", "BEI", "DAS", "DER", "DIE", "IM", "UND", "AU", "AUX", "DES", "DU", "EN", "ET", "LES", "SUR",
  };
  return std::find(std::begin(kStopWords), std::end(kStopWords), word) != std::end(kStopWords);
}

// Narrower than having readings: SANKT has one but is not listed, so the words step in
// find_query.cpp still looks it up as a content word.
bool IsAbbreviation(std::string_view word) {
  return word == "S" || word == "STA" || word == "STO" || word == "SS" || word == "ST";
}

const std::vector<std::string>& ReadingsOf(std::string_view abbreviation) {
  // A lasting empty list, so that callers can hold the returned reference for unknown words too.
  static const std::vector<std::string> kNone;
  const Saint* saint = SaintOf(abbreviation);
  return saint == nullptr ? kNone : saint->readings;
}

std::string_view SaintClass(std::string_view word) {
  const Saint* saint = SaintOf(word);
  return saint == nullptr ? std::string_view() : saint->saintClass;
}

// The order of the arguments does not matter. Words match when equal, when one is a reading of the
// other, or when they share a reading: S and STA share SANTA, but STA and STO share none and
// differ despite their common class.
bool WordsMatch(std::string_view typed, std::string_view stored) {
  if (typed == stored) return true;
  // Only the saints' words, all beginning with S, have readings.
  if (typed.empty() || stored.empty() || (typed[0] != 'S' && stored[0] != 'S')) return false;
  const std::vector<std::string>& typedReadings = ReadingsOf(typed);
  const std::vector<std::string>& storedReadings = ReadingsOf(stored);
  if (std::find(typedReadings.begin(), typedReadings.end(), stored) != typedReadings.end()) return true;
  if (std::find(storedReadings.begin(), storedReadings.end(), typed) != storedReadings.end()) return true;
  for (const std::string& reading : typedReadings) {
    if (std::find(storedReadings.begin(), storedReadings.end(), reading) != storedReadings.end()) return true;
  }
  return false;
}

std::vector<std::string> TypedWords(std::string_view folded) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < folded.size()) {
    if (!IsLetterByte(static_cast<uint8_t>(folded[i]))) {
      ++i;
      continue;
    }
    size_t length = 0;
    // Tried only where a word starts, so SASSO stays whole, while after the S. of S.SEVERO the
    // next turn starts at SEVERO.
    const std::string_view abbreviation = AbbreviationAt(folded, i, length);
    if (!abbreviation.empty()) {
      words.emplace_back(abbreviation);
      i += length;
      continue;
    }
    const size_t end = WordEnd(folded, i);
    // Umlauts are always written plain here; WordsInOrder and BeginsName make up for it by
    // comparing with a name's spelled-out form too.
    words.push_back(LetterKey(folded.substr(i, end - i)));
    i = end;
  }
  return words;
}

std::vector<std::string> SaintReadings(std::string_view folded) {
  // The text as a row of parts, each with its ways of being read.
  std::vector<std::vector<std::string>> parts;
  bool any = false, plain = false;
  size_t i = 0;
  while (i < folded.size()) {
    if (!IsLetterByte(static_cast<uint8_t>(folded[i]))) {
      ++i;
      continue;
    }
    size_t length = 0;
    std::string_view word = AbbreviationAt(folded, i, length);
    if (word.empty()) {
      length = WordEnd(folded, i) - i;
      word = folded.substr(i, length);
    }
    const std::vector<std::string>& readings = ReadingsOf(word);
    // The readings replace the word and do not include it. SANKT counts as an abbreviation here as
    // well, so SANKT PETER gives STPETER.
    if (readings.empty()) {
      parts.push_back({LetterKey(word)});
      plain = true;
    } else {
      parts.push_back(readings);
      any = true;
    }
    i += length;
  }
  // Abbreviations alone are no name.
  if (!any || !plain) return {};
  std::vector<std::string> keys;
  // One index per part, counted like an odometer. Every part has at least one reading, so starting
  // at zero is valid. S. ANNA gives SANANNA, SANTOANNA, SANTAANNA and SANTANNA: ANNA's single
  // choice wraps each time and carries into S.
  std::vector<size_t> choice(parts.size(), 0);
  // The cap bounds the growth: four S. before a name would make 256 keys, and the 64 kept all read
  // the first one as SAN.
  while (keys.size() < kMostReadings) {
    std::string key;
    for (size_t p = 0; p < parts.size(); ++p) key += parts[p][choice[p]];
    keys.push_back(key);
    // The next choice, the last part varying fastest.
    size_t p = parts.size();
    while (p > 0 && ++choice[p - 1] == parts[p - 1].size()) choice[--p] = 0;
    // Every part has wrapped back to its first reading, so all combinations are out.
    if (p == 0) break;
  }
  return keys;
}

}  // namespace queries
