// RFC 4180 tables of data/: the rows of a CSV text and its columns by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace datawriter {

struct CsvRow {
  size_t line = 0;
  std::vector<std::string> cells;
};

// Fields separated by commas, optionally quoted, "" inside quotes for a
// quote; rows end at LF or CRLF outside quotes; blank rows are skipped.
// False, with the line in badLine, for unbalanced quotes.
bool SplitCsv(std::string_view text, std::vector<CsvRow>& rows, size_t& badLine);

// The positions of the named columns in the header row; false, with a
// fault naming the first one missing, when one is not there.
bool FindColumns(const std::string& table, const CsvRow& header, const std::vector<std::string>& names,
                 std::vector<size_t>& columns, std::vector<std::string>& faults);

}  // namespace datawriter
