#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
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

namespace {

// A range this small is read through rather than bisected: from the file,
// about what one read of the record service's first refill brings.
constexpr uint32_t kScanLimit = 96;

struct Range {
  uint32_t first, end;
};

struct LooseSearch {
  const NameTable& table;
  std::string_view key;
  std::vector<uint16_t> found;
  // The bisections of the file probe some records more than once.
  std::unordered_map<uint32_t, towndb::NameRecord> read;

  const towndb::NameRecord& Name(uint32_t index) {
    auto it = read.find(index);
    if (it == read.end()) it = read.emplace(index, NameAt(table, index)).first;
    return it->second;
  }

  int ComparePrefix(uint32_t index, std::string_view prefix) {
    return std::memcmp(Name(index).name, prefix.data(), prefix.size());
  }

  // First index in [lo, hi) whose name begins with prefix or sorts after
  // it (or, strictly, sorts after every name that begins with it).
  uint32_t FirstNotBefore(std::string_view prefix, uint32_t lo, uint32_t hi, bool strict = false) {
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      const int order = ComparePrefix(mid, prefix);
      if (order < 0 || (strict && order == 0)) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  }

  // The names of [lo, hi) that begin with prefix: one bisection down to the
  // first probe that does, then one each way from there.
  Range NamesBeginningWith(std::string_view prefix, uint32_t lo, uint32_t hi) {
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      const int order = ComparePrefix(mid, prefix);
      if (order < 0) {
        lo = mid + 1;
      } else if (order > 0) {
        hi = mid;
      } else {
        return Range{FirstNotBefore(prefix, lo, mid), FirstNotBefore(prefix, mid + 1, hi, true)};
      }
    }
    return Range{lo, lo};
  }

  // The records of [lo, hi) whose loose key is key, where all of them
  // begin with the same m bytes, whose letters and digits are key's first k.
  void Search(uint32_t lo, uint32_t hi, size_t m, size_t k) {
    if (hi - lo <= kScanLimit || m == towndb::kNameCapacity) {
      for (uint32_t i = lo; i < hi; ++i) {
        const towndb::NameRecord record = i == lo ? NameAt(table, i) : NameAfter(table, i);
        if (LooseKey(std::string_view(record.name, towndb::kNameCapacity)) == key) {
          found.push_back(static_cast<uint16_t>(i));
        }
      }
      return;
    }
    const std::string prefix(Name(lo).name, m);
    // The characters below '0' sort first: each of them, one sub-range at a time.
    uint32_t i = lo;
    while (i < hi) {
      const char c = Name(i).name[m];
      if (static_cast<uint8_t>(c) >= '0') break;
      const uint32_t end = FirstNotBefore(prefix + c, i + 1, hi, true);
      Search(i, end, m + 1, k);
      i = end;
    }
    if (k == key.size()) return;
    // Then the next letter or digit of the key.
    const Range next = NamesBeginningWith(prefix + key[k], i, hi);
    if (next.first < next.end) Search(next.first, next.end, m + 1, k + 1);
  }
};

}  // namespace

std::vector<uint16_t> FindLooseKey(const NameTable& table, std::string_view key) {
  if (key.empty() || key.size() > towndb::kNameCapacity || table.count == 0) return {};
  LooseSearch search{table, key, {}, {}};
  search.Search(0, table.count, 0, 0);
  std::sort(search.found.begin(), search.found.end());
  return search.found;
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
