// Where a record puts each station: a point (LAT/LON, MY_LAT/MY_LON) or a
// locator's cell (GRIDSQUARE with GRIDSQUARE_EXT, MY_GRIDSQUARE with
// MY_GRIDSQUARE_EXT), and the record's date.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "geo/locator.h"
#include "logbook/adif/adi.h"
#include "logbook/provinces.h"

namespace logbook {

struct GeoPoint {
  double latitude = 0;  // degrees, north and east positive
  double longitude = 0;
};

// ADIF's location, "XDDD MM.MMM" (N041 53.500); the hemisphere letter
// must be N or S for a latitude, E or W for a longitude.
std::optional<double> ReadLocation(std::string_view text, bool latitude);

enum class PositionKind : uint8_t { None, Point, Cell };
struct Position {
  PositionKind kind = PositionKind::None;
  GeoPoint point;         // Point; for Cell its centre
  geo::LocatorCell cell;  // Cell
};

enum class Station : uint8_t { Worked, Mine };
// LAT/LON if both are sound, else the grid square (4 to 12 characters with
// its extension), else none.
Position PositionOf(const std::vector<adif::Field>& fields, Station station);

// QSO_DATE as YYYYMMDD; 0 when absent or no date.
Date RecordDate(const std::vector<adif::Field>& fields);
// A number field (DXCC); -1 when absent or no number.
long NumberField(const std::vector<adif::Field>& fields, std::string_view upperName);
// The data of a field with its blanks trimmed; empty when absent.
std::string_view TrimmedField(const std::vector<adif::Field>& fields, std::string_view upperName);

}  // namespace logbook
