// --where: at sea or abroad nothing is found, and the message names the
// comune whose border is nearest; in a comune, the nearest seat is looked
// for among the towns as --near looks.
#include "queries/where_query.h"

#include <algorithm>
#include <optional>
#include <string>

#include "geo/great_circle.h"
#include "geo/locator.h"
#include "queries/angle_print.h"
#include "queries/area_place.h"
#include "queries/entry_answer.h"
#include "queries/query_words.h"
#include "queries/session.h"
#include "queries/today_places.h"
#include "settings/query_texts.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

SearchResult Result(Outcome outcome, std::string message = {}) { return SearchResult{outcome, std::move(message)}; }

SearchResult Answer(WhereAnswer& answer, const std::string& where) {
  PlaceAnswer place;
  std::string message;
  if (!PlaceOfPoint(answer.targetLatitude, answer.targetLongitude, place, message))
    return Result(Outcome::Malformed, message);
  if (place.kind != PlaceAnswer::Kind::Comune) return Result(Outcome::NotFound, OffItalyText(place, where));
  answer.comune = place.comune;
  const search::PointTable* held = PointsHeld();
  const search::DistanceMatch match =
      held != nullptr
          ? search::FindNearestByDistance(*held, answer.targetLatitude, answer.targetLongitude, search::IsSeatKind)
          : search::FindNearestByDistance(answer.targetLatitude, answer.targetLongitude, search::IsSeatKind);
  if (!match.found) return Result(Outcome::Found);
  const towndb::NameRecord name = search::NameAt(Names(), match.point.nameIndex);
  answer.hasNearest = true;
  answer.nearest = EntryOf(match.point.nameIndex, name, match.point, match.point.kind);
  if (!TodayFailure().empty()) return Result(Outcome::Malformed, TodayFailure());
  const geo::Course course = geo::GreatCircle(answer.targetLatitude / 3600.0, answer.targetLongitude / 3600.0,
                                              answer.nearest.latitude / 3600.0, answer.nearest.longitude / 3600.0);
  answer.nearestKm = course.km;
  answer.nearestBearingDegrees = course.bearingDegrees;
  return Result(Outcome::Found);
}

}  // namespace

SearchResult WhereLocator(std::string_view locatorText, WhereAnswer& answer) {
  const std::optional<geo::LocatorCell> cell = geo::ReadLocator(locatorText);
  if (!cell) return Result(Outcome::Malformed, settings::Phrase(settings::Say::NotALocator, std::string(locatorText)));
  answer.targetLocator = cell->text;
  answer.targetLatitude = cell->CentreLatitude();
  answer.targetLongitude = cell->CentreLongitude();
  return Answer(answer, cell->text);
}

SearchResult WherePoint(double latitudeSeconds, double longitudeSeconds, WhereAnswer& answer) {
  answer.targetLatitude = latitudeSeconds;
  answer.targetLongitude = longitudeSeconds;
  // The locator grid ends at 90 degrees north and starts again at 180 west.
  const double latitude = std::min(latitudeSeconds, 90 * 3600.0 - 1e-6);
  const double longitude = longitudeSeconds >= 180 * 3600.0 ? longitudeSeconds - 360 * 3600.0 : longitudeSeconds;
  answer.targetLocator = geo::LocatorOfPoint(latitude, longitude, 6).text;
  return Answer(answer, DmsText(latitudeSeconds, 'N', 'S') + " " + DmsText(longitudeSeconds, 'E', 'W'));
}

}  // namespace queries
