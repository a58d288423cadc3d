// The two data files: record layouts, unscrambling, reading, and the
// bisection by latitude.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace towndb {

constexpr size_t kNameRecordSize = 40;
constexpr size_t kPointRecordSize = 9;
constexpr size_t kNameCapacity = 35;
constexpr size_t kNameOffset = 5;  // of the name in a record, after province, point index, kind and length

using EntryKind = uint8_t;  // 1..9
using ProvinceNumber = uint8_t;  // 1..103
using RegionNumber = uint8_t;    // 1..20

struct NameRecord {
  uint8_t province = 0;
  uint16_t pointIndex = 0;
  EntryKind kind = 0;
  uint8_t nameLength = 0;
  char name[kNameCapacity] = {};  // space-filled after nameLength once unscrambled
  std::string Name() const { return std::string(name, kNameCapacity); }
};

struct PointRecord {
  uint16_t latitude = 0;   // StoredLatitude
  uint16_t longitude = 0;  // StoredLongitude
  uint16_t nameIndex = 0;
  EntryKind kind = 0;
  uint16_t value = 0;
};

// The value an entry shows: the population of a town (kinds 1, 2 and 9;
// the points file holds it in units of fifty dwellers), the area of a lake
// or island (3), the altitude of a peak or pass (4, 5); none for the others.
enum class ValueKind : uint8_t { None, Population, Area, Altitude };
struct EntryValue {
  ValueKind kind = ValueKind::None;
  uint32_t amount = 0;
};
EntryValue ValueOf(EntryKind kind, uint16_t storedValue);

NameRecord UnscrambleNameRecord(const uint8_t raw[kNameRecordSize]);
// Unscrambles count stored name records lying one after another, in place.
void UnscrambleNameBlock(uint8_t* records, uint32_t count);
PointRecord UnscramblePointRecord(const uint8_t raw[kPointRecordSize]);

// The open files (start-up opens them; shutdown closes them).
void OpenNamesFile(const std::string& path);
void OpenPointsFile(const std::string& path);
void CloseNamesFile();
void ClosePointsFile();
uint32_t NameCount();
uint32_t PointCount();

// The searches take every data file to hold at least two records and, since
// record indices and their sums are 16-bit, at most 32768.
constexpr uint32_t kFewestRecords = 2;
constexpr uint32_t kMostRecords = 32768;
// Ends the program with the I/O error report (code 100) when an open data
// file holds a number of records outside those bounds.
void RequireUsableRecordCounts();

constexpr const char kNamesFileName[] = "bruvex.xxx";
constexpr const char kPointsFileName[] = "bruvex.yyy";

NameRecord ReadNameRecord(uint32_t index);
NameRecord ReadNextNameRecord();
// Reads up to maxRecords name records from the current position into plain
// (kNameRecordSize bytes each), unscrambled in place; returns how many.
// NameRecordFromPlain makes the record of one of them.
uint32_t ReadNextPlainNameRecords(uint8_t* plain, uint32_t maxRecords);
NameRecord NameRecordFromPlain(const uint8_t plain[kNameRecordSize]);
void SeekNameRecord(uint32_t index);
PointRecord ReadPointRecord(uint32_t index);
PointRecord ReadNextPointRecord();
// Reads up to maxRecords stored point records from the current position
// into raw (kPointRecordSize bytes each, still scrambled); returns how many.
uint32_t ReadNextStoredPoints(uint8_t* raw, uint32_t maxRecords);
void SeekPointRecord(uint32_t index);
bool EndOfPoints();  // the last record read was the file's last

uint16_t FindFirstAtLatitude(uint16_t target);

// Province and region tables, in code page 437. Row p - 1 is province p,
// row r - 1 is region r. For a number outside 1..103 (or 1..20 for a region)
// the accessors give the empty text and region 0, and ProvinceLine the
// empty text.
constexpr size_t kProvinceCount = 103;
constexpr size_t kRegionCount = 20;
struct ProvinceRow {
  const char* code;  // two upper-case letters
  const char* name;  // at most 21 characters
  RegionNumber region;
};
// Written at build time from data/provinces.csv and data/regions.csv, with
// the checksum they had then (province_checksum.h).
extern const ProvinceRow ProvinceTable[kProvinceCount];
extern const char* const RegionTable[kRegionCount];
extern const uint32_t kProvinceTablesCrc;

std::string ProvinceName(ProvinceNumber province);
std::string ProvinceCode(ProvinceNumber province);
RegionNumber RegionOfProvince(ProvinceNumber province);
std::string RegionName(RegionNumber region);
std::string ProvinceLine(ProvinceNumber province);

// The checksum of the two tables as they are in memory now, and whether it
// is still the one they were written with (start-up checks the program's
// own data with it).
uint32_t ProvinceTablesChecksum();
bool ProvinceTablesIntact();

}  // namespace towndb
