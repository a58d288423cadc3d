// The writer of the program's province and region tables: the two plain
// tables of data/ (provinces.csv: number, code, name, region; regions.csv:
// number, name; UTF-8) in, the C++ source of towndb's tables out, with the
// names in code page 437 and the checksum the program checks them by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

struct Province {
  std::string code;  // two capitals
  std::string name;  // code page 437
  uint8_t region = 0;
};

struct Tables {
  std::vector<Province> provinces;  // row p - 1 is province p
  std::vector<std::string> regions;  // row r - 1 is region r, code page 437
};

// False, with one line per fault ("provinces.csv line 41: ..."), when the
// texts are not the tables towndb holds: every row numbered in order, as
// many as towndb counts, codes of two capitals each once, names that code
// page 437 can write and that fit 21 characters, regions by their names.
bool ReadTables(std::string_view provincesCsv, std::string_view regionsCsv, Tables& tables,
                std::vector<std::string>& faults);

uint32_t ChecksumOf(const Tables& tables);

// The C++ source that defines towndb::ProvinceTable, RegionTable and
// kProvinceTablesCrc.
std::string TablesSource(const Tables& tables);

}  // namespace tables
