// What --find looks a typed name up in once F1's bisection has found
// nothing: every name by its letters, the official names of the comuni and
// their sides, the exonyms, every word of every name, and where each entry
// is today. Made once, from the names held in memory and bruvex.ita, the
// first time a search needs it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "towndb/towndb.h"

namespace queries {

using Indices = std::vector<uint16_t>;
constexpr uint16_t kNoProvince = 0xFFFF;

// Keys and the name records they lead to, each record once a key.
struct KeyTable {
  std::unordered_map<std::string, Indices> keys;
  void Add(const std::string& key, uint16_t record);
  const Indices& Find(const std::string& key) const;
};

struct IndexedWord {
  std::string plain;    // Ä Ö Ü as A O U
  std::string spelled;  // as AE OE UE; empty when the word has none
};

struct IndexedName {
  std::vector<IndexedWord> words;  // of the whole name
  uint8_t ownWords = 0;            // the first ones, before the brackets
  towndb::EntryKind kind = 0;
  towndb::ProvinceNumber menuProvince = 0;
  uint16_t todayProvince = kNoProvince;  // of its comune, in Today().provinces
};

// The provinces a typed province stands for: by today's code or name, or
// by the menu's; or the whole country ("Florence, Italy").
struct ProvinceChoice {
  std::vector<uint16_t> today;
  std::vector<towndb::ProvinceNumber> menu;
  bool anywhere = false;
};

struct FindIndex {
  std::vector<IndexedName> names;  // by name record
  KeyTable letters;                // both ways of writing the umlauts
  KeyTable official;               // official names and each side of their '/' and " - "
  KeyTable exonyms;                // the aliases of bruvex.ita, both ways of writing the umlauts
  std::unordered_map<std::string, Indices> wordPostings;  // the names holding a word, in order
  std::vector<uint16_t> recordOfComune;                   // the Italian name record of each comune
  std::unordered_map<uint32_t, uint16_t> comuneOfIstat;   // 58091 for ROMA's comune
  std::unordered_map<std::string, uint16_t> comuneOfCadastral;  // "H501"
  std::unordered_map<std::string, ProvinceChoice> provinces;  // by the letter key of what is typed
  size_t mostWords = 0;
};

// The index, made on the first call; nullptr when bruvex.ita cannot be
// read (TodayFailure() says why).
const FindIndex* TheFindIndex();
void ForgetFindIndex();

// Whether the entry lies in one of the provinces chosen.
bool InProvince(const IndexedName& name, const ProvinceChoice& choice);

}  // namespace queries
