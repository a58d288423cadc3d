// The areas of the comuni: which comune a point lies in, what a locator
// cell covers, and the borders to draw on a map, from the area file
// bruvex.are. Like the geography file it is optional: a missing or damaged
// file is reported to the caller and never ends the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "geo/locator.h"

namespace areas {

constexpr char kAreaFileName[] = "bruvex.are";

// ---- The file -----------------------------------------------------------

// Where the bytes come from: the file, or memory (tests, the fuzzer).
struct ByteSource {
  uint64_t size = 0;
  // Exactly size bytes at offset; false on any failure.
  std::function<bool(uint64_t offset, void* out, size_t size)> read;
};

struct Comune {
  uint32_t istat = 0;     // the ISTAT code, 6 digits with the leading zeros
  std::string name;       // official, UTF-8 ("Bolzano/Bozen")
  uint16_t province = 0;  // in AreaIndex::provinces
};
struct Province {
  std::string code;  // today's, two letters
  std::string name;
  uint16_t region = 0;  // in AreaIndex::regions
};

struct TileEntry {
  uint32_t offset = 0;
  uint32_t length = 0;
  uint32_t crc = 0;
};
struct Level {
  int32_t originX = 0;  // grid units (1e-5 degree) of the south-west corner
  int32_t originY = 0;
  int32_t tileSide = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;
  uint16_t tolerance = 0;  // grid units the lines stray from the full ones
  bool complete = false;   // every arc and the reference regions: lookups read it
  std::vector<TileEntry> tiles;
};

struct AreaIndex {
  std::vector<Comune> comuni;  // in the order of their ISTAT codes
  std::vector<Province> provinces;
  std::vector<std::string> regions;
  std::vector<Level> levels;  // the first is complete
  uint32_t AbroadRegion() const { return static_cast<uint32_t>(comuni.size()) + 1; }
};

// Reads and checks the header, the tables and the tile directories; every
// count, offset and length is bounded against the file and a cap before it
// is used. false, with the reason in fault, for anything that is not a
// well-formed file.
bool ReadAreaIndex(const ByteSource& source, AreaIndex& index, std::string& fault);

// ---- Geometry -------------------------------------------------------------

// Grid units: 1e-5 degree, longitude x east, latitude y north.
struct GridPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// A box in degrees: a locator's cell or a map's window.
struct DegreeBox {
  double south = 0;
  double west = 0;
  double north = 0;
  double east = 0;
};
// The box of a locator's cell, as geo::ReadLocator reads it.
DegreeBox BoxOfCell(const geo::LocatorCell& cell);

// One tile decoded.
struct Piece {
  uint32_t left = 0;  // regions: 0 none, comuni 1.., AbroadRegion()
  uint32_t right = 0;
  uint8_t kind = 0;  // format::Kind
  uint32_t first = 0;  // in TileContent::points
  uint32_t count = 0;
};
struct TileContent {
  uint32_t italianRegion = 0;  // at the reference point
  bool abroad = false;
  std::vector<Piece> pieces;
  std::vector<GridPoint> points;
};
// regionLimit: the largest region a piece may name.
bool DecodeTile(const uint8_t* bytes, size_t size, const Level& level, size_t tile, uint32_t regionLimit,
                TileContent& content, std::string& fault);

// Reads tiles through a cache of decoded ones: a small one, or for a batch
// of many lookups one that holds every tile it has read.
struct AreaReader {
  ByteSource source;
  AreaIndex index;
  struct Cached {
    uint32_t key = 0;
    uint64_t used = 0;
    TileContent content;
  };
  size_t cacheCapacity = 96;  // tiles
  std::vector<Cached> cache;
  std::unordered_map<uint32_t, size_t> slots;  // a tile's place in cache; checked against its key
  uint64_t clock = 0;
  uint64_t bytesRead = 0;  // for the benchmarks
};
// A cache of every tile of the file, however many are read; called
// between lookups (the cache may move).
void KeepEveryTile(AreaReader& reader);
// The tile's content, or nullptr with the reason in fault.
const TileContent* ReadTile(AreaReader& reader, size_t level, size_t tile, std::string& fault);

// ---- Where a point is -------------------------------------------------------

enum class PlaceKind : uint8_t {
  Comune,  // in a comune of Italy
  Sea,     // in no comune and not on land abroad
  Abroad,  // on land abroad (San Marino and the Vatican among it)
  Beyond,  // outside the file's grid
};
struct Place {
  PlaceKind kind = PlaceKind::Beyond;
  uint32_t comune = 0;  // in AreaIndex::comuni, for PlaceKind::Comune
  // At sea or abroad: the comune whose border is nearest, and how far.
  bool hasNearest = false;
  uint32_t nearestComune = 0;
  double nearestKm = 0;
};
// A point exactly on a border lies on the side of the point moved an
// infinitesimal step north, then east: every point has one answer.
bool LocatePoint(AreaReader& reader, double latitude, double longitude, Place& place, std::string& fault);

// ---- What a cell covers -----------------------------------------------------

struct Share {
  uint32_t item = 0;   // comune or province index; unused for sea and abroad
  double areaKm2 = 0;  // on the ellipsoid (WGS84)
  double percent = 0;  // of the whole cell, unrounded
  int tenths = 0;      // the percent rounded, in tenths
};
struct Cover {
  double cellKm2 = 0;
  std::vector<Share> comuni;     // largest first
  std::vector<Share> provinces;  // largest first
  Share sea;
  Share abroad;
};
// Areas are those of the ellipsoid, computed exactly on the authalic
// latitude for the edges taken as straight in longitude and latitude.
// The tenths are rounded by largest remainder: the provinces with the sea
// and abroad total 1000, and the comuni of each province total its tenths,
// so the comuni with the sea and abroad total 1000 too. false when the
// cell is not wholly inside the grid (fault says so) or a tile fails.
bool CoverOfCell(AreaReader& reader, const DegreeBox& cell, Cover& cover, std::string& fault);

// ---- Borders on a map ---------------------------------------------------------

enum class BorderKind : uint8_t { Comune = 1, Province = 2, National = 3 };
struct BorderLine {
  BorderKind kind = BorderKind::Province;
  uint32_t first = 0;  // in Borders::points
  uint32_t count = 0;
};
struct Borders {
  std::vector<GridPoint> points;
  std::vector<BorderLine> lines;
};
// The borders that meet the window, never the coast: national and
// province borders, and those between the comuni of one province when
// withComuni. The level is the coarsest that strays at most half a pixel
// (gridUnitsPerPixel). A line crossing a tile edge may come twice, once
// from each tile.
bool BordersInWindow(AreaReader& reader, const DegreeBox& window, double gridUnitsPerPixel, bool withComuni,
                     Borders& borders, std::string& fault);

// ---- The program's area file ----------------------------------------------------

// Looked for like the town files (current directory, PATH, APPEND, the
// installed data directory) and opened on first use, then kept open.
enum class Availability : uint8_t { Ready, Missing, Damaged };
Availability OpenAreas();
// Why the file is missing or damaged, for a report.
const std::string& AreaFault();
// The open file's reader, for the calls above; nullptr unless Ready. A
// call that fails on a damaged tile should be followed by MarkDamaged.
AreaReader* Areas();
void MarkAreasDamaged(const std::string& why);
// Closes the file and forgets what was found; the next OpenAreas looks
// again, at path when it is not empty (tests), else by the search.
void ResetAreas(const std::string& path = {});

}  // namespace areas
