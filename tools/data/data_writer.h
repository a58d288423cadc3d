// The data writer: from the plain entries table (data/entries.csv) to the
// two scrambled data files. Pure functions over text and byte images; the
// command in data_writer_main.cpp does the file work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geo/coordinates.h"

namespace datawriter {

constexpr size_t kMinEntries = 2;
constexpr size_t kMaxEntries = 32768;  // record indices are 16-bit
using geo::kStoredLatitudeOrigin;
using geo::kStoredLongitudeOrigin;

// One validated row: the name in code page 437, the position in stored
// form and the value as the point record holds it.
struct PlainEntry {
  uint8_t kind = 0;
  std::string name;
  uint8_t province = 0;
  uint16_t latitude = 0;
  uint16_t longitude = 0;
  uint16_t value = 0;
  uint32_t istat = 0;   // a comune's own ISTAT code (kinds 1, 2, 9); 0 for none
  uint32_t liesIn = 0;  // ISTAT code of the comune whose area holds the point; 0 for none
  size_t line = 0;  // line of the table it came from
};

struct DataImages {
  std::vector<uint8_t> names;   // 40 bytes a record, scrambled
  std::vector<uint8_t> points;  // 9 bytes a record, scrambled
  std::vector<uint16_t> nameRecordOf;  // per entry of the table, its name record
};

// Whole arc-seconds of a decimal degree text ("41.89193"), truncated
// toward zero and computed exactly. False for anything but an optional
// minus, digits and at most one point followed by at most 9 digits.
bool ParseDegrees(std::string_view text, int32_t& arcSeconds);

// The stored value of an entry: towns keep their population divided by 50,
// rounded to nearest (clamped at 65535); other kinds keep theirs, which must
// fit 16 bits.
bool StoredValue(uint8_t kind, uint64_t sourceValue, uint16_t& stored);

// Checks a name (UTF-8) against the program's rules and gives its code
// page 437 bytes: upper case, printable, and typed as stored (beyond ASCII
// only Ä Ö Ü and ß). On a fault, fault says what is wrong.
bool ConvertName(std::string_view utf8, std::string& cp437Name, std::string& fault);

// Reads and validates the table. Each fault is one line naming the row
// ("entries.csv:12: ..."). Only comuni of different provinces may share a
// name. The columns istat and lies_in (six-digit codes or empty) are read
// when the table has them. Returns true when there was no fault.
bool ReadEntries(std::string_view tableName, std::string_view csvText, std::vector<PlainEntry>& entries,
                 std::vector<std::string>& faults);

// Sorts, links and scrambles. Fails (with a fault) only on a wrong number of
// entries.
bool BuildDataImages(const std::vector<PlainEntry>& entries, DataImages& images, std::vector<std::string>& faults);

}  // namespace datawriter
