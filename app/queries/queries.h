// Queries from the command line: one answer printed to standard output,
// without the menu, through the same searches and panel as the menu.
#pragma once

#include <string>
#include <vector>

namespace queries {

// -1 when no word of the command line asks for a query (the menu runs);
// otherwise answers it and returns the exit code: 0 something found,
// 1 nothing found, 2 a malformed query or a data file that cannot be found.
int RunQueryIfAsked(int argc, char** argv);

struct Answer {
  int exitCode = -1;
  std::string out;  // UTF-8
  std::string err;  // UTF-8, one line per message
};
// The same for the words after the program name, with what would be
// printed collected instead.
Answer AnswerQuery(const std::vector<std::string>& words);

}  // namespace queries
