// One record of a log filled: STATE from the province in force on its
// date where its position says which, APP_BRUVEX_STATES where it cannot,
// APP_BRUVEX_COMUNE and APP_BRUVEX_SOURCE, and DISTANCE. A field the
// record has is never added again nor changed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geography/areas/areas.h"
#include "logbook/adif/adi.h"
#include "logbook/log_position.h"
#include "logbook/provinces.h"

namespace logbook {

struct Counts {
  uint64_t records = 0;
  uint64_t malformed = 0;
  uint64_t stateFilled = 0;
  uint64_t statePresent = 0;
  uint64_t ambiguous = 0;    // a cell across provinces
  uint64_t unknownDate = 0;  // no source gives the province on that date
  uint64_t outside = 0;      // at sea or abroad
  uint64_t mismatch = 0;     // DXCC or STATE at odds with the position
  uint64_t noDxcc = 0;
  uint64_t notItalian = 0;
  uint64_t noPosition = 0;
  uint64_t distanceFilled = 0;
};

// A comune a station lies in, and how much of the cell's Italian land.
struct Candidate {
  uint32_t comune = 0;  // in the area file's comuni
  double areaKm2 = 0;
};

// What the position says of a station in Italy, before the date.
struct Located {
  bool inItaly = false;
  std::vector<Candidate> comuni;  // largest first; one for a point
  bool sharesKnown = true;        // false: the areas of several comuni are still to be measured
  bool fromQth = false;
};

// One province among a cell's comuni on a date, with their land there.
struct ProvinceGroup {
  std::string code;
  bool known = true;
  Date nearestDate = 0;  // not known: the date the data know, 0 for no date
  double areaKm2 = 0;
};

// The extent of a piece of a tile of the area file, in its grid units.
struct PieceBox {
  int32_t west, south, east, north;
};
using PieceBoxes = std::unordered_map<size_t, std::vector<PieceBox>>;  // by tile

struct FillState {
  areas::AreaReader* areas = nullptr;  // nullptr: no STATE, no comune
  std::optional<GeoPoint> home;         // --from
  // The points of the places a QTH names (the forgiving lookup); empty
  // when it names none or the lookup cannot be made.
  std::function<std::vector<GeoPoint>(std::string_view qth)> placesNamed;
  std::unordered_map<std::string, Located> cells;  // by locator, bounded
  // The provinces of a cell's comuni, by locator and epoch (EpochOf), bounded.
  std::unordered_map<std::string, std::vector<ProvinceGroup>> groups;
  PieceBoxes pieceBoxes;
  Counts counts;
};

struct Filled {
  std::vector<std::pair<std::string, std::string>> added;  // name, data, in order
  std::vector<std::string> notes;                          // for standard error
  // For the awards: the province counted and the comune, where known.
  std::string province;
  uint32_t comune = 0;  // ISTAT code
  std::string comuneName;
  bool hasComune = false;
  Position worked;  // the worked station's position, as read
};

// What the position of the worked station says, with the QTH rule.
Located LocateStation(FillState& state, const Position& position, std::string_view qth);
Filled FillRecord(FillState& state, const adif::Unit& record);

// "RM 62.0,LT 38.0": the shares of the Italian land, in tenths that total 100.0.
std::string SharesText(const std::vector<std::pair<std::string, double>>& areas);

}  // namespace logbook
