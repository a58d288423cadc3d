// What the command line asks of the queries: which query, its arguments,
// its output and options, or what is wrong with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "queries/home_position.h"
#include "settings/command_line.h"
#include "settings/query_texts.h"

namespace queries {

enum class QueryKind { None, Help, Version, Find, List, Near, Locator, Position, Distance, Where, Square, Adif, Awards };
enum class Format { Text, Json, Csv };

struct QueryWords {
  QueryKind kind = QueryKind::None;
  std::vector<std::string> arguments;    // the words after the query word
  Format format = Format::Text;
  bool batch = false;                    // "-": one argument a line from standard input
  bool menuBox = false;                  // --near with the menu's own search
  int precision = 6;                     // --locator: characters of the locator
  std::vector<std::string> from;         // --from: a locator, or a latitude and a longitude
  std::optional<HomePosition> home;      // where --from's words put it
  bool dryRun = false;                   // --adif: the summary alone
  std::string png;                       // --awards: the picture's file
  bool squares = false;                  // --awards --png: the grid squares worked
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
