// The texts of the command-line queries in the session's language (UTF-8),
// beside the message catalogue: the labels of their answers, the names of
// the kinds of entries, their messages, and what each word of the command
// line needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/command_line.h"

namespace settings {

enum class Label : uint8_t {
  // As the menu form labels its fields.
  Name, Locator, Province, Latitude, Longitude,
  // As the result panel labels an entry's value.
  Area, Altitude, Population,
  // The queries' own.
  Kind, Near, Distance, Bearing, ReverseBearing, From, To, CentreLatitude, CentreLongitude, EarthRadius, FromHome,
  // Where an entry is today.
  Comune,
  // The areas' queries.
  Point, IstatCode, NearestSeat, InComune, Square, CellArea, Provinces, Comuni, Sea, Abroad,
};
std::string LabelText(Label label);  // ending in ':'
std::string KindName(uint8_t entryKind);

// The queries' messages; %1, %2 and %3 stand for the texts given.
enum class Say : uint8_t {
  NotALocator, NotALatitude, NotALongitude, NoLocatorAtPole, NoTownNear, OutsideData, Several, Also,
  NeedsArgument, UnknownWord, UnexpectedWord, OneQuery, OneFormat, FormatWithoutQuery, MenuBoxAlone,
  MenuBoxLocator, PrecisionAlone, PrecisionValue, BatchAlone, DamagedTables, MissingFile, WriteError,
  BatchLineTooLong, ReadAsWindows1252, DistanceLine, NamesFileWord, PointsFileWord, TakesNoValue,
  TodayFileWord, UnusableFile, ChooseOne, ChooseByName, OneOrOther, GoesWith,
  // The areas' queries.
  OffTheCoast, AbroadFrom, BeyondAreas, CoversNoComune, AnotherComune, AreaFileMissing, AreaFileDamaged,
  ComuneNotTold,
};
std::string Phrase(Say what, const std::string& first = {}, const std::string& second = {},
                   const std::string& third = {});

// The line that says a data file was not found and where it was looked
// for, every place of the search in its order: the current directory,
// PATH, APPEND and each installed data directory. fileWord is
// NamesFileWord or PointsFileWord.
std::string MissingDataFile(const std::string& fileName, Say fileWord);

// What the arguments of a word are, in words ("a name", "a script of keys").
std::string WhatWordNeeds(Word word);

// A message decided before the session's language is known: what to say
// and the words it names. For NeedsArgument, first is the word, and what
// it needs is said with it.
struct Saying {
  Say what;
  std::string first, second;
};
std::string Said(const Saying& saying);
// What to say of the command line's fault; nothing when there is none.
std::optional<Saying> SayingOfFault(const CommandLine& line);

}  // namespace settings
