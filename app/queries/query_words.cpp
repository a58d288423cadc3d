#include <string>
#include <string_view>

#include "app/queries/query_parts.h"

namespace queries {
namespace {

struct QueryName {
  const char* word;
  QueryKind kind;
  size_t fewest;  // arguments
  size_t most;    // 0: no limit (a name may be typed as several words)
  const char* needs;
};

constexpr QueryName kQueries[] = {
    {"--find", QueryKind::Find, 1, 0, "a name"},
    {"--list", QueryKind::List, 1, 0, "a part of a name"},
    {"--near", QueryKind::Near, 1, 2, "a locator, or a latitude and a longitude"},
    {"--locator", QueryKind::Locator, 2, 2, "a latitude and a longitude"},
    {"--position", QueryKind::Position, 1, 1, "a locator"},
    {"--distance", QueryKind::Distance, 2, 2, "two locators"},
};

const QueryName* QueryNamed(std::string_view word) {
  for (const QueryName& query : kQueries) {
    if (word == query.word) return &query;
  }
  return nullptr;
}

// "/?" among the options would end the program through the menu's help
// screen, which no one sees when a query runs.
bool AsksMenuHelp(std::string_view optionWord) {
  while (!optionWord.empty()) {
    if (optionWord.front() == '/') optionWord.remove_prefix(1);
    const size_t end = optionWord.find('/');
    if (optionWord.substr(0, end) == "?") return true;
    if (end == std::string_view::npos) break;
    optionWord.remove_prefix(end);
  }
  return false;
}

bool IsValueWord(std::string_view word) { return !word.starts_with("--") && !word.starts_with("/"); }

}  // namespace

QueryWords ReadQueryWords(const std::vector<std::string>& words) {
  QueryWords result;
  const QueryName* query = nullptr;
  bool help = false;
  bool menuHelp = false;
  bool formatGiven = false;
  std::string firstError;
  auto fail = [&](const std::string& message) {
    if (firstError.empty()) firstError = message;
  };

  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.starts_with("/")) {
      result.optionWords.push_back(word);
      if (AsksMenuHelp(word)) menuHelp = true;
    } else if (word == "--help") {
      help = true;
    } else if (word == "--json" || word == "--csv") {
      const Format format = word == "--json" ? Format::Json : Format::Csv;
      if (formatGiven && format != result.format) fail("choose one of --json and --csv");
      result.format = format;
      formatGiven = true;
    } else if (const QueryName* named = QueryNamed(word)) {
      if (query != nullptr) fail(std::string("one query at a time: ") + query->word + " and " + word);
      query = named;
      result.arguments.clear();
      while (i + 1 < words.size() && IsValueWord(words[i + 1])) result.arguments.push_back(words[++i]);
    } else if (word.starts_with("--")) {
      fail("unknown word " + word + " (bruvex --help lists the queries)");
    } else {
      fail("unexpected word '" + word + "' (bruvex --help lists the queries)");
    }
  }

  // Without a query, "/?" is the menu's own help screen.
  if (help || (menuHelp && query != nullptr)) {
    result.kind = QueryKind::Help;
    return result;
  }
  if (query == nullptr) {
    if (formatGiven) result.error = "--json and --csv go with a query (bruvex --help lists them)";
    return result;  // the menu's command line; its own words are for the menu to judge
  }
  result.kind = query->kind;
  const size_t count = result.arguments.size();
  if (firstError.empty() && (count < query->fewest || (query->most != 0 && count > query->most))) {
    fail(std::string(query->word) + " needs " + query->needs);
  }
  result.error = firstError;
  return result;
}

std::string HelpText() {
  return R"(Usage: bruvex [QUERY] [--json | --csv] [/IT | /FR | /EN]

Without a query, bruvex opens its menu. A query prints one answer and ends:

  --find NAME            the entry of exactly that name (as F1 finds it)
  --list FRAGMENT        every entry whose name contains FRAGMENT, one a line (as F2)
  --near LOCATOR         the town nearest to the centre of a locator (as F3)
  --near LAT LON         the town nearest to a point (as F4)
  --locator LAT LON      the locator of a point, and the centre of its subsquare
  --position LOCATOR     the centre of a locator's subsquare
  --distance LOC1 LOC2   great-circle distance (km) and initial bearing (degrees)
                         between two subsquare centres, on a sphere of radius 6371 km
  --help                 this text

NAME and FRAGMENT may be quoted or typed as several words; case does not matter
for the letters a to z. LOCATOR has six characters (JN61FV). LAT and LON are
decimal degrees (41.8958) or degrees, minutes and seconds (41d53m45s, 41:53:45),
with a leading '-' or a trailing S or W for south and west.

  --json    one JSON object per entry (an array for --list)
  --csv     a header line, then one row per entry

The answers are in UTF-8, in the language of /IT, /FR or /EN, else of the
locale. The data files bruvex.xxx and bruvex.yyy are looked for as the menu
looks for them: the current directory, PATH, APPEND, the installed directory.

Exit codes: 0 found, 1 nothing found, 2 a malformed query or a data file that
cannot be found (a one-line message on standard error).

The menu runs in the terminal (--terminal), in a desktop window (--window) or
headless from a script (--headless, --keys SCRIPT, --script FILE); bruvex /?
lists its options, and man bruvex tells the rest. In its maps the key G shows
the coastlines, lake shores and national borders; --geography starts with them.
)";
}

}  // namespace queries
