#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {
namespace {

// Code page 437: the accented letters (0x80-0x9A, 0xA0-0xA5) and sharp s.
bool IsNameLetter(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         (byte >= 0x80 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5) || byte == 0xE1;
}

char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// First index in [lo, hi) whose name begins with prefix or sorts after it.
uint32_t FirstNotBefore(const NameTable& table, std::string_view prefix, uint32_t lo, uint32_t hi) {
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    const towndb::NameRecord record = NameAt(table, mid);
    if (std::memcmp(record.name, prefix.data(), prefix.size()) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

template <typename Keep>
std::vector<uint16_t> IndicesWhere(const NameTable& table, Keep keep) {
  std::vector<uint16_t> indices;
  for (uint32_t i = 0; i < table.count; ++i) {
    const towndb::NameRecord record = i == 0 ? NameAt(table, 0) : NameAfter(table, i);
    if (keep(record)) indices.push_back(static_cast<uint16_t>(i));
  }
  return indices;
}

}  // namespace

std::string LooseKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (IsNameLetter(static_cast<uint8_t>(c))) key += Capital(c);
  }
  return key;
}

std::vector<uint16_t> FindLooseKey(const NameTable& table, std::string_view key) {
  std::vector<uint16_t> found;
  if (key.empty() || key.size() > towndb::kNameCapacity || table.count == 0) return found;
  const uint32_t keyStart = FirstNotBefore(table, key, 0, table.count);
  uint32_t from = 0;
  // A name whose loose key is key begins with key's first p characters and
  // then, at p, its first character that is not a letter or digit.
  for (size_t p = 1; p <= key.size(); ++p) {
    const std::string_view prefix = key.substr(0, p);
    from = p == key.size() ? keyStart : FirstNotBefore(table, prefix, from, keyStart);
    for (uint32_t i = from; i < table.count; ++i) {
      const towndb::NameRecord record = i == from ? NameAt(table, i) : NameAfter(table, i);
      if (std::memcmp(record.name, prefix.data(), p) != 0) break;
      if (p < towndb::kNameCapacity && static_cast<uint8_t>(record.name[p]) >= '0') break;
      if (LooseKey(std::string_view(record.name, towndb::kNameCapacity)) == key) {
        found.push_back(static_cast<uint16_t>(i));
      }
    }
  }
  return found;
}

std::vector<std::string> NameWords(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name) {
    if (IsNameLetter(static_cast<uint8_t>(c))) {
      word += Capital(c);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::vector<uint16_t> FindWordsInOrder(const NameTable& table, const std::vector<std::string>& words) {
  if (words.empty()) return {};
  return IndicesWhere(table, [&](const towndb::NameRecord& record) {
    const std::vector<std::string> own = NameWords(std::string_view(record.name, towndb::kNameCapacity));
    size_t next = 0;
    for (const std::string& word : own) {
      if (next < words.size() && word == words[next]) ++next;
    }
    return next == words.size();
  });
}

bool NameHoldsFragment(const towndb::NameRecord& record, std::string_view fragment) {
  // The 35 characters as they lie in the record: no copy per record read.
  return std::string_view(record.name, towndb::kNameCapacity).find(fragment) != std::string_view::npos;
}

std::vector<uint16_t> FindFragment(const NameTable& table, std::string_view fragment) {
  return IndicesWhere(table, [&](const towndb::NameRecord& record) { return NameHoldsFragment(record, fragment); });
}

}  // namespace search
