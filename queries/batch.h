// Many queries of one kind, one a line of standard input (two locators for
// --distance), one answer a line: a text line, a JSON object (JSON Lines)
// or a CSV row after one header, each with the line it answers and how it
// went.
#pragma once

#include <string>
#include <string_view>

#include "queries/exit_codes.h"
#include "queries/query_words.h"

namespace queries {

struct BatchState {
  int exitCode = kFound;
  bool anyMalformed = false, anyNotFound = false, anySeveral = false;
};
std::string BatchHeader(const QueryWords& query);
std::string BatchLine(const QueryWords& query, std::string_view line, BatchState& state);
int BatchExitCode(const BatchState& state);

}  // namespace queries
