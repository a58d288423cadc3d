#include <vector>

#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {

NameTable NamesFile() { return NameTable{nullptr, towndb::NameCount()}; }

towndb::NameRecord NameAt(const NameTable& table, uint32_t index) {
  if (table.records != nullptr) return table.records[index];
  return towndb::ReadNameRecord(index);
}

towndb::NameRecord NameAfter(const NameTable& table, uint32_t index) {
  if (table.records != nullptr) return table.records[index];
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
