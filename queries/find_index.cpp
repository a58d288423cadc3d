#include "queries/find_index.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "queries/find_keys.h"
#include "queries/name_rule.h"
#include "queries/session.h"
#include "queries/today_places.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/today/today.h"

namespace queries {
namespace {

bool IsComune(towndb::EntryKind kind) { return kind == 1 || kind == 2 || kind == 9; }

// The letter key of a UTF-8 name; only a name beyond ASCII needs the name rule first.
std::string Utf8LetterKey(const std::string& utf8, Umlauts umlauts = Umlauts::Plain) {
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  return LetterKey(ascii ? utf8 : FoldName(utf8), umlauts);
}

// "Bolzano/Bozen", "Castel San Pietro - Terme": the sides of a name at its
// slashes and its " - ", or none when it has a single one.
std::vector<std::string> SidesOf(const std::string& utf8) {
  std::vector<std::string> sides;
  size_t start = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const size_t width = utf8[i] == '/' ? 1 : utf8.compare(i, 3, " - ") == 0 ? 3 : 0;
    if (width == 0) continue;
    sides.push_back(utf8.substr(start, i - start));
    start = i + width;
    i += width - 1;
  }
  if (sides.empty()) return sides;
  sides.push_back(utf8.substr(start));
  return sides;
}

// Code page 437's Ä Ö Ü ä ö ü and ß: the letters whose keys have two forms.
bool HasUmlauts(std::string_view cp437) {
  return cp437.find_first_of("\x8E\x99\x9A\x84\x94\x81\xE1") != std::string_view::npos;
}

void AddWords(IndexedName& indexed, std::string_view name) {
  std::vector<std::string> plain = KeyWords(name, Umlauts::Plain);
  std::vector<std::string> spelled = HasUmlauts(name) ? KeyWords(name, Umlauts::SpelledOut) : std::vector<std::string>{};
  for (size_t i = 0; i < plain.size(); ++i) {
    std::string other = spelled.empty() || spelled[i] == plain[i] ? std::string() : std::move(spelled[i]);
    indexed.words.push_back(IndexedWord{std::move(plain[i]), std::move(other)});
  }
}

void Post(FindIndex& index, const std::string& key, uint16_t record) {
  Indices& postings = index.wordPostings[key];
  if (postings.empty() || postings.back() != record) postings.push_back(record);
}

void IndexName(FindIndex& index, uint16_t record, const towndb::NameRecord& name) {
  const std::string text = text::TrimSpaces(std::string_view(name.name, towndb::kNameCapacity));
  IndexedName& indexed = index.names[record];
  indexed.kind = name.kind;
  indexed.menuProvince = name.province;
  AddWords(indexed, OwnName(text));
  indexed.ownWords = static_cast<uint8_t>(indexed.words.size());
  if (OwnName(text).size() < text.size()) AddWords(indexed, text.substr(OwnName(text).size()));
  index.mostWords = std::max(index.mostWords, indexed.words.size());

  index.letters.Add(LetterKey(text, Umlauts::Plain), record);
  if (HasUmlauts(text)) index.letters.Add(LetterKey(text, Umlauts::SpelledOut), record);

  for (const IndexedWord& word : indexed.words) {
    Post(index, word.plain, record);
    if (!word.spelled.empty()) Post(index, word.spelled, record);
    const std::string_view saintClass = SaintClass(word.plain);
    if (!saintClass.empty()) Post(index, std::string(saintClass), record);
    // A name's own abbreviation (S.ANTONIO) is found by the words it stands for.
    if (IsAbbreviation(word.plain)) {
      for (const std::string& reading : ReadingsOf(word.plain)) Post(index, reading, record);
    }
  }
}

void AddProvinceKey(FindIndex& index, std::string_view cp437, uint16_t today, towndb::ProvinceNumber menu) {
  const std::string key = LetterKey(cp437);
  if (key.empty()) return;
  ProvinceChoice& choice = index.provinces[key];
  if (today != kNoProvince && std::find(choice.today.begin(), choice.today.end(), today) == choice.today.end()) {
    choice.today.push_back(today);
  }
  if (menu != 0 && std::find(choice.menu.begin(), choice.menu.end(), menu) == choice.menu.end()) {
    choice.menu.push_back(menu);
  }
}

void IndexProvinces(FindIndex& index, const TodayTables& today) {
  for (uint16_t p = 0; p < today.provinces.size(); ++p) {
    AddProvinceKey(index, today.provinces[p].code, p, 0);
    // "Forlì-Cesena", "Bolzano/Bozen": the whole name and each of its parts.
    const std::string& whole = today.provinces[p].name;
    std::vector<std::string> forms = SidesOf(whole);
    forms.push_back(whole);
    size_t start = 0;
    for (size_t dash; whole.find('-') != std::string::npos; start = dash + 1) {
      dash = whole.find('-', start);
      if (dash == std::string::npos) break;
      forms.push_back(whole.substr(start, dash - start));
    }
    if (start > 0) forms.push_back(whole.substr(start));
    for (const std::string& form : forms) AddProvinceKey(index, Utf8LetterKey(form), p, 0);
  }
  for (towndb::ProvinceNumber n = 1; n <= towndb::kProvinceCount; ++n) {
    AddProvinceKey(index, towndb::ProvinceCode(n), kNoProvince, n);
    AddProvinceKey(index, towndb::ProvinceName(n), kNoProvince, n);
  }
  // The country in its four languages.
  for (const char* country : {"ITALIA", "ITALY", "ITALIE", "ITALIEN"}) index.provinces[country].anywhere = true;
}

void IndexComuni(FindIndex& index, const TodayTables& today) {
  index.recordOfComune.assign(today.comuni.size(), 0xFFFF);
  std::vector<uint16_t> germanRecord(today.comuni.size(), 0xFFFF);
  for (uint32_t r = 0; r < index.names.size() && r < today.entryComuni.size(); ++r) {
    IndexedName& name = index.names[r];
    const today::EntryComuni& comuni = today.entryComuni[r];
    const bool comune = IsComune(name.kind) && comuni.own != today::kNoComune;
    const uint16_t c = comune ? comuni.own : comuni.liesIn;
    if (c != today::kNoComune && c < today.comuni.size()) name.todayProvince = today.comuni[c].province;
    if (!comune || c >= today.comuni.size()) continue;
    (name.kind == 9 ? germanRecord : index.recordOfComune)[c] = static_cast<uint16_t>(r);
  }
  for (uint16_t c = 0; c < today.comuni.size(); ++c) {
    index.comuneOfIstat.emplace(today.comuni[c].istat, c);
    index.comuneOfCadastral.emplace(today.comuni[c].cadastral, c);
    const uint16_t italian = index.recordOfComune[c];
    if (italian == 0xFFFF) continue;
    const std::string& name = today.comuni[c].name;
    index.official.Add(Utf8LetterKey(name), italian);
    const std::vector<std::string> sides = SidesOf(name);
    for (size_t s = 0; s < sides.size(); ++s) {
      // The second side of "Bolzano/Bozen" is the German name.
      const bool german = s == 1 && sides.size() == 2 && germanRecord[c] != 0xFFFF && name.find('/') != std::string::npos;
      index.official.Add(Utf8LetterKey(sides[s]), german ? germanRecord[c] : italian);
    }
  }
}

std::unique_ptr<FindIndex>& Held() {
  static std::unique_ptr<FindIndex> index;
  return index;
}

}  // namespace

void KeyTable::Add(const std::string& key, uint16_t record) {
  if (key.empty()) return;
  Indices& records = keys[key];
  if (std::find(records.begin(), records.end(), record) == records.end()) records.push_back(record);
}

const Indices& KeyTable::Find(const std::string& key) const {
  static const Indices kNone;
  const auto it = keys.find(key);
  return it == keys.end() ? kNone : it->second;
}

const FindIndex* TheFindIndex() {
  std::unique_ptr<FindIndex>& held = Held();
  if (held) return held.get();
  if (!LoadTodayTables()) return nullptr;
  auto index = std::make_unique<FindIndex>();
  index->wordPostings.reserve(2 * Names().count);
  index->letters.keys.reserve(2 * Names().count);
  // Every name once: those a batch holds in memory, else read for this index alone.
  const search::NameTable& table = Names();
  const std::vector<towndb::NameRecord> read = table.records == nullptr ? search::ReadAllNames() : std::vector<towndb::NameRecord>{};
  const towndb::NameRecord* records = table.records == nullptr ? read.data() : table.records;
  index->names.resize(table.count);
  for (uint32_t r = 0; r < table.count; ++r) IndexName(*index, static_cast<uint16_t>(r), records[r]);
  for (const today::Exonym& exonym : Today().exonyms) {
    if (exonym.nameRecord >= table.count) continue;
    index->exonyms.Add(Utf8LetterKey(exonym.alias, Umlauts::Plain), exonym.nameRecord);
    index->exonyms.Add(Utf8LetterKey(exonym.alias, Umlauts::SpelledOut), exonym.nameRecord);
  }
  IndexComuni(*index, Today());
  IndexProvinces(*index, Today());
  held = std::move(index);
  return held.get();
}

void ForgetFindIndex() { Held().reset(); }

bool InProvince(const IndexedName& name, const ProvinceChoice& choice) {
  return choice.anywhere || std::find(choice.today.begin(), choice.today.end(), name.todayProvince) != choice.today.end() ||
         std::find(choice.menu.begin(), choice.menu.end(), name.menuProvince) != choice.menu.end();
}

}  // namespace queries
