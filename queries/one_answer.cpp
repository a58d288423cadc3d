#include "queries/one_answer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "geo/angle_text.h"
#include "geo/great_circle.h"
#include "geo/locator.h"
#include "queries/answer_text.h"
#include "queries/exit_codes.h"
#include "queries/find_query.h"
#include "queries/home_fields.h"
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

// The found answer in the forms wanted, and no others.
template <typename Of>
OneAnswer Answered(const Of& of, Wanted wanted, Record (*fields)(const Of&), std::string (*text)(const Of&),
                   std::string (*line)(const Of&)) {
  OneAnswer answer;
  answer.outcome = Outcome::Found;
  if (wanted.records) answer.records.push_back(fields(of));
  if (wanted.text) answer.text = text(of);
  if (wanted.line) answer.line = line(of);
  return answer;
}

OneAnswer AnswerLocator(const QueryWords& query, const std::vector<std::string>& arguments, Wanted wanted) {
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
  return Answered(answer, wanted, PointFields, PointText, PointLine);
}

OneAnswer AnswerPosition(const std::vector<std::string>& arguments, Wanted wanted) {
  const std::optional<geo::LocatorCell> cell = geo::ReadLocator(arguments[0]);
  if (!cell) return Failed(Outcome::Malformed, settings::Phrase(settings::Say::NotALocator, arguments[0]));
  const PointAnswer answer = CentreOf(*cell);
  return Answered(answer, wanted, PointFields, PointText, PointLine);
}

OneAnswer AnswerDistance(const std::vector<std::string>& arguments, Wanted wanted) {
  DistanceAnswer answer;
  for (size_t i = 0; i < 2; ++i) {
    const std::optional<geo::LocatorCell> cell = geo::ReadLocator(arguments[i]);
    if (!cell) return Failed(Outcome::Malformed, settings::Phrase(settings::Say::NotALocator, arguments[i]));
    (i == 0 ? answer.from : answer.to) = CentreOf(*cell);
  }
  const double lat1 = answer.from.latitude / 3600.0, lon1 = answer.from.longitude / 3600.0;
  const double lat2 = answer.to.latitude / 3600.0, lon2 = answer.to.longitude / 3600.0;
  answer.course = geo::GreatCircle(lat1, lon1, lat2, lon2);
  answer.reverseBearingDegrees = geo::GreatCircle(lat2, lon2, lat1, lon1).bearingDegrees;
  return Answered(answer, wanted, DistanceFields, DistanceText, DistanceLine);
}

// Each listed line of the text gains the distance and bearing from home.
std::string WithHomeAtLineEnds(const std::string& text, const HomePosition& home, const std::vector<EntryAnswer>& entries) {
  std::string out;
  size_t start = 0;
  for (const EntryAnswer& entry : entries) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    out += text.substr(start, end - start) + HomeLineEnd(home, entry.latitude, entry.longitude) + "\n";
    start = end + 1;
  }
  return out + text.substr(std::min(start, text.size()));
}

OneAnswer AnswerFind(const QueryWords& query, const std::vector<std::string>& arguments, Wanted wanted) {
  FindAnswer find;
  const SearchResult result = FindByName(JoinedArguments(arguments), find);
  OneAnswer answer = Failed(result.outcome, result.message);
  if (result.outcome == Outcome::Several) {
    answer.listed = true;
    if (wanted.records) {
      for (const EntryAnswer& entry : find.entries) {
        answer.records.push_back(FindFields(find, entry));
        if (query.home) AddHomeFields(answer.records.back(), *query.home, entry.latitude, entry.longitude);
      }
    }
    if (wanted.text) answer.text = EntryListText(find.entries);
    if (wanted.text && query.home) answer.text = WithHomeAtLineEnds(answer.text, *query.home, find.entries);
    std::string names;
    for (const EntryAnswer& entry : find.entries) names += (names.empty() ? "" : "; ") + EntryShortName(entry);
    answer.line = names;
  }
  if (result.outcome != Outcome::Found) return answer;
  const EntryAnswer& entry = find.entries.front();
  if (wanted.records) answer.records.push_back(FindFields(find, entry));
  if (wanted.records && query.home) AddHomeFields(answer.records.back(), *query.home, entry.latitude, entry.longitude);
  if (wanted.text) answer.text = EntryText(entry);
  if (wanted.text && query.home) answer.text += HomeTextLine(answer.text, *query.home, entry.latitude, entry.longitude);
  if (wanted.line) answer.line = EntryListLine(entry);
  if (wanted.line && query.home) answer.line += HomeLineEnd(*query.home, entry.latitude, entry.longitude);
  if (!find.also.empty()) {
    std::string names;
    for (const EntryAnswer& other : find.also) names += (names.empty() ? "" : "; ") + EntryShortName(other);
    answer.note = settings::Phrase(settings::Say::Also, names);
    answer.line += "  (" + answer.note + ")";
  }
  return answer;
}

OneAnswer AnswerList(const QueryWords& query, const std::vector<std::string>& arguments) {
  std::vector<EntryAnswer> entries;
  const SearchResult result = ListByFragment(JoinedArguments(arguments), entries);
  OneAnswer answer = Failed(result.outcome, result.message);
  answer.listed = true;
  for (const EntryAnswer& entry : entries) {
    answer.records.push_back(EntryFields(entry));
    if (query.home) AddHomeFields(answer.records.back(), *query.home, entry.latitude, entry.longitude);
  }
  answer.text = EntryListText(entries);
  if (query.home) answer.text = WithHomeAtLineEnds(answer.text, *query.home, entries);
  if (result.outcome == Outcome::Found) answer.outcome = Outcome::Found;
  return answer;
}

OneAnswer AnswerNear(const QueryWords& query, const std::vector<std::string>& arguments, Wanted wanted) {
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
  OneAnswer answer = Answered(near, wanted, NearFields, NearText, NearLine);
  if (query.home) {
    const double latitude = near.town.latitude, longitude = near.town.longitude;
    if (wanted.records) AddHomeFields(answer.records.back(), *query.home, latitude, longitude);
    if (wanted.text) answer.text += HomeTextLine(answer.text, *query.home, latitude, longitude);
    if (wanted.line) answer.line += HomeLineEnd(*query.home, latitude, longitude);
  }
  answer.message = result.message;
  return answer;
}

OneAnswer AnswerWhere(const QueryWords& query, const std::vector<std::string>& arguments, Wanted wanted) {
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
  OneAnswer answer = Answered(where, wanted, WhereFields, WhereText, WhereLine);
  // From home to the point asked, which lies in the comune answered.
  if (query.home) {
    const double latitude = where.targetLatitude, longitude = where.targetLongitude;
    if (wanted.records) AddHomeFields(answer.records.back(), *query.home, latitude, longitude);
    if (wanted.text) answer.text += HomeTextLine(answer.text, *query.home, latitude, longitude);
    if (wanted.line) answer.line += HomeLineEnd(*query.home, latitude, longitude);
  }
  answer.message = result.message;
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

Wanted WantedInBatch(const QueryWords& query) {
  const bool records = query.format != Format::Text;
  return {records, false, !records};
}

Wanted WantedAlone(const QueryWords& query) {
  const bool records = query.format != Format::Text;
  return {records, !records, false};
}

OneAnswer AnswerArguments(const QueryWords& query, const std::vector<std::string>& arguments) {
  return AnswerArguments(query, arguments, query.batch ? WantedInBatch(query) : WantedAlone(query));
}

OneAnswer AnswerArguments(const QueryWords& query, const std::vector<std::string>& arguments, Wanted wanted) {
  switch (query.kind) {
    case QueryKind::Locator:
      return AnswerLocator(query, arguments, wanted);
    case QueryKind::Position:
      return AnswerPosition(arguments, wanted);
    case QueryKind::Distance:
      return AnswerDistance(arguments, wanted);
    case QueryKind::Find:
      return AnswerFind(query, arguments, wanted);
    case QueryKind::List:
      return AnswerList(query, arguments);
    case QueryKind::Near:
      return AnswerNear(query, arguments, wanted);
    case QueryKind::Where:
      return AnswerWhere(query, arguments, wanted);
    case QueryKind::Square:
      return AnswerSquare(arguments);
    default:
      break;
  }
  return Failed(Outcome::Malformed, "");
}

}  // namespace queries
