// The comune a point lies in, from the area file, with its names of today.
#include "queries/area_place.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "queries/answer_text.h"
#include "queries/name_rule.h"
#include "queries/number_print.h"
#include "settings/query_texts.h"
#include "settings/settings.h"

namespace queries {
namespace {

std::string OneDecimal(double value) { return FixedText(value, 1, settings::DecimalMark()); }

// Bounds in the area file are whole numbers of this unit, so 4550000 stands for 45.5 degrees.
constexpr double kGridUnitsPerDegree = 100000;

// Whole degrees of a bound in grid units, with its hemisphere.
std::string BoundText(int64_t units, char positive, char negative) {
  const double degrees = static_cast<double>(units) / kGridUnitsPerDegree;
  char text[32];
  // The letter carries the sign, hence the absolute value. %g leaves out needless zeros: 3500000
  // units print as 35 and 3550000 as 35.5.
  std::snprintf(text, sizeof text, "%g\xC2\xB0%c", std::fabs(degrees), degrees < 0 ? negative : positive);
  return text;
}

}  // namespace

std::string AreasUnavailable() {
  switch (areas::OpenAreas()) {
    case areas::Availability::Ready:
      return "";
    case areas::Availability::Missing:
      return settings::Phrase(settings::Say::AreaFileMissing, areas::AreaFault());
    case areas::Availability::Damaged:
      // Leaves the switch for the return below it, which reports the damage.
      break;
  }
  return settings::Phrase(settings::Say::AreaFileDamaged, areas::AreaFault());
}

// Follows the indexes from comune to province to region, checking each against its table first. An
// index out of range leaves the fields from there on empty; a bad comune gives an answer with no
// name and istat 0.
ComuneAnswer ComuneOfIndex(const areas::AreaIndex& index, uint32_t comune) {
  ComuneAnswer answer;
  if (comune >= index.comuni.size()) return answer;
  const areas::Comune& c = index.comuni[comune];
  answer.name = c.name;
  answer.istat = c.istat;
  if (c.province < index.provinces.size()) {
    const areas::Province& p = index.provinces[c.province];
    answer.provinceCode = p.code;
    answer.provinceName = p.name;
    if (p.region < index.regions.size()) answer.region = index.regions[p.region];
  }
  return answer;
}

bool PlaceOfPoint(double latitudeSeconds, double longitudeSeconds, PlaceAnswer& place, std::string& message) {
  // Clears any earlier result, so a failed call leaves place as Beyond with no comune.
  place = PlaceAnswer{};
  message = AreasUnavailable();
  if (!message.empty()) return false;
  // Areas() may be dereferenced here because the check above has returned unless the file is
  // ready.
  areas::AreaReader& reader = *areas::Areas();
  areas::Place found;
  std::string fault;
  // LocatePoint takes degrees, so arc-seconds are divided by 3600: 162000 becomes 45.
  if (!areas::LocatePoint(reader, latitudeSeconds / 3600.0, longitudeSeconds / 3600.0, found, fault)) {
    // The fault has to be recorded before AreasUnavailable is asked again, as that is where the
    // message gets its reason.
    areas::MarkAreasDamaged(fault);
    message = AreasUnavailable();
    return false;
  }
  switch (found.kind) {
    case areas::PlaceKind::Comune:
      place.kind = PlaceAnswer::Kind::Comune;
      place.comune = ComuneOfIndex(reader.index, found.comune);
      return true;
    case areas::PlaceKind::Sea:
      place.kind = PlaceAnswer::Kind::Sea;
      break;
    case areas::PlaceKind::Abroad:
      place.kind = PlaceAnswer::Kind::Abroad;
      break;
    case areas::PlaceKind::Beyond:
      place.kind = PlaceAnswer::Kind::Beyond;
      return true;
  }
  // Reached for Sea and Abroad alone; the other two kinds have returned above.
  place.hasNearest = found.hasNearest;
  if (found.hasNearest) {
    place.comune = ComuneOfIndex(reader.index, found.nearestComune);
    place.nearestKm = found.nearestKm;
  }
  return true;
}

std::string ComuneShortName(const ComuneAnswer& comune) {
  return ScreenText(FoldName(comune.name)) + " (" + comune.provinceCode + ")";
}

std::string AreaReachText() {
  const areas::AreaReader* reader = areas::Areas();
  // With no open file or no levels there is no reach to tell, and the text is empty.
  if (reader == nullptr || reader->index.levels.empty()) return "";
  const areas::Level& level = reader->index.levels.front();
  const int64_t west = level.originX, south = level.originY;
  // Widened to 64 bits before the multiplication, so the product cannot overflow 32 bits. An
  // origin of 600000 with 14 columns of 100000 ends at 2000000, which is 20 degrees East.
  const int64_t east = west + int64_t{level.tileSide} * level.columns;
  const int64_t north = south + int64_t{level.tileSide} * level.rows;
  return BoundText(south, 'N', 'S') + "-" + BoundText(north, 'N', 'S') + ", " + BoundText(west, 'E', 'W') + "-" +
         BoundText(east, 'E', 'W');
}

std::string OffItalyText(const PlaceAnswer& place, const std::string& where) {
  // A point with no nearest comune is told like one beyond the grid, because the other phrases
  // need a distance and a name.
  if (place.kind == PlaceAnswer::Kind::Beyond || !place.hasNearest)
    return settings::Phrase(settings::Say::BeyondAreas, where, AreaReachText());
  const settings::Say say = place.kind == PlaceAnswer::Kind::Sea ? settings::Say::OffTheCoast : settings::Say::AbroadFrom;
  return settings::Phrase(say, OneDecimal(place.nearestKm), ComuneShortName(place.comune));
}

}  // namespace queries
