#include "settings/command_line.h"

#include <array>

namespace settings {
namespace {

constexpr std::array<WordEntry, 33> kWords = {{
    {"--headless", Word::Headless, Owner::FrontEnd, Takes::Nothing},
    {"--keys", Word::Keys, Owner::FrontEnd, Takes::Argument},
    {"--script", Word::Script, Owner::FrontEnd, Takes::Argument},
    {"--snap-each", Word::SnapEach, Owner::FrontEnd, Takes::Nothing},
    {"--snap-aspect", Word::SnapAspect, Owner::FrontEnd, Takes::Nothing},
    {"--no-graphics", Word::NoGraphics, Owner::FrontEnd, Takes::Nothing},
    {"--terminal", Word::Terminal, Owner::FrontEnd, Takes::Nothing},
    {"--window", Word::Window, Owner::FrontEnd, Takes::Nothing},
    {"--sixel", Word::Sixel, Owner::FrontEnd, Takes::Nothing},
    {"--no-sixel", Word::NoSixel, Owner::FrontEnd, Takes::Nothing},
    {"--geography", Word::Geography, Owner::Menu, Takes::Nothing},
    {"--boundaries", Word::Boundaries, Owner::Menu, Takes::Nothing},
    {"--declutter", Word::Declutter, Owner::Menu, Takes::Nothing},
    {"--find", Word::Find, Owner::Query, Takes::Values},
    {"--list", Word::List, Owner::Query, Takes::Values},
    {"--near", Word::Near, Owner::Query, Takes::Values},
    {"--locator", Word::Locator, Owner::Query, Takes::Values},
    {"--position", Word::Position, Owner::Query, Takes::Values},
    {"--distance", Word::Distance, Owner::Query, Takes::Values},
    {"--where", Word::Where, Owner::Query, Takes::Values},
    {"--square", Word::Square, Owner::Query, Takes::Values},
    {"--help", Word::Help, Owner::Query, Takes::Nothing},
    {"--version", Word::Version, Owner::Query, Takes::Nothing},
    {"--adif", Word::Adif, Owner::Query, Takes::Argument},
    {"--awards", Word::Awards, Owner::Query, Takes::Argument},
    {"--json", Word::Json, Owner::QueryOption, Takes::Nothing},
    {"--csv", Word::Csv, Owner::QueryOption, Takes::Nothing},
    {"--menu-box", Word::MenuBox, Owner::QueryOption, Takes::Nothing},
    {"--precision", Word::Precision, Owner::QueryOption, Takes::Argument},
    {"--from", Word::From, Owner::QueryOption, Takes::Place},
    {"--dry-run", Word::DryRun, Owner::QueryOption, Takes::Nothing},
    {"--png", Word::Png, Owner::QueryOption, Takes::Argument},
    {"--squares", Word::Squares, Owner::QueryOption, Takes::Nothing},
}};
// The one short word.
constexpr WordEntry kShortHelp = {"-h", Word::Help, Owner::Query, Takes::Nothing};
constexpr std::string_view kEndOfWords = "--";

// A word a query takes as its argument where it stands after the query
// word: "-41.9" is a latitude and "-" stands for standard input, but the
// program's own words and the options are none.
bool IsValueWord(std::string_view word) { return !word.starts_with("--") && !word.starts_with("/") && word != "-h"; }

// A place that begins with a letter is a locator, one word; any other is a
// latitude, and its longitude follows.
bool IsLocatorWord(std::string_view word) {
  return !word.empty() && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'));
}

}  // namespace

std::span<const WordEntry> WordTable() { return kWords; }

const WordEntry& EntryOf(Word word) {
  for (const WordEntry& entry : kWords) {
    if (entry.word == word) return entry;
  }
  return kShortHelp;  // Word::Help is in the table; never reached
}

const WordEntry* FindWord(std::string_view text) {
  for (const WordEntry& entry : kWords) {
    if (entry.text == text) return &entry;
  }
  return text == kShortHelp.text ? &kShortHelp : nullptr;
}

bool CommandLine::Has(Word word) const {
  for (const GivenWord& given : words) {
    if (given.word == word) return true;
  }
  return false;
}

bool CommandLine::AsksQuery() const {
  for (const GivenWord& given : words) {
    if (EntryOf(given.word).owner == Owner::Query) return true;
  }
  return false;
}

CommandLine ReadCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  bool queryGiven = false;
  auto fail = [&](LineFault fault, std::string_view word) {
    if (line.fault != LineFault::None) return;
    line.fault = fault;
    line.faultWord = std::string(word);
    line.faultAt = line.words.size();
  };
  // A word that is not the program's: a query's argument once a query
  // word came, else the menu's.
  auto other = [&](const std::string& word) { (queryGiven ? line.values : line.menuWords).push_back(word); };

  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == kEndOfWords) {
      // The menu is told where its words ended (options.h).
      if (!queryGiven) line.menuWords.push_back(word);
      for (++i; i < words.size(); ++i) other(words[i]);
      break;
    }
    if (word.starts_with("/")) {
      line.menuWords.push_back(word);
      continue;
    }
    const size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
    const std::string_view name = std::string_view(word).substr(0, equals);
    const WordEntry* entry = FindWord(name);
    if (entry == nullptr) {
      if (word.starts_with("-") && word.size() > 1) fail(LineFault::UnknownWord, word);
      else other(word);
      continue;
    }
    GivenWord given{entry->word, {}, false, {}, false};
    if (equals != std::string::npos) {
      if (entry->takes == Takes::Nothing) {
        fail(LineFault::TakesNoValue, name);
        continue;
      }
      given.argument = word.substr(equals + 1);
      given.hasArgument = true;
    } else if (entry->takes == Takes::Argument || entry->takes == Takes::Place) {
      if (i + 1 < words.size() && (entry->takes == Takes::Argument || IsValueWord(words[i + 1]))) {
        given.argument = words[++i];
        given.hasArgument = true;
      } else {
        fail(LineFault::MissingArgument, name);
      }
    }
    if (entry->takes == Takes::Place && given.hasArgument && !IsLocatorWord(given.argument)) {
      if (i + 1 < words.size() && IsValueWord(words[i + 1])) {
        given.second = words[++i];
        given.hasSecond = true;
      } else {
        fail(LineFault::MissingArgument, name);
      }
    }
    if (entry->owner == Owner::Query && entry->takes == Takes::Argument) {
      // A log's file: the next word whatever it is ("/home/...", "-").
      line.values.clear();
      queryGiven = true;
      if (given.hasArgument) line.values.push_back(given.argument);
    }
    if (entry->takes == Takes::Values) {
      // A second query word starts its own arguments afresh.
      line.values.clear();
      queryGiven = true;
      if (given.hasArgument) line.values.push_back(given.argument);
      while (i + 1 < words.size() && IsValueWord(words[i + 1])) line.values.push_back(words[++i]);
    }
    if (entry->owner == Owner::Menu) line.menuWords.emplace_back(entry->text);
    line.words.push_back(std::move(given));
  }
  return line;
}

}  // namespace settings
