// Running a query in the test process on the data of the build, and
// reading its CSV and JSON back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "queries/queries.h"

namespace querytest {

// The query answered with the build directory (and its data) as the
// current directory.
queries::Answer Ask(const std::vector<std::string>& words);
// The same with a standard input, for a query of "-".
queries::Answer AskWithInput(const std::vector<std::string>& words, const std::string& input);

using Row = std::map<std::string, std::string>;
// The rows of a CSV table keyed by its header; quoted fields undone.
std::vector<Row> ReadCsv(const std::string& text);

// A JSON object of scalars, or an array of them; strings unescaped, other
// values (numbers, true, false, null) as written. False when the text is not such JSON.
bool ReadJson(const std::string& text, std::vector<Row>& rows);

// The lines of a text.
std::vector<std::string> Lines(const std::string& text);

}  // namespace querytest
