// The answers of the queries, as the searches give them and before they
// are printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geo/coordinates.h"
#include "geo/great_circle.h"
#include "towndb/towndb.h"

namespace queries {

// Where an entry is in Italy as it is today (bruvex.ita), UTF-8; every
// text empty when it lies in no comune.
struct TodayPlace {
  std::string comune;        // official name of the comune it is or lies in, "Bolzano/Bozen"
  std::string istatCode;     // six digits, for a comune itself
  std::string provinceCode;  // today's sigla, "MB"
  std::string provinceName;  // "Monza e della Brianza"
  std::string region;        // "Lombardia"
};

// An entry as the result panel shows it. name and province are code page
// 437 as the data hold them; the writers turn them into UTF-8.
struct EntryAnswer {
  std::string name;
  towndb::EntryKind kind = 0;
  std::string locator;
  geo::ArcSeconds latitude = 0;
  geo::ArcSeconds longitude = 0;
  std::string province;      // the menu's province line
  std::string provinceCode;  // the menu's two letters
  TodayPlace today;
  std::string valueLabel;    // the panel's words without the frame bar and the colon; empty when no value is shown
  std::string valueText;     // as the panel formats it, trimmed
  std::optional<uint32_t> value;
};

// How --find came to its answer: the first of its steps that answered.
enum class Match { Exact, Folded, Loose, Part, Saint, Words, Exonym, Official, Province, Istat, Cadastral };

struct FindAnswer {
  std::vector<EntryAnswer> entries;  // one, or the candidates in their rank
  Match match = Match::Exact;
  std::vector<EntryAnswer> also;     // others under the same loose key
};

// A comune of the area file, with its province and region of today.
// Texts are UTF-8, as ISTAT writes them ("Bolzano/Bozen").
struct ComuneAnswer {
  std::string name;
  uint32_t istat = 0;
  std::string provinceCode;  // today's, "MB"
  std::string provinceName;
  std::string region;
};

// Where a point lies by the area file: in a comune, or at sea or abroad
// with the comune whose border is nearest.
struct PlaceAnswer {
  enum class Kind : uint8_t { Comune, Sea, Abroad, Beyond } kind = Kind::Beyond;
  ComuneAnswer comune;     // Comune: the one it lies in; Sea, Abroad: the nearest, when hasNearest
  bool hasNearest = false;
  double nearestKm = 0;    // Sea, Abroad: to that comune's border
};

struct NearAnswer {
  std::string targetLocator;
  double targetLatitude = 0;   // arc-seconds
  double targetLongitude = 0;
  EntryAnswer town;
  double distanceKm = 0;
  double bearingDegrees = 0;  // from the point to the town
  bool menuBox = false;
  // The comune the point lies in, when the area file tells it, and whether
  // the town is the seat of another comune (when bruvex.ita tells that).
  std::optional<PlaceAnswer> place;
  std::optional<bool> otherComune;
};

// --where: the comune of the point, and the nearest seat of a comune.
struct WhereAnswer {
  std::string targetLocator;
  double targetLatitude = 0;  // arc-seconds
  double targetLongitude = 0;
  ComuneAnswer comune;
  bool hasNearest = false;
  EntryAnswer nearest;
  double nearestKm = 0;
  double nearestBearingDegrees = 0;  // from the point to the seat
};

// --square: what a locator's cell covers, each share of the whole cell.
struct ShareAnswer {
  enum class Part : uint8_t { Province, Comune, Sea, Abroad } part = Part::Sea;
  ComuneAnswer comune;  // Comune: all of it; Province: its province and region only
  double areaKm2 = 0;
  int tenths = 0;       // of a percent, rounded so that each part's list totals 1000
};
struct SquareAnswer {
  std::string locator;
  double southSeconds = 0, westSeconds = 0, heightSeconds = 0, widthSeconds = 0;
  double cellKm2 = 0;
  std::vector<ShareAnswer> provinces;  // largest first
  std::vector<ShareAnswer> comuni;     // largest first
  ShareAnswer sea;
  ShareAnswer abroad;
};

struct PointAnswer {  // a locator and a point: --locator and --position
  std::string locator;
  double latitude = 0;  // arc-seconds
  double longitude = 0;
  double centreLatitude = 0;
  double centreLongitude = 0;
  bool showCentre = false;  // the point is not the centre itself
};

struct DistanceAnswer {
  PointAnswer from;
  PointAnswer to;
  geo::Course course{};
  double reverseBearingDegrees = 0;  // from the second point back to the first
};

}  // namespace queries
