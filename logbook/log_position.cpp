#include "logbook/log_position.h"

#include <string>

namespace logbook {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::optional<double> ReadLocation(std::string_view text, bool latitude) {
  text = Trim(text);
  // X DDD space MM.MMM: eleven characters.
  if (text.size() != 11 || text[4] != ' ' || text[7] != '.') return std::nullopt;
  const char hemisphere = static_cast<char>(text[0] & ~0x20);
  const bool positive = hemisphere == (latitude ? 'N' : 'E');
  const bool negative = hemisphere == (latitude ? 'S' : 'W');
  if (!positive && !negative) return std::nullopt;
  for (size_t i : {1, 2, 3, 5, 6, 8, 9, 10}) {
    if (!IsDigit(text[i])) return std::nullopt;
  }
  const int degrees = (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
  const int thousandths = ((text[5] - '0') * 10 + (text[6] - '0')) * 1000 + (text[8] - '0') * 100 +
                          (text[9] - '0') * 10 + (text[10] - '0');
  if (thousandths >= 60000 || degrees > (latitude ? 90 : 180)) return std::nullopt;
  const double value = degrees + thousandths / 60000.0;
  if (value > (latitude ? 90.0 : 180.0)) return std::nullopt;
  return positive ? value : -value;
}

std::string_view TrimmedField(const std::vector<adif::Field>& fields, std::string_view upperName) {
  const adif::Field* field = adif::FindField(fields, upperName);
  return field == nullptr ? std::string_view() : Trim(field->data);
}

Position PositionOf(const std::vector<adif::Field>& fields, Station station) {
  const bool mine = station == Station::Mine;
  Position position;
  const std::string_view lat = TrimmedField(fields, mine ? "MY_LAT" : "LAT");
  const std::string_view lon = TrimmedField(fields, mine ? "MY_LON" : "LON");
  const std::optional<double> latitude = ReadLocation(lat, true);
  const std::optional<double> longitude = ReadLocation(lon, false);
  if (latitude && longitude && *latitude < 90.0) {
    position.kind = PositionKind::Point;
    position.point = {*latitude, *longitude >= 180.0 ? *longitude - 360.0 : *longitude};
    return position;
  }
  std::string grid(TrimmedField(fields, mine ? "MY_GRIDSQUARE" : "GRIDSQUARE"));
  if (grid.size() == 8) grid += TrimmedField(fields, mine ? "MY_GRIDSQUARE_EXT" : "GRIDSQUARE_EXT");
  const std::optional<geo::LocatorCell> cell = geo::ReadLocator(grid);
  if (!cell) return position;
  position.kind = PositionKind::Cell;
  position.cell = *cell;
  position.point = {cell->CentreLatitude() / 3600.0, cell->CentreLongitude() / 3600.0};
  return position;
}

Date RecordDate(const std::vector<adif::Field>& fields) {
  const std::string_view text = TrimmedField(fields, "QSO_DATE");
  if (text.size() != 8) return 0;
  Date date = 0;
  for (char c : text) {
    if (!IsDigit(c)) return 0;
    date = date * 10 + static_cast<Date>(c - '0');
  }
  return IsDate(date) ? date : 0;
}

long NumberField(const std::vector<adif::Field>& fields, std::string_view upperName) {
  const std::string_view text = TrimmedField(fields, upperName);
  if (text.empty() || text.size() > 6) return -1;
  long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace logbook
