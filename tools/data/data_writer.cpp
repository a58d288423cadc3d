#include "tools/data/data_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>

#include "platform/cp437/cp437.h"
#include "text/utf8.h"
#include "tools/data/csv_table.h"
#include "towndb/scramble_keys.h"
#include "towndb/towndb.h"

namespace datawriter {
namespace {

constexpr uint8_t kMaxProvince = 103;

bool ParseUnsigned(std::string_view text, uint64_t& value);

// An ISTAT code of six digits, or empty for none (0).
bool ParseCode(std::string_view text, uint32_t& code) {
  code = 0;
  if (text.empty()) return true;
  uint64_t value = 0;
  if (text.size() != 6 || !ParseUnsigned(text, value) || value == 0) return false;
  code = static_cast<uint32_t>(value);
  return true;
}

bool ParseUnsigned(std::string_view text, uint64_t& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string Hex(char32_t codePoint) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
  return buffer;
}

// The letters beyond ASCII a stored name may hold: the menu upper-cases only
// a to z, so a name must be typed as it is stored, and German keyboards type
// these (Ä Ö Ü in upper case, and ß).
bool IsTypedUpperCase(uint8_t byte) { return byte == 0x8E || byte == 0x99 || byte == 0x9A || byte == 0xE1; }

bool IsTownKind(uint8_t kind) { return kind == 1 || kind == 2 || kind == 9; }

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

std::string SpaceFilledName(const std::string& name) {
  std::string filled = name;
  filled.resize(towndb::kNameCapacity, ' ');
  return filled;
}

// A lookup by name can show only one entry of a name, so only comuni may
// share one (Italy has a few pairs of namesakes), and then only in
// different provinces, where a listing tells them apart.
void CheckSharedNames(const std::string& table, const std::vector<PlainEntry>& entries,
                      std::vector<std::string>& faults) {
  std::map<std::string, const PlainEntry*> first;
  for (const PlainEntry& entry : entries) {
    auto [at, fresh] = first.emplace(entry.name, &entry);
    if (fresh) continue;
    const PlainEntry& other = *at->second;
    std::string where = table + ":" + std::to_string(entry.line) + ": ";
    std::string clash = "name " + cp437::ToUtf8(entry.name) + " is also held by line " + std::to_string(other.line);
    if (!IsTownKind(entry.kind) || !IsTownKind(other.kind)) {
      faults.push_back(where + clash + " (only comuni may share a name)");
    } else if (entry.province == other.province) {
      faults.push_back(where + clash + " in the same province");
    }
  }
}

}  // namespace

bool ParseDegrees(std::string_view text, int32_t& arcSeconds) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() || whole.size() > 3 || fraction.size() > 9) return false;
  if (point != std::string_view::npos && fraction.empty()) return false;
  uint64_t wholeValue = 0;
  uint64_t fractionValue = 0;
  if (!ParseUnsigned(whole, wholeValue)) return false;
  if (!fraction.empty() && !ParseUnsigned(fraction, fractionValue)) return false;
  uint64_t scale = 1;
  for (size_t k = 0; k < fraction.size(); ++k) scale *= 10;
  // Exact: (whole + fraction / scale) * 3600, truncated.
  uint64_t seconds = wholeValue * 3600 + fractionValue * 3600 / scale;
  if (seconds > 1'000'000) return false;
  arcSeconds = negative ? -static_cast<int32_t>(seconds) : static_cast<int32_t>(seconds);
  return true;
}

bool StoredValue(uint8_t kind, uint64_t sourceValue, uint16_t& stored) {
  if (IsTownKind(kind)) {
    // Rounded to the nearest 50, so that the smallest comuni do not read 0
    // and the population shown errs by no more than 25 either way.
    stored = static_cast<uint16_t>(std::min<uint64_t>((sourceValue + 25) / 50, 0xFFFF));
    return true;
  }
  if (sourceValue > 0xFFFF) return false;
  stored = static_cast<uint16_t>(sourceValue);
  return true;
}

bool ConvertName(std::string_view utf8, std::string& cp437Name, std::string& fault) {
  cp437Name.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    const text::Utf8Char c = text::DecodeUtf8(utf8, i);
    if (c.status != text::Utf8Status::Valid) {
      fault = "name is not valid UTF-8";
      return false;
    }
    i += c.length;
    const char32_t codePoint = c.codePoint;
    if (codePoint >= 'a' && codePoint <= 'z') {
      fault = "name has the lower-case letter '" + std::string(1, static_cast<char>(codePoint)) + "'";
      return false;
    }
    int byte = codePoint < 0x20 || codePoint == 0x7F ? -1 : cp437::FromUnicode(codePoint);
    if (byte < 0x20 || byte == 0x7F) {
      fault = "name has the character " + Hex(codePoint) + ", which has no code page 437 form";
      return false;
    }
    if (byte >= 0x80 && !IsTypedUpperCase(static_cast<uint8_t>(byte))) {
      fault = "name has the letter " + Hex(codePoint) + ", which the menu cannot match as typed";
      return false;
    }
    cp437Name.push_back(static_cast<char>(byte));
  }
  if (cp437Name.empty()) {
    fault = "name is empty";
    return false;
  }
  if (cp437Name.size() > towndb::kNameCapacity) {
    fault = "name has " + std::to_string(cp437Name.size()) + " characters, more than 35";
    return false;
  }
  if (cp437Name.front() == ' ' || cp437Name.back() == ' ') {
    fault = "name starts or ends with a space";
    return false;
  }
  return true;
}

bool ReadEntries(std::string_view tableName, std::string_view csvText, std::vector<PlainEntry>& entries,
                 std::vector<std::string>& faults) {
  size_t faultsBefore = faults.size();
  std::string table(tableName);
  std::vector<CsvRow> rows;
  size_t badLine = 0;
  if (!SplitCsv(csvText, rows, badLine)) {
    faults.push_back(table + ":" + std::to_string(badLine) + ": unbalanced quotes");
    return false;
  }
  if (rows.empty()) {
    faults.push_back(table + ": no header row");
    return false;
  }
  const char* required[] = {"kind", "name", "province", "latitude", "longitude", "value"};
  size_t column[6];
  for (size_t c = 0; c < 6; ++c) {
    const auto& header = rows[0].cells;
    auto found = std::find(header.begin(), header.end(), required[c]);
    if (found == header.end()) {
      faults.push_back(table + ":1: no column \"" + required[c] + "\"");
      return false;
    }
    column[c] = static_cast<size_t>(found - header.begin());
  }
  size_t width = rows[0].cells.size();
  const auto& names = rows[0].cells;
  const auto istatAt = std::find(names.begin(), names.end(), "istat");
  const auto liesInAt = std::find(names.begin(), names.end(), "lies_in");
  const bool hasCodes = istatAt != names.end() && liesInAt != names.end();
  const size_t istatColumn = static_cast<size_t>(istatAt - names.begin());
  const size_t liesInColumn = static_cast<size_t>(liesInAt - names.begin());
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    std::string where = table + ":" + std::to_string(row.line) + ": ";
    if (row.cells.size() != width) {
      faults.push_back(where + "has " + std::to_string(row.cells.size()) + " fields, the header " +
                       std::to_string(width));
      continue;
    }
    auto cell = [&](size_t c) -> const std::string& { return row.cells[column[c]]; };
    PlainEntry entry;
    entry.line = row.line;
    bool good = true;
    auto bad = [&](const std::string& message) {
      faults.push_back(where + message);
      good = false;
    };
    uint64_t number = 0;
    if (!ParseUnsigned(cell(0), number) || number < 1 || number > 9) {
      bad("kind \"" + cell(0) + "\" is not 1..9");
    } else {
      entry.kind = static_cast<uint8_t>(number);
    }
    std::string fault;
    if (!ConvertName(cell(1), entry.name, fault)) bad(fault);
    if (!ParseUnsigned(cell(2), number) || number < 1 || number > kMaxProvince) {
      bad("province \"" + cell(2) + "\" is not 1..103");
    } else {
      entry.province = static_cast<uint8_t>(number);
    }
    int32_t seconds = 0;
    if (!ParseDegrees(cell(3), seconds)) {
      bad("latitude \"" + cell(3) + "\" is not a decimal number of degrees");
    } else if (seconds < kStoredLatitudeOrigin || seconds - kStoredLatitudeOrigin > 0xFFFF) {
      bad("latitude " + cell(3) + " lies outside the stored range (35 to 53.2 degrees north)");
    } else {
      entry.latitude = static_cast<uint16_t>(seconds - kStoredLatitudeOrigin);
    }
    if (!ParseDegrees(cell(4), seconds)) {
      bad("longitude \"" + cell(4) + "\" is not a decimal number of degrees");
    } else if (seconds < kStoredLongitudeOrigin || seconds - kStoredLongitudeOrigin > 0xFFFF) {
      bad("longitude " + cell(4) + " lies outside the stored range (5 to 23.2 degrees east)");
    } else {
      entry.longitude = static_cast<uint16_t>(seconds - kStoredLongitudeOrigin);
    }
    if (!ParseUnsigned(cell(5), number)) {
      bad("value \"" + cell(5) + "\" is not a whole number");
    } else if (entry.kind != 0 && !StoredValue(entry.kind, number, entry.value)) {
      bad("value " + cell(5) + " does not fit 16 bits");
    }
    if (hasCodes) {
      const std::string& istat = row.cells[istatColumn];
      const std::string& liesIn = row.cells[liesInColumn];
      if (!ParseCode(istat, entry.istat)) bad("istat \"" + istat + "\" is not a six-digit code");
      if (!ParseCode(liesIn, entry.liesIn)) bad("lies_in \"" + liesIn + "\" is not a six-digit code");
      if (entry.kind != 0 && IsTownKind(entry.kind) != (entry.istat != 0)) {
        bad("only a comune (kinds 1, 2, 9) has an istat code, and every one");
      }
    }
    if (good) entries.push_back(std::move(entry));
  }
  CheckSharedNames(table, entries, faults);
  return faults.size() == faultsBefore;
}

bool BuildDataImages(const std::vector<PlainEntry>& entries, DataImages& images, std::vector<std::string>& faults) {
  size_t count = entries.size();
  if (count < kMinEntries || count > kMaxEntries) {
    faults.push_back(std::to_string(count) + " entries: the data files hold 2 to 32768");
    return false;
  }
  std::vector<std::string> keys(count);
  for (size_t e = 0; e < count; ++e) keys[e] = SpaceFilledName(entries[e].name);

  // byName[i] is the entry of name record i, byLatitude[j] that of point
  // record j. Stable sorts keep the table's order among equals, so the same
  // table always gives the same files.
  std::vector<size_t> byName(count);
  std::iota(byName.begin(), byName.end(), 0);
  std::stable_sort(byName.begin(), byName.end(), [&](size_t a, size_t b) {
    return std::memcmp(keys[a].data(), keys[b].data(), towndb::kNameCapacity) < 0;  // unsigned bytes
  });
  std::vector<size_t> byLatitude(count);
  std::iota(byLatitude.begin(), byLatitude.end(), 0);
  std::stable_sort(byLatitude.begin(), byLatitude.end(),
                   [&](size_t a, size_t b) { return entries[a].latitude < entries[b].latitude; });
  std::vector<uint16_t> nameIndex(count);
  std::vector<uint16_t> pointIndex(count);
  for (size_t i = 0; i < count; ++i) nameIndex[byName[i]] = static_cast<uint16_t>(i);
  images.nameRecordOf = nameIndex;
  for (size_t j = 0; j < count; ++j) pointIndex[byLatitude[j]] = static_cast<uint16_t>(j);

  images.names.assign(count * towndb::kNameRecordSize, 0);
  for (size_t i = 0; i < count; ++i) {
    const PlainEntry& entry = entries[byName[i]];
    uint8_t* record = images.names.data() + i * towndb::kNameRecordSize;
    record[0] = entry.province;
    PutWord(record + 1, pointIndex[byName[i]]);
    record[3] = entry.kind;
    record[4] = static_cast<uint8_t>(entry.name.size());
    std::memcpy(record + 5, keys[byName[i]].data(), towndb::kNameCapacity);
    towndb::ApplyNameKeyStream(record, towndb::kNameRecordSize);
  }
  images.points.assign(count * towndb::kPointRecordSize, 0);
  for (size_t j = 0; j < count; ++j) {
    const PlainEntry& entry = entries[byLatitude[j]];
    uint8_t* record = images.points.data() + j * towndb::kPointRecordSize;
    PutWord(record + 0, entry.latitude);
    PutWord(record + 2, entry.longitude);
    PutWord(record + 4, nameIndex[byLatitude[j]]);
    record[6] = entry.kind;
    PutWord(record + 7, entry.value);
    towndb::ApplyPointMasks(record);
  }
  return true;
}

}  // namespace datawriter
