#include "queries/one_answer.h"

#include <optional>
#include <string>
#include <utility>

#include "geo/angle_text.h"
#include "geo/great_circle.h"
#include "geo/locator.h"
#include "queries/answer_text.h"
#include "queries/exit_codes.h"
#include "queries/find_query.h"
#include "queries/list_query.h"
#include "queries/near_query.h"
#include "queries/square_query.h"
#include "queries/where_query.h"
#include "settings/query_texts.h"

namespace queries {
namespace {

constexpr int kMaxLatitude = 90;
constexpr int kMaxLongitude = 180;

OneAnswer Failed(Outcome outcome, std::string message) {
  OneAnswer answer;
  answer.outcome = outcome;
  answer.message = std::move(message);
  return answer;
}

struct Point {
  double latitude;
  double longitude;
};

std::optional<Point> ReadPoint(const std::string& latitude, const std::string& longitude, std::string& error) {
  const std::optional<double> lat = geo::ParseAngleSeconds(latitude, 'N', 'S', kMaxLatitude);
  const std::optional<double> lon = geo::ParseAngleSeconds(longitude, 'E', 'W', kMaxLongitude);
  if (!lat) error = settings::Phrase(settings::Say::NotALatitude, latitude);
  else if (!lon) error = settings::Phrase(settings::Say::NotALongitude, longitude);
  if (!lat || !lon) return std::nullopt;
  return Point{*lat, *lon};
}

PointAnswer CentreOf(const geo::LocatorCell& cell) {
  PointAnswer point;
  point.locator = cell.text;
  point.latitude = point.centreLatitude = cell.CentreLatitude();
  point.longitude = point.centreLongitude = cell.CentreLongitude();
  return point;
}

OneAnswer Answered(Record record, std::string text, std::string line) {
  OneAnswer answer;
  answer.outcome = Outcome::Found;
  answer.records.push_back(std::move(record));
  answer.text = std::move(text);
  answer.line = std::move(line);
  return answer;
}

OneAnswer AnswerLocator(const QueryWords& query, const std::vector<std::string>& arguments) {
  std::string error;
  std::optional<Point> point = ReadPoint(arguments[0], arguments[1], error);
  if (!point) return Failed(Outcome::Malformed, error);
  if (point->latitude >= kMaxLatitude * 3600.0) return Failed(Outcome::Malformed, settings::Phrase(settings::Say::NoLocatorAtPole));
  // 180° east and 180° west are one meridian; the locator grid starts at the west one.
  if (point->longitude >= kMaxLongitude * 3600.0) point->longitude -= 2 * kMaxLongitude * 3600.0;
  PointAnswer answer = CentreOf(geo::LocatorOfPoint(point->latitude, point->longitude, static_cast<size_t>(query.precision)));
  answer.latitude = point->latitude;
  answer.longitude = point->longitude;
  answer.showCentre = true;
  return Answered(PointFields(answer), PointText(answer), PointLine(answer));
}

OneAnswer AnswerPosition(const std::vector<std::string>& arguments) {
  const std::optional<geo::LocatorCell> cell = geo::ReadLocator(arguments[0], kLongestQueryLocator);
  if (!cell) return Failed(Outcome::Malformed, settings::Phrase(settings::Say::NotALocator, arguments[0]));
  const PointAnswer answer = CentreOf(*cell);
  return Answered(PointFields(answer), PointText(answer), PointLine(answer));
}

OneAnswer AnswerDistance(const std::vector<std::string>& arguments) {
  DistanceAnswer answer;
  for (size_t i = 0; i < 2; ++i) {
    const std::optional<geo::LocatorCell> cell = geo::ReadLocator(arguments[i], kLongestQueryLocator);
    if (!cell) return Failed(Outcome::Malformed, settings::Phrase(settings::Say::NotALocator, arguments[i]));
    (i == 0 ? answer.from : answer.to) = CentreOf(*cell);
  }
  const double lat1 = answer.from.latitude / 3600.0, lon1 = answer.from.longitude / 3600.0;
  const double lat2 = answer.to.latitude / 3600.0, lon2 = answer.to.longitude / 3600.0;
  answer.course = geo::GreatCircle(lat1, lon1, lat2, lon2);
  answer.reverseBearingDegrees = geo::GreatCircle(lat2, lon2, lat1, lon1).bearingDegrees;
  return Answered(DistanceFields(answer), DistanceText(answer), DistanceLine(answer));
}

// A batch prints an answer's line or its records, a single query its text
// or its records: only what will be printed is made.
struct Wanted {
  bool records, text, line;
};
Wanted WantedOf(const QueryWords& query) {
  const bool records = query.format != Format::Text;
  return {records, !records && !query.batch, query.batch};
}

OneAnswer AnswerFind(const QueryWords& query, const std::vector<std::string>& arguments) {
  const Wanted wanted = WantedOf(query);
  FindAnswer find;
  const SearchResult result = FindByName(JoinedArguments(arguments), find);
  OneAnswer answer = Failed(result.outcome, result.message);
  if (result.outcome == Outcome::Several) {
    answer.listed = true;
    if (wanted.records) {
      for (const EntryAnswer& entry : find.entries) answer.records.push_back(FindFields(find, entry));
    }
    if (wanted.text) answer.text = EntryListText(find.entries);
    std::string names;
    for (const EntryAnswer& entry : find.entries) names += (names.empty() ? "" : "; ") + EntryShortName(entry);
    answer.line = names;
  }
  if (result.outcome != Outcome::Found) return answer;
  const EntryAnswer& entry = find.entries.front();
  if (wanted.records) answer.records.push_back(FindFields(find, entry));
  if (wanted.text) answer.text = EntryText(entry);
  if (wanted.line) answer.line = EntryListLine(entry);
  if (!find.also.empty()) {
    std::string names;
    for (const EntryAnswer& other : find.also) names += (names.empty() ? "" : "; ") + EntryShortName(other);
    answer.note = settings::Phrase(settings::Say::Also, names);
    answer.line += "  (" + answer.note + ")";
  }
  return answer;
}

OneAnswer AnswerList(const std::vector<std::string>& arguments) {
  std::vector<EntryAnswer> entries;
  const SearchResult result = ListByFragment(JoinedArguments(arguments), entries);
  OneAnswer answer = Failed(result.outcome, result.message);
  answer.listed = true;
  for (const EntryAnswer& entry : entries) answer.records.push_back(EntryFields(entry));
  answer.text = EntryListText(entries);
  if (result.outcome == Outcome::Found) answer.outcome = Outcome::Found;
  return answer;
}

OneAnswer AnswerNear(const QueryWords& query, const std::vector<std::string>& arguments) {
  NearAnswer near;
  SearchResult result;
  if (arguments.size() == 1) {
    result = NearLocator(arguments[0], query.menuBox, near);
  } else {
    std::string error;
    const std::optional<Point> point = ReadPoint(arguments[0], arguments[1], error);
    result = point ? NearPoint(point->latitude, point->longitude, query.menuBox, near)
                   : SearchResult{Outcome::Malformed, error};
  }
  if (result.outcome != Outcome::Found) return Failed(result.outcome, result.message);
  const Wanted wanted = WantedOf(query);
  OneAnswer answer = Failed(Outcome::Found, result.message);
  if (wanted.records) answer.records.push_back(NearFields(near));
  if (wanted.text) answer.text = NearText(near);
  if (wanted.line) answer.line = NearLine(near);
  return answer;
}

OneAnswer AnswerWhere(const QueryWords& query, const std::vector<std::string>& arguments) {
  WhereAnswer where;
  SearchResult result;
  if (arguments.size() == 1) {
    result = WhereLocator(arguments[0], where);
  } else {
    std::string error;
    const std::optional<Point> point = ReadPoint(arguments[0], arguments[1], error);
    result = point ? WherePoint(point->latitude, point->longitude, where) : SearchResult{Outcome::Malformed, error};
  }
  if (result.outcome != Outcome::Found) return Failed(result.outcome, result.message);
  const Wanted wanted = WantedOf(query);
  OneAnswer answer = Failed(Outcome::Found, result.message);
  if (wanted.records) answer.records.push_back(WhereFields(where));
  if (wanted.text) answer.text = WhereText(where);
  if (wanted.line) answer.line = WhereLine(where);
  return answer;
}

OneAnswer AnswerSquare(const std::vector<std::string>& arguments) {
  SquareAnswer square;
  const SearchResult result = SquareOfLocator(arguments[0], square);
  OneAnswer answer = Failed(result.outcome, result.message);
  if (result.outcome != Outcome::Found) return answer;
  answer.listed = true;
  answer.records = SquareRecords(square);
  answer.text = SquareText(square);
  return answer;
}

}  // namespace

int ExitCodeOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Found:
      return kFound;
    case Outcome::NotFound:
      return kNothingFound;
    case Outcome::Several:
      return kSeveralCandidates;
    case Outcome::Malformed:
      break;
  }
  return kMalformed;
}

OneAnswer AnswerArguments(const QueryWords& query, const std::vector<std::string>& arguments) {
  switch (query.kind) {
    case QueryKind::Locator:
      return AnswerLocator(query, arguments);
    case QueryKind::Position:
      return AnswerPosition(arguments);
    case QueryKind::Distance:
      return AnswerDistance(arguments);
    case QueryKind::Find:
      return AnswerFind(query, arguments);
    case QueryKind::List:
      return AnswerList(arguments);
    case QueryKind::Near:
      return AnswerNear(query, arguments);
    case QueryKind::Where:
      return AnswerWhere(query, arguments);
    case QueryKind::Square:
      return AnswerSquare(arguments);
    default:
      break;
  }
  return Failed(Outcome::Malformed, "");
}

}  // namespace queries
