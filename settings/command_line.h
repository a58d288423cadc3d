// The words of the command line that are the program's own (those that
// begin with "--", and -h): one table of each word, its owner and what it
// takes, and one reading of the command line by it. Words of the form
// --word=value give a word its value in the same word; "--" ends the
// program's words, and every word after it is a value. There are no
// abbreviations. The menu's options ("/C/IT") are read by options.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

enum class Word : uint8_t {
  // The front ends.
  Headless, Keys, Script, SnapEach, SnapAspect, NoGraphics, Terminal, Window, Sixel, NoSixel,
  // The menu's.
  Geography, Boundaries, Declutter,
  // The queries.
  Find, List, Near, Locator, Position, Distance, Where, Square, Help, Version,
  // The radio logbooks.
  Adif, Awards,
  // What the queries take besides.
  Json, Csv, MenuBox, Precision, From, DryRun, Png, Squares,
};

enum class Owner : uint8_t { FrontEnd, Menu, Query, QueryOption };

enum class Takes : uint8_t {
  Nothing,
  Argument,  // the next word, whatever it is (a query's: its one argument)
  Values,    // the value words that follow: a query's arguments
  Place,     // a locator, or a latitude and a longitude: one value word, or two
};

struct WordEntry {
  std::string_view text;
  Word word;
  Owner owner;
  Takes takes;
};

std::span<const WordEntry> WordTable();
const WordEntry& EntryOf(Word word);
// The entry of a word exactly as written, or nullptr.
const WordEntry* FindWord(std::string_view text);

struct GivenWord {
  Word word;
  std::string argument;  // of a word that takes one (or the first value of --find=...)
  bool hasArgument = false;
  std::string second;    // Takes::Place: the longitude after a latitude
  bool hasSecond = false;
};

enum class LineFault : uint8_t {
  None,
  UnknownWord,       // a word beginning with '-' that is no word of the program
  MissingArgument,   // a word that takes the next word came last
  TakesNoValue,      // --word=value for a word that takes none
};

struct CommandLine {
  std::vector<GivenWord> words;        // the program's own, in order
  // The words after the first query word that are no words of the
  // program, in order: the query's arguments.
  std::vector<std::string> values;
  // The menu's own words, the options ("/...") and, before any query word,
  // the other words that are not the program's: the command line the menu
  // reads (options.h), with "--" before those that followed it.
  std::vector<std::string> menuWords;
  LineFault fault = LineFault::None;   // the first one
  std::string faultWord;               // as written
  size_t faultAt = 0;                  // it came before words[faultAt]
  bool Has(Word word) const;
  bool AsksQuery() const;              // a word of Owner::Query, help and version included
};

CommandLine ReadCommandLine(const std::vector<std::string>& words);

}  // namespace settings
