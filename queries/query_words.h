// What the command line asks of the queries: which query, its arguments,
// its output and options, or what is wrong with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/query_texts.h"

namespace queries {

// The locators the queries read and write: 4, 6, 8 or 10 characters.
constexpr size_t kLongestQueryLocator = 10;

enum class QueryKind { None, Help, Version, Find, List, Near, Locator, Position, Distance, Where, Square };
enum class Format { Text, Json, Csv };

struct QueryWords {
  QueryKind kind = QueryKind::None;
  std::vector<std::string> arguments;    // the words after the query word
  Format format = Format::Text;
  bool batch = false;                    // "-": one argument a line from standard input
  bool menuBox = false;                  // --near with the menu's own search
  int precision = 6;                     // --locator: characters of the locator
  std::vector<std::string> optionWords;  // the menu's options, beginning with "/"
  std::optional<settings::Saying> fault;  // set for a malformed query
};

// kind None (and no fault) when no word asks for a query and every word is
// one the menu or its front ends take.
QueryWords ReadQueryWords(const settings::CommandLine& line);

// The word of a query: "--find" for Find.
std::string QueryWordOf(QueryKind kind);
// The arguments as one text: a name may be typed as several words.
std::string JoinedArguments(const std::vector<std::string>& arguments);

}  // namespace queries
