#include "queries/query_words.h"

#include <string>
#include <string_view>

#include "queries/home_position.h"

namespace queries {
namespace {

using settings::Owner;
using settings::Say;
using settings::Word;

// What each query word asks, and how many arguments it takes.
struct QueryName {
  Word word;
  QueryKind kind;
  size_t fewest;
  size_t most;  // 0: no limit (a name may be typed as several words)
};

constexpr QueryName kQueries[] = {
    {Word::Find, QueryKind::Find, 1, 0},         {Word::List, QueryKind::List, 1, 0},
    {Word::Near, QueryKind::Near, 1, 2},         {Word::Locator, QueryKind::Locator, 2, 2},
    {Word::Position, QueryKind::Position, 1, 1}, {Word::Distance, QueryKind::Distance, 2, 2},
    {Word::Where, QueryKind::Where, 1, 2},       {Word::Square, QueryKind::Square, 1, 1},
    {Word::Adif, QueryKind::Adif, 1, 1},         {Word::Awards, QueryKind::Awards, 1, 1},
};

const QueryName* QueryNamed(Word word) {
  for (const QueryName& query : kQueries) {
    if (query.word == word) return &query;
  }
  return nullptr;
}

std::string TextOf(Word word) { return std::string(settings::EntryOf(word).text); }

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

bool IsPrecision(const std::string& value) {
  return value == "4" || value == "6" || value == "8" || value == "10" || value == "12";
}

}  // namespace

std::string QueryWordOf(QueryKind kind) {
  for (const QueryName& query : kQueries) {
    if (query.kind == kind) return TextOf(query.word);
  }
  return "";
}

std::string JoinedArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& word : arguments) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

QueryWords ReadQueryWords(const settings::CommandLine& line) {
  QueryWords result;
  const QueryName* query = nullptr;
  bool help = false;
  bool version = false;
  bool menuHelp = false;
  bool formatGiven = false;
  bool menuBoxGiven = false;
  bool precisionGiven = false;
  bool fromGiven = false, dryRunGiven = false, pngGiven = false, squaresGiven = false;
  std::string frontEndWord;
  auto fail = [&](Say what, const std::string& first = {}, const std::string& second = {}) {
    if (!result.fault) result.fault = settings::Saying{what, first, second};
  };
  for (const std::string& word : line.menuWords) {
    if (word == "--") break;
    if (!word.starts_with("/")) continue;
    result.optionWords.push_back(word);
    menuHelp = menuHelp || AsksMenuHelp(word);
  }
  bool queryAsked = false;
  for (const settings::GivenWord& given : line.words) queryAsked = queryAsked || QueryNamed(given.word) != nullptr;
  // The line's own fault counts where it came; a front end's word that
  // lacks its argument is one the query does not take anyway.
  auto lineFaultAt = [&](size_t at) {
    if (line.fault == settings::LineFault::None || line.faultAt != at) return;
    const settings::WordEntry* entry = settings::FindWord(line.faultWord);
    const bool notTheQuerys = entry != nullptr && (entry->owner == Owner::FrontEnd || entry->owner == Owner::Menu);
    if (queryAsked && notTheQuerys && line.fault == settings::LineFault::MissingArgument) return;
    if (const std::optional<settings::Saying> saying = settings::SayingOfFault(line)) fail(saying->what, saying->first);
  };

  for (size_t at = 0; at < line.words.size(); ++at) {
    lineFaultAt(at);
    const settings::GivenWord& given = line.words[at];
    const settings::WordEntry& entry = settings::EntryOf(given.word);
    switch (given.word) {
      case Word::Help:
        help = true;
        break;
      case Word::Version:
        version = true;
        break;
      case Word::Json:
      case Word::Csv: {
        const Format format = given.word == Word::Json ? Format::Json : Format::Csv;
        if (formatGiven && format != result.format) fail(Say::OneFormat);
        result.format = format;
        formatGiven = true;
        break;
      }
      case Word::MenuBox:
        result.menuBox = true;
        menuBoxGiven = true;
        break;
      case Word::Precision:
        precisionGiven = true;
        if (IsPrecision(given.argument)) result.precision = std::stoi(given.argument);
        else fail(Say::PrecisionValue);
        break;
      case Word::From:
        fromGiven = true;
        result.from = {given.argument};
        if (given.hasSecond) result.from.push_back(given.second);
        break;
      case Word::DryRun:
        dryRunGiven = true;
        result.dryRun = true;
        break;
      case Word::Png:
        pngGiven = true;
        result.png = given.argument;
        break;
      case Word::Squares:
        squaresGiven = true;
        result.squares = true;
        break;
      default:
        if (const QueryName* named = QueryNamed(given.word)) {
          if (query != nullptr) fail(Say::OneQuery, TextOf(query->word), TextOf(named->word));
          query = named;
        } else if ((entry.owner == Owner::FrontEnd || entry.owner == Owner::Menu) && frontEndWord.empty()) {
          frontEndWord = entry.text;
        }
        break;
    }
  }
  lineFaultAt(line.words.size());

  // Without a query, "/?" is the menu's own help screen.
  if (help || (menuHelp && query != nullptr)) {
    result.kind = QueryKind::Help;
    result.fault.reset();
    return result;
  }
  if (version) {
    result.kind = QueryKind::Version;
    result.fault.reset();
    return result;
  }
  if (query == nullptr) {
    if (formatGiven) fail(Say::FormatWithoutQuery, "--json / --csv");
    if (menuBoxGiven) fail(Say::MenuBoxAlone);
    if (precisionGiven) fail(Say::PrecisionAlone);
    if (fromGiven) fail(Say::FormatWithoutQuery, "--from");
    if (dryRunGiven) fail(Say::GoesWith, "--dry-run", "--adif");
    if (pngGiven) fail(Say::GoesWith, "--png", "--awards");
    if (squaresGiven) fail(Say::GoesWith, "--squares", "--awards --png");
    return result;  // else the menu's command line, its own words for the menu to judge
  }
  result.kind = query->kind;
  if (fromGiven) {
    settings::Saying fault;
    result.home = ReadHome(result.from, fault);
    if (!result.home) fail(fault.what, fault.first, fault.second);
    const bool takesHome = query->kind == QueryKind::Find || query->kind == QueryKind::List ||
                           query->kind == QueryKind::Near || query->kind == QueryKind::Where ||
                           query->kind == QueryKind::Adif;
    if (!takesHome) fail(Say::GoesWith, "--from", "--find, --list, --near, --where, --adif");
  }
  if (!frontEndWord.empty()) fail(Say::UnexpectedWord, frontEndWord);
  if (menuBoxGiven && query->kind != QueryKind::Near) fail(Say::MenuBoxAlone);
  if (precisionGiven && query->kind != QueryKind::Locator) fail(Say::PrecisionAlone);
  if (dryRunGiven && query->kind != QueryKind::Adif) fail(Say::GoesWith, "--dry-run", "--adif");
  if (pngGiven && query->kind != QueryKind::Awards) fail(Say::GoesWith, "--png", "--awards");
  if (squaresGiven && (query->kind != QueryKind::Awards || !pngGiven)) fail(Say::GoesWith, "--squares", "--awards --png");
  if (formatGiven && query->kind == QueryKind::Adif) fail(Say::UnexpectedWord, result.format == Format::Json ? "--json" : "--csv");
  if (formatGiven && pngGiven) fail(Say::UnexpectedWord, result.format == Format::Json ? "--json" : "--csv");
  result.arguments = line.values;
  const size_t count = result.arguments.size();
  bool dash = false;
  for (const std::string& argument : result.arguments) dash = dash || argument == "-";
  if (dash && count == 1) {
    result.batch = true;  // for a log: the log is standard input
  } else if (dash) {
    fail(Say::BatchAlone, TextOf(query->word));
  } else if (count < query->fewest || (query->most != 0 && count > query->most)) {
    fail(Say::NeedsArgument, TextOf(query->word));
  }
  return result;
}

}  // namespace queries
