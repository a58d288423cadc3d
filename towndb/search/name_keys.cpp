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
constexpr uint32_t kFewRecords = 4;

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

  // The first index whose name begins with prefix or sorts after it (or,
  // strictly, sorts after every name that begins with it). The bisection
  // runs over the whole table and probes where F1's bisection probes, so
  // that the records F1 read for the same name, and those of the bisections
  // before, are taken from what was read; the answer is the same as within
  // any range known to hold it.
  uint32_t Bound(std::string_view prefix, bool strict) {
    auto before = [&](uint32_t i) {
      const int order = ComparePrefix(i, prefix);
      return order < 0 || (strict && order == 0);
    };
    const uint32_t last = table.count - 1;
    // before(lo) and not before(hi), but for the two ends of the table,
    // which are only looked at when the bisection comes down to them.
    uint32_t lo = 0, hi = last;
    while (hi - lo >= 2) {
      const uint32_t mid = (lo + hi) / 2;
      if (before(mid)) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    if (lo == 0 && !before(0)) return 0;
    if (hi == last && before(last)) return table.count;
    return hi;
  }

  uint32_t FirstNotBefore(std::string_view prefix, uint32_t lo, uint32_t hi, bool strict = false) {
    return std::clamp(Bound(prefix, strict), lo, hi);
  }

  bool BeginsWith(uint32_t index, std::string_view prefix) { return ComparePrefix(index, prefix) == 0; }

  // The records of [lo, hi) that begin with prefix and whose loose key is
  // key, prefix's letters and digits being key's first k. The names that
  // begin with prefix start at lo and end at hi or before: only the first
  // names of each range are looked for, the ends only where a range is
  // split, so that the bisections stay near the ones already made.
  void Search(uint32_t lo, uint32_t hi, const std::string& prefix, size_t k) {
    const size_t m = prefix.size();
    if (hi - lo <= kScanLimit || m == towndb::kNameCapacity) {
      // A few records may have been read already; more are read in one run.
      const bool few = hi - lo <= kFewRecords;
      for (uint32_t i = lo; i < hi; ++i) {
        const towndb::NameRecord record = few ? Name(i) : i == lo ? NameAt(table, i) : NameAfter(table, i);
        if (std::memcmp(record.name, prefix.data(), m) != 0) break;
        if (LooseKey(std::string_view(record.name, towndb::kNameCapacity)) == key) {
          found.push_back(static_cast<uint16_t>(i));
        }
      }
      return;
    }
    // The characters below '0' sort first: each of them, one sub-range at a time.
    uint32_t i = lo;
    while (i < hi && BeginsWith(i, prefix)) {
      const char c = Name(i).name[m];
      if (static_cast<uint8_t>(c) >= '0') break;
      const uint32_t end = FirstNotBefore(prefix + c, i + 1, hi, true);
      Search(i, end, prefix + c, k);
      i = end;
    }
    if (k == key.size()) return;
    // Then the next letter or digit of the key.
    const std::string next = prefix + key[k];
    const uint32_t first = FirstNotBefore(next, i, hi);
    if (first < hi && BeginsWith(first, next)) Search(first, hi, next, k + 1);
  }
};

}  // namespace

std::vector<uint16_t> FindLooseKey(const NameTable& table, std::string_view key, const NameProbes& read) {
  if (key.empty() || key.size() > towndb::kNameCapacity || table.count == 0) return {};
  LooseSearch search{table, key, {}, {}};
  for (const auto& [index, record] : read) search.read.emplace(index, record);
  search.Search(0, table.count, "", 0);
  std::sort(search.found.begin(), search.found.end());
  return search.found;
}

LooseIndex BuildLooseIndex(const NameTable& table) {
  LooseIndex index;
  index.keys.reserve(table.count);
  for (uint32_t i = 0; i < table.count; ++i) {
    const towndb::NameRecord record = i == 0 ? NameAt(table, 0) : NameAfter(table, i);
    index.keys.emplace_back(LooseKey(std::string_view(record.name, towndb::kNameCapacity)), static_cast<uint16_t>(i));
  }
  std::sort(index.keys.begin(), index.keys.end());
  return index;
}

std::vector<uint16_t> FindLooseKey(const LooseIndex& index, std::string_view key) {
  std::vector<uint16_t> found;
  if (key.empty() || key.size() > towndb::kNameCapacity) return found;
  auto it = std::lower_bound(index.keys.begin(), index.keys.end(), key,
                             [](const std::pair<std::string, uint16_t>& entry, std::string_view k) { return entry.first < k; });
  for (; it != index.keys.end() && it->first == key; ++it) found.push_back(it->second);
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

void ForEachFragmentMatch(const NameTable& table, std::string_view fragment,
                          const std::function<void(uint16_t, const towndb::NameRecord&)>& visit) {
  if (table.records != nullptr) {
    for (uint32_t i = 0; i < table.count; ++i) {
      if (NameHoldsFragment(table.records[i], fragment)) visit(static_cast<uint16_t>(i), table.records[i]);
    }
    return;
  }
  // The file a block at a time, unscrambled in place; only a name whose own
  // bytes hold the fragment becomes a record (a match in the padded name
  // lies in those bytes, for a fragment without spaces at its ends).
  constexpr uint32_t kBlockRecords = 16384 / towndb::kNameRecordSize;
  uint8_t block[kBlockRecords * towndb::kNameRecordSize];
  if (table.count > 0) towndb::SeekNameRecord(0);
  for (uint32_t scanned = 0; scanned < table.count;) {
    const uint32_t count = towndb::ReadNextPlainNameRecords(block, std::min(kBlockRecords, table.count - scanned));
    if (count == 0) break;
    for (uint32_t r = 0; r < count; ++r) {
      const uint8_t* plain = block + static_cast<size_t>(r) * towndb::kNameRecordSize;
      const std::string_view stored(reinterpret_cast<const char*>(plain + towndb::kNameOffset), towndb::kNameCapacity);
      const bool trimmed = !fragment.empty() && fragment.front() != ' ' && fragment.back() != ' ';
      if (trimmed && stored.find(fragment) == std::string_view::npos) continue;
      const towndb::NameRecord record = towndb::NameRecordFromPlain(plain);
      if (NameHoldsFragment(record, fragment)) visit(static_cast<uint16_t>(scanned + r), record);
    }
    scanned += count;
  }
}

std::vector<uint16_t> FindFragment(const NameTable& table, std::string_view fragment) {
  std::vector<uint16_t> indices;
  ForEachFragmentMatch(table, fragment, [&](uint16_t index, const towndb::NameRecord&) { indices.push_back(index); });
  return indices;
}

}  // namespace search
