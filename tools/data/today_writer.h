// The writer of bruvex.ita: today's provinces and comuni (data/comuni.csv),
// each name record's comuni (the istat and lies_in columns of
// data/entries.csv) and the exonyms (data/exonyms.csv), paired with the
// names file written in the same run. Layout in towndb/today/today_format.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/data/data_writer.h"

namespace datawriter {

struct CsvText {
  std::string name;  // for faults: "comuni.csv"
  std::string_view text;
};

// Reads and checks the two tables, links them to the entries and their name
// records, and lays the file out. Each fault is one line naming the table
// and row. Returns true when there was none.
bool BuildTodayImage(const std::vector<PlainEntry>& entries, const DataImages& images, const CsvText& comuni,
                     const CsvText& exonyms, std::vector<uint8_t>& image, std::vector<std::string>& faults);

}  // namespace datawriter
