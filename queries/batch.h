// Many queries of one kind, one a line of standard input (two locators for
// --distance), one answer a line: a text line, a JSON object (JSON Lines)
// or a CSV row after one header, each with the line it answers and how it
// went.
#pragma once

#include <string>
#include <string_view>

#include "queries/batch_input.h"
#include "queries/exit_codes.h"
#include "queries/query_words.h"

namespace queries {

struct BatchState {
  bool anyMalformed = false, anyNotFound = false, anySeveral = false;
};
std::string BatchHeader(const QueryWords& query);
// The answer line of one input line. A blank line and a comment (a line
// whose first character but blanks is '#') answer "skipped", and leave
// the exit code as it was.
std::string BatchLine(const QueryWords& query, const InputLine& line, BatchState& state);
int BatchExitCode(const BatchState& state);

// Answers every line of a text, as standard input is answered.
std::string BatchAnswers(const QueryWords& query, std::string_view input, BatchState& state);

}  // namespace queries
