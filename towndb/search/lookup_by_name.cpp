#include <cstring>
#include <string>

#include "app/messages.h"
#include "forms/forms.h"
#include "geo/panel.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace search {
namespace {

// Names compare over all 35 characters as unsigned bytes, the order of the
// names file.
int CompareName(const towndb::NameRecord& record, const std::string& key) {
  return std::memcmp(record.name, key.data(), towndb::kNameCapacity);
}

// Bisection over the names file; the index sums stay in 16 bits like the
// record indices they add.
bool FindName(const std::string& key, uint16_t& index, towndb::NameRecord& record) {
  const uint32_t count = towndb::NameCount();
  if (count == 0) return false;
  uint16_t lo = 0;
  uint16_t hi = static_cast<uint16_t>(count - 1);
  bool found = false;
  do {
    if (static_cast<uint16_t>(hi - lo) < 2) {
      index = lo;
      record = towndb::ReadNameRecord(index);
      if (CompareName(record, key) == 0) {
        found = true;
      } else {
        index = static_cast<uint16_t>(index + 1);
        // A file of one record has no second one to read.
        if (index < count) {
          record = towndb::ReadNextNameRecord();
          found = CompareName(record, key) == 0;
        }
        if (!found) lo = hi;
      }
    } else {
      index = static_cast<uint16_t>(static_cast<uint16_t>(lo + hi) / 2);
      record = towndb::ReadNameRecord(index);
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
  return found;
}

}  // namespace

void LookupByName() {
  std::string key = forms::UpperCaseCopy(forms::ReadField(panel::TownNameField));
  key.resize(towndb::kNameCapacity, ' ');
  panel::ClearPanel();
  forms::WriteField(panel::TownNameField, key);
  if (forms::TrimSpaces(key).empty()) {
    forms::WriteField(panel::MessageField, app::MessageText(7));
    return;
  }

  uint16_t index = 0;
  towndb::NameRecord name;
  if (!FindName(key, index, name)) {
    forms::WriteField(panel::MessageField, app::MessageText(8));
    return;
  }

  const towndb::PointRecord point = towndb::ReadPointRecord(name.pointIndex);
  if (point.nameIndex != index) forms::WriteField(panel::MessageField, app::MessageText(9));
  panel::ShowEntry(name, point, point.kind);
}

}  // namespace search
