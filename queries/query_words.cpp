#include <string>
#include <string_view>

#include "queries/query_parts.h"

namespace queries {
namespace {

struct QueryName {
  const char* word;
  QueryKind kind;
  size_t fewest;  // arguments
  size_t most;    // 0: no limit (a name may be typed as several words)
  Say needs;
};

constexpr QueryName kQueries[] = {
    {"--find", QueryKind::Find, 1, 0, Say::NeedsArgument},
    {"--list", QueryKind::List, 1, 0, Say::NeedsArgument},
    {"--near", QueryKind::Near, 1, 2, Say::NeedsArgument},
    {"--locator", QueryKind::Locator, 2, 2, Say::NeedsArgument},
    {"--position", QueryKind::Position, 1, 1, Say::NeedsArgument},
    {"--distance", QueryKind::Distance, 2, 2, Say::NeedsArgument},
};

const QueryName* QueryNamed(std::string_view word) {
  for (const QueryName& query : kQueries) {
    if (word == query.word) return &query;
  }
  return nullptr;
}

// The words of the menu's front ends (platform/frontends/boot.h), and
// those of them that take the next word as their argument.
constexpr std::string_view kFrontEndWords[] = {"--headless", "--snap-each", "--snap-aspect", "--no-graphics",
                                               "--terminal", "--window",    "--sixel",       "--no-sixel"};
constexpr std::string_view kFrontEndWordsWithArgument[] = {"--keys", "--script"};
// The menu's own words (app/options.cpp), which mean nothing to a query.
constexpr std::string_view kMenuWords[] = {"--geography"};

bool IsMenuWord(std::string_view word) {
  for (std::string_view w : kMenuWords) {
    if (word == w) return true;
  }
  return false;
}

bool IsFrontEndWord(std::string_view word) {
  for (std::string_view w : kFrontEndWords) {
    if (word == w) return true;
  }
  return false;
}

bool IsFrontEndWordWithArgument(std::string_view word) {
  for (std::string_view w : kFrontEndWordsWithArgument) {
    if (word == w) return true;
  }
  return false;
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

bool IsHelpWord(std::string_view word) { return word == "--help" || word == "-h"; }

// An argument: anything but a word of the command line's own ("-41.9" is
// a latitude, "-" stands for standard input).
bool IsValueWord(std::string_view word) {
  return !word.starts_with("--") && !word.starts_with("/") && !IsHelpWord(word);
}

}  // namespace

QueryWords ReadQueryWords(const std::vector<std::string>& words) {
  QueryWords result;
  const QueryName* query = nullptr;
  bool help = false;
  bool version = false;
  bool menuHelp = false;
  bool formatGiven = false;
  bool menuBoxGiven = false;
  bool precisionGiven = false;
  std::string frontEndWord;
  std::string firstError;
  auto fail = [&](const std::string& message) {
    if (firstError.empty()) firstError = message;
  };

  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.starts_with("/")) {
      result.optionWords.push_back(word);
      if (AsksMenuHelp(word)) menuHelp = true;
    } else if (IsHelpWord(word)) {
      help = true;
    } else if (word == "--version") {
      version = true;
    } else if (word == "--json" || word == "--csv") {
      const Format format = word == "--json" ? Format::Json : Format::Csv;
      if (formatGiven && format != result.format) fail(Phrase(Say::OneFormat));
      result.format = format;
      formatGiven = true;
    } else if (word == "--menu-box") {
      result.menuBox = true;
      menuBoxGiven = true;
    } else if (word == "--precision") {
      precisionGiven = true;
      const std::string value = i + 1 < words.size() ? words[++i] : "";
      if (value == "4" || value == "6" || value == "8" || value == "10") {
        result.precision = std::stoi(value);
      } else {
        fail(Phrase(Say::PrecisionValue));
      }
    } else if (const QueryName* named = QueryNamed(word)) {
      if (query != nullptr) fail(Phrase(Say::OneQuery, query->word, word));
      query = named;
      result.arguments.clear();
      while (i + 1 < words.size() && IsValueWord(words[i + 1])) result.arguments.push_back(words[++i]);
    } else if (IsFrontEndWord(word) || IsFrontEndWordWithArgument(word) || IsMenuWord(word)) {
      if (frontEndWord.empty()) frontEndWord = word;
      if (IsFrontEndWordWithArgument(word)) ++i;
    } else if (word.starts_with("-") && word.size() > 1) {
      fail(Phrase(Say::UnknownWord, word));
    } else if (query == nullptr) {
      // A word for the menu, which passes over it with a notice.
      result.optionWords.push_back(word);
    } else {
      // The query's own words may stand between its word and its arguments.
      result.arguments.push_back(word);
    }
  }

  // Without a query, "/?" is the menu's own help screen.
  if (help || (menuHelp && query != nullptr)) {
    result.kind = QueryKind::Help;
    return result;
  }
  if (version) {
    result.kind = QueryKind::Version;
    return result;
  }
  if (query == nullptr) {
    if (firstError.empty() && formatGiven) firstError = Phrase(Say::FormatWithoutQuery, "--json / --csv");
    if (firstError.empty() && menuBoxGiven) firstError = Phrase(Say::MenuBoxAlone);
    if (firstError.empty() && precisionGiven) firstError = Phrase(Say::PrecisionAlone);
    result.error = firstError;
    return result;  // else the menu's command line; its own words are for the menu to judge
  }
  result.kind = query->kind;
  if (!frontEndWord.empty()) fail(Phrase(Say::UnexpectedWord, frontEndWord));
  if (menuBoxGiven && query->kind != QueryKind::Near) fail(Phrase(Say::MenuBoxAlone));
  if (precisionGiven && query->kind != QueryKind::Locator) fail(Phrase(Say::PrecisionAlone));
  const size_t count = result.arguments.size();
  bool dash = false;
  for (const std::string& argument : result.arguments) dash = dash || argument == "-";
  if (dash && count == 1) {
    result.batch = true;
  } else if (dash) {
    fail(Phrase(Say::BatchAlone, query->word));
  } else if (count < query->fewest || (query->most != 0 && count > query->most)) {
    fail(Phrase(query->needs, query->word, Needs(query->kind)));
  }
  result.error = firstError;
  return result;
}

}  // namespace queries
