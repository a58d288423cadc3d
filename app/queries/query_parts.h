// The parts of the command-line queries, for the query runner and its
// tests: the words of a query, typed angles, the great circle, the menu
// session the answers come from, and the printed forms of an answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geo/coordinates.h"
#include "geo/great_circle.h"
#include "towndb/towndb.h"

namespace queries {

// ---- Words of the command line ------------------------------------------

enum class QueryKind { None, Help, Find, List, Near, Locator, Position, Distance };
enum class Format { Text, Json, Csv };

struct QueryWords {
  QueryKind kind = QueryKind::None;
  std::vector<std::string> arguments;    // the words after the query word
  Format format = Format::Text;
  std::vector<std::string> optionWords;  // the menu's options, beginning with "/"
  std::string error;                     // set for a malformed query
};

// kind None (and no error) when no word asks for a query.
QueryWords ReadQueryWords(const std::vector<std::string>& words);

std::string HelpText();

// ---- Angles ---------------------------------------------------------------

// Decimal degrees (41.8958) or degrees, minutes and seconds (41d53m45s,
// 41:53:45, 41°53'45"), with an optional sign or hemisphere letter, rounded
// to the nearest arc-second. positive and negative are the hemisphere
// letters (N and S, or E and W); the magnitude may not exceed maxDegrees.
std::optional<geo::ArcSeconds> ParseAngle(std::string_view text, char positive, char negative, int maxDegrees);

// 41°53'45"N; the hemisphere letter follows the sign.
std::string DmsText(geo::ArcSeconds angle, char positive, char negative);
std::string DecimalDegrees(geo::ArcSeconds angle);  // six decimals
geo::ArcSeconds DmsToSeconds(const geo::Dms& angle);

// ---- Great circle ---------------------------------------------------------

using geo::Course;
using geo::GreatCircle;
using geo::kEarthRadiusKm;

// ---- Answers ---------------------------------------------------------------

// An entry as the result panel showed it, in UTF-8.
struct EntryAnswer {
  std::string name;
  towndb::EntryKind kind = 0;
  std::string locator;
  geo::ArcSeconds latitude = 0;
  geo::ArcSeconds longitude = 0;
  std::string province;    // the province line
  std::string valueLabel;  // without the frame bar and the colon; empty when no value is shown
  std::string valueText;   // as the panel formats it, trimmed
  std::optional<uint32_t> value;
};

struct NearAnswer {
  std::string targetLocator;
  geo::ArcSeconds targetLatitude = 0;
  geo::ArcSeconds targetLongitude = 0;
  EntryAnswer town;
  double distanceKm = 0;
};

struct PointAnswer {  // a locator and a point: --locator and --position
  std::string locator;
  geo::ArcSeconds latitude = 0;
  geo::ArcSeconds longitude = 0;
  geo::ArcSeconds centreLatitude = 0;
  geo::ArcSeconds centreLongitude = 0;
  bool showCentre = false;  // the point is not the centre itself
};

struct DistanceAnswer {
  PointAnswer from;
  PointAnswer to;
  Course course{};
};

// ---- The menu session --------------------------------------------------------

// The machine with no front end, the options and the language, and the
// menu form of that language loaded and unscrambled.
void StartMenuSession(const std::vector<std::string>& optionWords);
// Empty when both data files are open; else the message to report.
std::string OpenDataFiles();
void CloseDataFiles();

// What a search over the menu form came to.
enum class Outcome { Found, NotFound, Malformed };
struct SearchResult {
  Outcome outcome = Outcome::NotFound;
  std::string message;  // UTF-8, for standard error; may be set with Found (a warning)
};

SearchResult FindByName(std::string_view utf8Name, EntryAnswer& answer);
SearchResult ListByFragment(std::string_view utf8Fragment, std::vector<EntryAnswer>& answers);
SearchResult NearLocator(std::string_view locatorText, NearAnswer& answer);
SearchResult NearPoint(geo::ArcSeconds latitude, geo::ArcSeconds longitude, NearAnswer& answer);

// Upper-cased as the menu does; nothing when it is not a valid locator.
std::optional<geo::Locator> ReadLocator(std::string_view text);

// ---- Words in the language of the session ---------------------------------------

enum class Label { Name, Kind, Locator, Province, Latitude, Longitude, Near, Distance, Bearing, From, To,
                   CentreLatitude, CentreLongitude, EarthRadius };
std::string LabelText(Label label);  // UTF-8, ending in ':'
std::string KindName(towndb::EntryKind kind);
std::string HemisphereWord(geo::ArcSeconds angle, bool latitude);  // North, Sud, Ouest...

// ---- Printed forms --------------------------------------------------------------

std::string EntryText(const EntryAnswer& entry);
std::string EntryListText(const std::vector<EntryAnswer>& entries);
std::string NearText(const NearAnswer& near);
std::string PointText(const PointAnswer& point);
std::string DistanceText(const DistanceAnswer& distance);

// One record of keys and values, written as a JSON object or a CSV row.
struct JsonValue {
  std::string text;
  enum class Type { String, Number, Null } type = Type::String;
};
using Record = std::vector<std::pair<std::string, JsonValue>>;

Record EntryFields(const EntryAnswer& entry);
Record NearFields(const NearAnswer& near);
Record PointFields(const PointAnswer& point);
Record DistanceFields(const DistanceAnswer& distance);

std::string JsonString(std::string_view utf8);
std::string JsonObject(const Record& record);
// An array of objects, one a line.
std::string JsonArray(const std::vector<Record>& records);
std::string CsvField(std::string_view utf8);
// A header line of the keys, then one row per record.
std::string CsvTable(const std::vector<Record>& records);

}  // namespace queries
