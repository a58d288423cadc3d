// The parts of the command-line queries, for the query runner and its
// tests: the words of a query, typed angles and locators, the entries the
// searches return, the forgiving name search, the words of the session's
// language, the printed forms of an answer and the checked output.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geo/coordinates.h"
#include "geo/great_circle.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace queries {

using geo::Course;
using geo::GreatCircle;
using geo::kEarthRadiusKm;

// ---- Exit codes -------------------------------------------------------------

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kMalformed = 2;
constexpr int kSeveralCandidates = 3;
constexpr int kWriteError = 4;
// As the menu ends when its own tables are damaged.
constexpr int kDamagedTables = 5;

// ---- Words of the command line ------------------------------------------

enum class QueryKind { None, Help, Version, Find, List, Near, Locator, Position, Distance };
enum class Format { Text, Json, Csv };

struct QueryWords {
  QueryKind kind = QueryKind::None;
  std::vector<std::string> arguments;    // the words after the query word
  Format format = Format::Text;
  bool batch = false;                    // "-": one argument a line from standard input
  bool menuBox = false;                  // --near with the menu's own search
  int precision = 6;                     // --locator: characters of the locator
  std::vector<std::string> optionWords;  // the menu's options, beginning with "/"
  std::string error;                     // set for a malformed query
};

// kind None (and no error) when no word asks for a query and every word is
// one the menu or its front ends take.
QueryWords ReadQueryWords(const std::vector<std::string>& words);

std::string HelpText();     // in the language of the session
std::string VersionText();
std::string Needs(QueryKind kind);  // what the query's arguments are, in words

// ---- Angles ---------------------------------------------------------------

// Decimal degrees (41.8958) or degrees, minutes and seconds (41d53m45s,
// 41:53:45, 41°53'45"), with an optional sign or hemisphere letter, in
// arc-seconds; ParseAngle rounds to the nearest arc-second. positive and
// negative are the hemisphere letters (N and S, or E and W); the magnitude
// may not exceed maxDegrees.
std::optional<double> ParseAngleSeconds(std::string_view text, char positive, char negative, int maxDegrees);
std::optional<geo::ArcSeconds> ParseAngle(std::string_view text, char positive, char negative, int maxDegrees);

// 41°53'45"N; the hemisphere letter follows the sign. Seconds with a
// fraction get two decimals.
std::string DmsText(double seconds, char positive, char negative);
std::string DecimalDegrees(double seconds);  // six decimals
geo::ArcSeconds DmsToSeconds(const geo::Dms& angle);

// ---- Locators of 4, 6, 8 and 10 characters ------------------------------------

struct LocatorCell {
  std::string text;        // upper case
  double southSeconds = 0;  // the south-west corner
  double westSeconds = 0;
  double heightSeconds = 0;
  double widthSeconds = 0;
  double CentreLatitude() const { return southSeconds + heightSeconds / 2; }
  double CentreLongitude() const { return westSeconds + widthSeconds / 2; }
};
// Either case; nothing when it is not a locator of 4, 6, 8 or 10 characters.
std::optional<LocatorCell> ReadLongLocator(std::string_view text);
// The cell of that many characters (4, 6, 8 or 10) holding the point;
// latitude below 90 degrees, longitude in [-180, 180).
LocatorCell LocatorOfPoint(double latitudeSeconds, double longitudeSeconds, int characters);

// ---- Entries -------------------------------------------------------------

// An entry as the result panel shows it. name and province are code page
// 437 as the data hold them; the writers turn them into UTF-8.
struct EntryAnswer {
  std::string name;
  towndb::EntryKind kind = 0;
  std::string locator;
  geo::ArcSeconds latitude = 0;
  geo::ArcSeconds longitude = 0;
  std::string province;      // the province line
  std::string provinceCode;  // two letters
  std::string valueLabel;    // the panel's words without the frame bar and the colon; empty when no value is shown
  std::string valueText;     // as the panel formats it, trimmed
  std::optional<uint32_t> value;
};

// The entry of a name record and the point record it links to, the value
// shown for kind as the panel shows it.
EntryAnswer EntryOf(const towndb::NameRecord& name, const towndb::PointRecord& point, towndb::EntryKind kind);

// How --find came to its answer: the first of its steps that answered.
enum class Match { Exact, Folded, Loose, Part, Saint, Words };
const char* MatchName(Match match);

struct FindAnswer {
  std::vector<EntryAnswer> entries;  // one, or the candidates in their rank
  Match match = Match::Exact;
  std::vector<EntryAnswer> also;     // others under the same loose key
};

struct NearAnswer {
  std::string targetLocator;
  double targetLatitude = 0;   // arc-seconds
  double targetLongitude = 0;
  EntryAnswer town;
  double distanceKm = 0;
  double bearingDegrees = 0;  // from the point to the town
  bool menuBox = false;
};

struct PointAnswer {  // a locator and a point: --locator and --position
  std::string locator;
  double latitude = 0;  // arc-seconds
  double longitude = 0;
  double centreLatitude = 0;
  double centreLongitude = 0;
  bool showCentre = false;  // the point is not the centre itself
};

struct DistanceAnswer {
  PointAnswer from;
  PointAnswer to;
  Course course{};
  double reverseBearingDegrees = 0;  // from the second point back to the first
};

// ---- The session ---------------------------------------------------------------

// The machine with no front end, the options and the language, and the
// menu form of that language loaded and unscrambled.
void StartMenuSession(const std::vector<std::string>& optionWords);
// Empty when both data files are open; else the message to report.
std::string OpenDataFiles();
void CloseDataFiles();

// What a search came to.
enum class Outcome { Found, NotFound, Malformed, Several };
struct SearchResult {
  Outcome outcome = Outcome::NotFound;
  std::string message;  // UTF-8, for standard error; may be set with Found (a warning)
};

// The names the searches read: the file, or all of it held in memory for a
// batch.
void HoldNamesInMemory();
const search::NameTable& Names();
// The records whose loose key is key: from the index of the names held in
// memory, else by FindLooseKey's bisections of the file (probes: records
// already read).
std::vector<uint16_t> LooseMatches(std::string_view key, const search::NameProbes& probes = {});

SearchResult FindByName(std::string_view utf8Name, FindAnswer& answer);
SearchResult ListByFragment(std::string_view utf8Fragment, std::vector<EntryAnswer>& answers);
// The same listing an entry at a time, holding none of them; the widest
// listed name, in columns, for the text's first column.
SearchResult EachListedEntry(std::string_view utf8Fragment, const std::function<void(const EntryAnswer&)>& visit);
size_t WidestListedName(std::string_view utf8Fragment);
SearchResult NearLocator(std::string_view locatorText, bool menuBox, NearAnswer& answer);
SearchResult NearPoint(double latitudeSeconds, double longitudeSeconds, bool menuBox, NearAnswer& answer);

// ---- Words in the language of the session ---------------------------------------

enum class Label { Name, Kind, Locator, Province, Latitude, Longitude, Near, Distance, Bearing, ReverseBearing,
                   From, To, CentreLatitude, CentreLongitude, EarthRadius };
std::string LabelText(Label label);  // UTF-8, ending in ':'
std::string KindName(towndb::EntryKind kind);
std::string HemisphereWord(double seconds, bool latitude);  // North, Sud, Ouest...

// The queries' own messages; %1 and %2 stand for the texts given.
enum class Say {
  NotALocator, NotALatitude, NotALongitude, NoLocatorAtPole, NoTownNear, OutsideData, Several, Also,
  NeedsArgument, UnknownWord, UnexpectedWord, OneQuery, OneFormat, FormatWithoutQuery, MenuBoxAlone,
  MenuBoxLocator, PrecisionAlone, PrecisionValue, BatchAlone, DamagedTables, MissingFile, WriteError,
  BatchLineEmpty, DistanceLine, NamesFileWord, PointsFileWord,
};
std::string Phrase(Say what, const std::string& first = {}, const std::string& second = {});

// ---- Printed forms --------------------------------------------------------------

// Code page 437 as the screen shows it, in UTF-8: control bytes as their
// glyphs, 0 as a blank.
std::string ScreenText(std::string_view cp437Text);
// Typed text fit to print back: control characters as the screen's glyphs,
// bytes that are not UTF-8 as U+FFFD.
std::string SafeText(std::string_view utf8);

std::string EntryText(const EntryAnswer& entry);
// One line per entry, at most 80 columns.
std::string EntryListText(const std::vector<EntryAnswer>& entries);
std::string EntryListLine(const EntryAnswer& entry);
// A listed entry's line with the name column as wide as nameWidth columns.
std::string EntryListLine(const EntryAnswer& entry, size_t nameWidth);
std::string NearText(const NearAnswer& near);
std::string NearLine(const NearAnswer& near);
std::string PointText(const PointAnswer& point);
std::string PointLine(const PointAnswer& point);
std::string DistanceText(const DistanceAnswer& distance);
std::string DistanceLine(const DistanceAnswer& distance);
// "PATERNO' (CT)"
std::string EntryShortName(const EntryAnswer& entry);

// One record of keys and values, written as a JSON object or a CSV row.
struct JsonValue {
  std::string text;  // UTF-8, or code page 437 for Type::Cp437
  enum class Type { String, Number, Null, Cp437 } type = Type::String;
};
using Record = std::vector<std::pair<std::string, JsonValue>>;

Record EntryFields(const EntryAnswer& entry);
Record FindFields(const FindAnswer& find, const EntryAnswer& entry);
Record NearFields(const NearAnswer& near);
Record PointFields(const PointAnswer& point);
Record DistanceFields(const DistanceAnswer& distance);

std::string JsonString(std::string_view utf8);
// Code page 437 as a JSON string: control bytes escaped, the rest in UTF-8.
std::string JsonCp437String(std::string_view cp437Text);
std::string JsonObject(const Record& record);
// An array of objects, one a line.
std::string JsonArray(const std::vector<Record>& records);
std::string CsvField(std::string_view utf8);
std::string CsvHeader(const Record& record);
std::string CsvRow(const Record& record);
// A header line of the keys, then one row per record.
std::string CsvTable(const std::vector<Record>& records);

// ---- One answer -------------------------------------------------------------------

struct OneAnswer {
  Outcome outcome = Outcome::NotFound;
  std::string message;            // for standard error, without the program's name
  std::string note;               // "also: ..." for standard error with a text answer
  std::vector<Record> records;    // for JSON and CSV
  bool listed = false;            // records are a list (--list, the candidates of --find)
  std::string text;               // the aligned text
  std::string line;               // the same on one line, for a batch
};
// The answer to one query with these arguments; the data files open for
// the queries that need them.
OneAnswer AnswerArguments(const QueryWords& query, const std::vector<std::string>& arguments);
int ExitCodeOf(Outcome outcome);

// ---- Batch ------------------------------------------------------------------------

// One query argument a line (two locators for --distance); one answer a
// line: a text line, a JSON object (JSON Lines) or a CSV row after one
// header, each with the line it answers and how it went.
struct BatchState {
  int exitCode = kFound;
  bool anyMalformed = false, anyNotFound = false, anySeveral = false;
};
std::string BatchHeader(const QueryWords& query);
std::string BatchLine(const QueryWords& query, std::string_view line, BatchState& state);
int BatchExitCode(const BatchState& state);

}  // namespace queries
