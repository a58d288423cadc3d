// Queries from the command line: answers printed to standard output,
// without the menu, from the same searches as the menu's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/command_line.h"

namespace queries {

// -1 when no word of the command line asks for a query and its words are
// sound (the menu runs); otherwise answers it, or says what is wrong with
// the words, and returns the exit code: 0 answered, 1 nothing found, 2 a
// malformed command line or a data file that cannot be found, 3 several
// entries answer --find, 4 the answer could not be written, 5 the
// program's own tables are damaged. A query of "-" reads its arguments
// from standard input, one a line.
int RunQueryIfAsked(const settings::CommandLine& line);

struct Answer {
  int exitCode = -1;
  std::string out;  // UTF-8
  std::string err;  // UTF-8, one line per message
};
// The same for the words after the program name, with what would be
// printed collected instead; input stands for standard input.
Answer AnswerQuery(const std::vector<std::string>& words);
Answer AnswerQuery(const std::vector<std::string>& words, std::string_view input);

}  // namespace queries
