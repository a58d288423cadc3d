#include "queries/near_query.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "geo/coordinates.h"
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

constexpr double kStoredSpan = 65535;

SearchResult Result(Outcome outcome, std::string message = {}) { return SearchResult{outcome, std::move(message)}; }

// Stored points run from 35N and 5E for 65535 arc-seconds; beyond, the
// 16-bit stored form would wrap round to another place.
bool InStoredRange(double latitudeSeconds, double longitudeSeconds) {
  const double north = latitudeSeconds - geo::kStoredLatitudeOrigin;
  const double east = longitudeSeconds - geo::kStoredLongitudeOrigin;
  return north >= 0 && north <= kStoredSpan && east >= 0 && east <= kStoredSpan;
}

std::string PlaceText(double latitude, double longitude) {
  return DmsText(latitude, 'N', 'S') + " " + DmsText(longitude, 'E', 'W');
}

SearchResult NotNear(const std::string& where) {
  return Result(Outcome::NotFound, settings::Phrase(settings::Say::NoTownNear, where) + " " + settings::Phrase(settings::Say::OutsideData));
}

// The comune the target lies in, and whether the town is the seat of
// another (its own comune's ISTAT code, from bruvex.ita, against the
// point's); a warning when the area file cannot tell.
std::string AddComune(NearAnswer& answer) {
  PlaceAnswer place;
  std::string message;
  if (!PlaceOfPoint(answer.targetLatitude, answer.targetLongitude, place, message))
    return settings::Phrase(settings::Say::ComuneNotTold, message);
  answer.place = place;
  const std::string& own = answer.town.today.istatCode;
  uint32_t istat = 0;
  if (place.kind == PlaceAnswer::Kind::Comune && search::IsSeatKind(answer.town.kind) && !own.empty() &&
      std::from_chars(own.data(), own.data() + own.size(), istat).ec == std::errc{}) {
    answer.otherComune = istat != place.comune.istat;
  }
  return "";
}

SearchResult Found(NearAnswer& answer) {
  if (!TodayFailure().empty()) return Result(Outcome::Malformed, TodayFailure());
  return Result(Outcome::Found, AddComune(answer));
}

void Describe(NearAnswer& answer, const towndb::PointRecord& point) {
  const towndb::NameRecord name = search::NameAt(Names(), point.nameIndex);
  // As F3 and F4 show it: the value of the point record's kind.
  answer.town = EntryOf(point.nameIndex, name, point, point.kind);
  const geo::Course course = geo::GreatCircle(answer.targetLatitude / 3600.0, answer.targetLongitude / 3600.0,
                                              answer.town.latitude / 3600.0, answer.town.longitude / 3600.0);
  answer.distanceKm = course.km;
  answer.bearingDegrees = course.bearingDegrees;
}

// The menu's own search over its 5 x 5 subsquares, as F3 or F4 run it.
SearchResult NearInMenuBox(geo::StoredPoint target, NearAnswer& answer) {
  answer.menuBox = true;
  const search::PointMatch match = search::FindNearestInBox(target.latitude, target.longitude, search::kMenuBoxRadius);
  if (!match.found) return Result(Outcome::NotFound, settings::Phrase(settings::Say::NoTownNear, answer.targetLocator));
  Describe(answer, match.point);
  return Found(answer);
}

SearchResult NearByDistance(NearAnswer& answer) {
  const search::PointTable* held = PointsHeld();
  const search::DistanceMatch match =
      held != nullptr ? search::FindNearestByDistance(*held, answer.targetLatitude, answer.targetLongitude)
                      : search::FindNearestByDistance(answer.targetLatitude, answer.targetLongitude);
  if (!match.found) return Result(Outcome::NotFound, settings::Phrase(settings::Say::NoTownNear, answer.targetLocator));
  Describe(answer, match.point);
  return Found(answer);
}

}  // namespace

SearchResult NearLocator(std::string_view locatorText, bool menuBox, NearAnswer& answer) {
  const std::optional<geo::LocatorCell> cell = geo::ReadLocator(locatorText);
  if (!cell) return Result(Outcome::Malformed, settings::Phrase(settings::Say::NotALocator, std::string(locatorText)));
  answer.targetLocator = cell->text;
  if (menuBox) {
    if (cell->text.size() != 6) return Result(Outcome::Malformed, settings::Phrase(settings::Say::MenuBoxLocator));
    const geo::LocatorCentre centre = geo::LocatorToCoordinates(geo::MakeLocator(cell->text));
    answer.targetLatitude = geo::DmsToSeconds(centre.latitude);
    answer.targetLongitude = geo::DmsToSeconds(centre.longitude);
    if (!InStoredRange(answer.targetLatitude, answer.targetLongitude)) return NotNear(cell->text);
    return NearInMenuBox(geo::StoredPoint{centre.storedLatitude, centre.storedLongitude}, answer);
  }
  answer.targetLatitude = cell->CentreLatitude();
  answer.targetLongitude = cell->CentreLongitude();
  if (!InStoredRange(answer.targetLatitude, answer.targetLongitude)) return NotNear(cell->text);
  return NearByDistance(answer);
}

SearchResult NearPoint(double latitudeSeconds, double longitudeSeconds, bool menuBox, NearAnswer& answer) {
  const std::string where = PlaceText(latitudeSeconds, longitudeSeconds);
  if (menuBox) {
    // The menu's coordinate fields hold whole seconds.
    const auto latitude = static_cast<geo::ArcSeconds>(std::llround(latitudeSeconds));
    const auto longitude = static_cast<geo::ArcSeconds>(std::llround(longitudeSeconds));
    answer.targetLatitude = latitude;
    answer.targetLongitude = longitude;
    if (!InStoredRange(latitude, longitude)) return NotNear(where);
    const geo::Dms lat = geo::SecondsToDms(latitude);
    const geo::Dms lon = geo::SecondsToDms(longitude);
    answer.targetLocator = geo::DmsToLocator(lat, lon).Text();
    const geo::StoredPoint target = geo::DmsToStored(lat.degrees, lat.minutes, lat.seconds, lon.degrees,
                                                     lon.minutes, lon.seconds);
    SearchResult result = NearInMenuBox(target, answer);
    if (result.outcome == Outcome::NotFound) result.message = settings::Phrase(settings::Say::NoTownNear, where);
    return result;
  }
  answer.targetLatitude = latitudeSeconds;
  answer.targetLongitude = longitudeSeconds;
  if (!InStoredRange(latitudeSeconds, longitudeSeconds)) return NotNear(where);
  answer.targetLocator = geo::LocatorOfPoint(latitudeSeconds, longitudeSeconds, 6).text;
  SearchResult result = NearByDistance(answer);
  if (result.outcome == Outcome::NotFound) result.message = settings::Phrase(settings::Say::NoTownNear, where);
  return result;
}

}  // namespace queries
