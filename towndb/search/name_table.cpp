#include <vector>

#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {

NameTable NamesFile() { return NameTable{nullptr, towndb::NameCount()}; }

// An index beyond the records held (a point record's link in a damaged
// file) is read from the file, which reports it as the menu's reads do.
towndb::NameRecord NameAt(const NameTable& table, uint32_t index) {
  if (table.records != nullptr && index < table.count) return table.records[index];
  return towndb::ReadNameRecord(index);
}

towndb::NameRecord NameAfter(const NameTable& table, uint32_t index) {
  if (table.records != nullptr && index < table.count) return table.records[index];
  if (table.records != nullptr) return towndb::ReadNameRecord(index);
  return towndb::ReadNextNameRecord();
}

std::vector<towndb::NameRecord> ReadAllNames() {
  std::vector<towndb::NameRecord> names;
  names.reserve(towndb::NameCount());
  if (towndb::NameCount() == 0) return names;
  towndb::SeekNameRecord(0);
  for (uint32_t i = 0; i < towndb::NameCount(); ++i) names.push_back(towndb::ReadNextNameRecord());
  return names;
}

}  // namespace search
