#include <cstring>
#include <string>

#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {
namespace {

// Names compare over all 35 characters as unsigned bytes, the order of the
// names file.
int CompareName(const towndb::NameRecord& record, const std::string& key) {
  return std::memcmp(record.name, key.data(), towndb::kNameCapacity);
}

}  // namespace

// Bisection over the names; the index sums stay in 16 bits like the record
// indices they add.
NameMatch FindName(const NameTable& table, const std::string& key, NameProbes* probes) {
  NameMatch match;
  if (table.count == 0 || key.size() < towndb::kNameCapacity) return match;
  uint16_t lo = 0;
  uint16_t hi = static_cast<uint16_t>(table.count - 1);
  uint16_t& index = match.index;
  towndb::NameRecord& record = match.name;
  bool& found = match.found;
  do {
    if (static_cast<uint16_t>(hi - lo) < 2) {
      index = lo;
      record = NameAt(table, index);
      if (probes != nullptr) probes->emplace_back(index, record);
      if (CompareName(record, key) == 0) {
        found = true;
      } else {
        index = static_cast<uint16_t>(index + 1);
        // A file of one record has no second one to read.
        if (index < table.count) {
          record = NameAfter(table, index);
          if (probes != nullptr) probes->emplace_back(index, record);
          found = CompareName(record, key) == 0;
        }
        if (!found) lo = hi;
      }
    } else {
      index = static_cast<uint16_t>(static_cast<uint16_t>(lo + hi) / 2);
      record = NameAt(table, index);
      if (probes != nullptr) probes->emplace_back(index, record);
      const int order = CompareName(record, key);
      if (order == 0) {
        found = true;
      } else if (order < 0) {
        lo = index;
      } else {
        hi = index;
      }
    }
  } while (!found && lo != hi);
  return match;
}

std::vector<uint16_t> IndicesSharingName(const NameTable& table, uint16_t index, const towndb::NameRecord& record) {
  auto same = [&](uint32_t i) {
    return std::memcmp(NameAt(table, i).name, record.name, towndb::kNameCapacity) == 0;
  };
  uint32_t first = index;
  while (first > 0 && same(first - 1)) --first;
  uint32_t last = index;
  while (last + 1 < table.count && same(last + 1)) ++last;
  std::vector<uint16_t> indices;
  for (uint32_t i = first; i <= last; ++i) indices.push_back(static_cast<uint16_t>(i));
  return indices;
}

}  // namespace search
