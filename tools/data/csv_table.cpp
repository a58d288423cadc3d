#include "tools/data/csv_table.h"

#include <algorithm>

namespace datawriter {

// RFC 4180: fields separated by commas, optionally quoted, "" inside quotes
// for a quote; rows end at LF or CRLF outside quotes.
bool SplitCsv(std::string_view text, std::vector<CsvRow>& rows, size_t& badLine) {
  size_t line = 1;
  size_t i = 0;
  while (i < text.size()) {
    CsvRow row;
    row.line = line;
    std::string cell;
    bool rowDone = false;
    while (!rowDone) {
      cell.clear();
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text.size()) {
            badLine = row.line;
            return false;
          }
          char c = text[i++];
          if (c == '"') {
            if (i < text.size() && text[i] == '"') {
              cell.push_back('"');
              ++i;
            } else {
              break;
            }
          } else {
            if (c == '\n') ++line;
            cell.push_back(c);
          }
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          badLine = line;
          return false;
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') cell.push_back(text[i++]);
      }
      row.cells.push_back(cell);
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size() && text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') ++i;
      ++line;
      rowDone = true;
    }
    bool blank = row.cells.size() == 1 && row.cells[0].empty();
    if (!blank) rows.push_back(std::move(row));
  }
  return true;
}

bool FindColumns(const std::string& table, const CsvRow& header, const std::vector<std::string>& names,
                 std::vector<size_t>& columns, std::vector<std::string>& faults) {
  columns.clear();
  for (const std::string& name : names) {
    auto found = std::find(header.cells.begin(), header.cells.end(), name);
    if (found == header.cells.end()) {
      faults.push_back(table + ":" + std::to_string(header.line) + ": no column \"" + name + "\"");
      return false;
    }
    columns.push_back(static_cast<size_t>(found - header.cells.begin()));
  }
  return true;
}

}  // namespace datawriter
