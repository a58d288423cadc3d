#include "app/queries/queries.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/queries/query_parts.h"
#include "forms/embedded_forms.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kMalformed = 2;
// As the menu ends when its own tables are damaged.
constexpr int kDamagedTables = 3;

constexpr int kMaxLatitude = 90;
constexpr int kMaxLongitude = 180;

void Complain(Answer& answer, const std::string& message) {
  if (!message.empty()) answer.err += "bruvex: " + message + "\n";
}

Answer Malformed(const std::string& message) {
  Answer answer;
  answer.exitCode = kMalformed;
  Complain(answer, message);
  return answer;
}

int ExitCodeOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Found:
      return kFound;
    case Outcome::NotFound:
      return kNothingFound;
    case Outcome::Malformed:
      break;
  }
  return kMalformed;
}

std::string Printed(Format format, const Record& record, const std::string& text) {
  switch (format) {
    case Format::Json:
      return JsonObject(record) + "\n";
    case Format::Csv:
      return CsvTable({record});
    case Format::Text:
      break;
  }
  return text;
}

struct Point {
  geo::ArcSeconds latitude;
  geo::ArcSeconds longitude;
};

std::optional<Point> ReadPoint(const std::string& latitude, const std::string& longitude, std::string& error) {
  const std::optional<geo::ArcSeconds> lat = ParseAngle(latitude, 'N', 'S', kMaxLatitude);
  const std::optional<geo::ArcSeconds> lon = ParseAngle(longitude, 'E', 'W', kMaxLongitude);
  if (!lat) error = "'" + latitude + "' is not a latitude (41.8958, 41d53m45s, 41:53:45)";
  else if (!lon) error = "'" + longitude + "' is not a longitude (12.4958, 12d29m45s, 12:29:45)";
  if (!lat || !lon) return std::nullopt;
  return Point{*lat, *lon};
}

PointAnswer CentreOf(const geo::Locator& locator) {
  const geo::LocatorCentre centre = geo::LocatorToCoordinates(locator);
  PointAnswer point;
  point.locator = locator.Text();
  point.latitude = point.centreLatitude = DmsToSeconds(centre.latitude);
  point.longitude = point.centreLongitude = DmsToSeconds(centre.longitude);
  return point;
}

std::string NotALocator(const std::string& word) {
  return "'" + word + "' is not a locator (six characters such as JN61FV)";
}

Answer AnswerLocator(const QueryWords& query) {
  std::string error;
  std::optional<Point> point = ReadPoint(query.arguments[0], query.arguments[1], error);
  if (!point) return Malformed(error);
  if (point->latitude >= kMaxLatitude * 3600) return Malformed("a latitude of 90° has no locator");
  // 180° east and 180° west are one meridian; the locator grid starts at the west one.
  if (point->longitude == kMaxLongitude * 3600) point->longitude = -kMaxLongitude * 3600;
  const geo::Locator locator = geo::CoordinatesToLocator(point->latitude, point->longitude);
  PointAnswer answer = CentreOf(locator);
  answer.latitude = point->latitude;
  answer.longitude = point->longitude;
  answer.showCentre = true;
  return Answer{kFound, Printed(query.format, PointFields(answer), PointText(answer)), ""};
}

Answer AnswerPosition(const QueryWords& query) {
  const std::optional<geo::Locator> locator = ReadLocator(query.arguments[0]);
  if (!locator) return Malformed(NotALocator(query.arguments[0]));
  const PointAnswer answer = CentreOf(*locator);
  return Answer{kFound, Printed(query.format, PointFields(answer), PointText(answer)), ""};
}

Answer AnswerDistance(const QueryWords& query) {
  DistanceAnswer answer;
  for (size_t i = 0; i < 2; ++i) {
    const std::optional<geo::Locator> locator = ReadLocator(query.arguments[i]);
    if (!locator) return Malformed(NotALocator(query.arguments[i]));
    (i == 0 ? answer.from : answer.to) = CentreOf(*locator);
  }
  answer.course = GreatCircle(answer.from.latitude / 3600.0, answer.from.longitude / 3600.0,
                              answer.to.latitude / 3600.0, answer.to.longitude / 3600.0);
  return Answer{kFound, Printed(query.format, DistanceFields(answer), DistanceText(answer)), ""};
}

std::string JoinedArguments(const QueryWords& query) {
  std::string joined;
  for (const std::string& word : query.arguments) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// The queries that read the data files.
Answer AnswerFromData(const QueryWords& query) {
  Answer answer;
  SearchResult result;
  switch (query.kind) {
    case QueryKind::Find: {
      EntryAnswer entry;
      result = FindByName(JoinedArguments(query), entry);
      if (result.outcome == Outcome::Found) answer.out = Printed(query.format, EntryFields(entry), EntryText(entry));
      break;
    }
    case QueryKind::List: {
      std::vector<EntryAnswer> entries;
      result = ListByFragment(JoinedArguments(query), entries);
      std::vector<Record> records;
      for (const EntryAnswer& entry : entries) records.push_back(EntryFields(entry));
      if (query.format == Format::Json) answer.out = JsonArray(records);
      if (query.format == Format::Csv) answer.out = CsvTable(records);
      if (query.format == Format::Text) answer.out = EntryListText(entries);
      break;
    }
    case QueryKind::Near: {
      NearAnswer near;
      if (query.arguments.size() == 1) {
        result = NearLocator(query.arguments[0], near);
        if (result.outcome == Outcome::Malformed) result.message = NotALocator(query.arguments[0]);
      } else {
        std::string error;
        const std::optional<Point> point = ReadPoint(query.arguments[0], query.arguments[1], error);
        result = point ? NearPoint(point->latitude, point->longitude, near) : SearchResult{Outcome::Malformed, error};
      }
      if (result.outcome == Outcome::Found) answer.out = Printed(query.format, NearFields(near), NearText(near));
      break;
    }
    default:
      break;
  }
  answer.exitCode = ExitCodeOf(result.outcome);
  Complain(answer, result.message);
  return answer;
}

}  // namespace

Answer AnswerQuery(const std::vector<std::string>& words) {
  const QueryWords query = ReadQueryWords(words);
  if (!query.error.empty()) return Malformed(query.error);
  switch (query.kind) {
    case QueryKind::None:
      return Answer{};
    case QueryKind::Help:
      return Answer{kFound, HelpText(), ""};
    default:
      break;
  }

  StartMenuSession(query.optionWords);
  if (!forms::EmbeddedFormsIntact() || !towndb::ProvinceTablesIntact()) {
    Answer answer;
    answer.exitCode = kDamagedTables;
    Complain(answer, "the program's built-in tables are damaged; reinstall it");
    return answer;
  }
  switch (query.kind) {
    case QueryKind::Locator:
      return AnswerLocator(query);
    case QueryKind::Position:
      return AnswerPosition(query);
    case QueryKind::Distance:
      return AnswerDistance(query);
    default:
      break;
  }
  // A missing data file is not "nothing found": the question was never asked.
  const std::string missing = OpenDataFiles();
  if (!missing.empty()) return Malformed(missing);
  Answer answer = AnswerFromData(query);
  CloseDataFiles();
  return answer;
}

int RunQueryIfAsked(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const Answer answer = AnswerQuery(words);
  if (answer.exitCode < 0) return -1;
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.err.c_str(), stderr);
  std::fflush(nullptr);
  return answer.exitCode;
}

}  // namespace queries
