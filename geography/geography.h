// The geography file: coastlines, lake shores, rivers and national borders
// as polylines in stored units, with the shore level at every tile's
// corner for filling the water, read tile by tile so that a map reads only
// what its window needs. Unlike the town files, this file is optional: its
// absence or damage is reported to the caller and never ends the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace geography {

constexpr char kGeographyFileName[] = "bruvex.geo";

// Stored units, signed so that a map may project points beyond its window.
struct GeoPoint {
  int32_t latitude = 0;
  int32_t longitude = 0;
  friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

// A box of stored units, both bounds included.
struct GeoBox {
  int32_t latLow = 0;
  int32_t latHigh = 0;
  int32_t lonLow = 0;
  int32_t lonHigh = 0;
};

struct Polyline {
  uint8_t kind = 0;  // format::LineKind
  uint32_t first = 0;  // in Lines::points
  uint32_t count = 0;
};

// The result of one read: the points of every polyline one after another.
struct Lines {
  std::vector<GeoPoint> points;
  std::vector<Polyline> polylines;
  void Clear() {
    points.clear();
    polylines.clear();
  }
};

// Where the bytes come from: the file, or memory (tests, the fuzzer).
struct ByteSource {
  uint64_t size = 0;
  // Exactly size bytes at offset; false on any failure.
  std::function<bool(uint64_t offset, void* out, size_t size)> read;
};

constexpr uint8_t kNoCorner = 255;  // a file of version 1 knows no water

struct TileEntry {
  uint32_t offset = 0;
  uint32_t length = 0;
  uint32_t crc = 0;
  uint8_t corner = kNoCorner;  // shore level at the south-west corner
};

struct Level {
  uint16_t tolerance = 0;  // seconds of latitude
  uint16_t tileShift = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;
  uint32_t pointCount = 0;
  std::vector<TileEntry> tiles;  // row by row from the south-west
};

struct Index {
  uint16_t version = 0;
  std::vector<Level> levels;  // from the finest to the coarsest
  bool KnowsWater() const { return version >= 2; }
};

// Reads and checks the header, the level records and the tile directories:
// afterwards every tile lies inside the source and is at most
// format::kLongestTile long. Nothing is read or allocated for a size before
// it is checked. false, with the reason in fault, for anything that is not
// a well-formed file.
bool ReadIndex(const ByteSource& source, Index& index, std::string& fault);

// The coarsest level that strays at most half a pixel, for a map showing
// this many seconds of latitude per pixel; level 0 when none is fine enough.
size_t ChooseLevel(const Index& index, double latitudeSecondsPerPixel);

// Appends the lines of every tile of the level that meets the box, reading
// the tiles one at a time. false, with the reason in fault, when a tile
// fails its check or does not decode; the lines are then incomplete.
bool ReadLines(const ByteSource& source, const Index& index, size_t level, const GeoBox& box, Lines& lines,
               std::string& fault);

// One tile's block; every point must lie in the square of the given side
// whose south-west corner is origin (edges included), and every kind be one
// the file's version knows.
bool DecodeTile(const uint8_t* bytes, size_t size, GeoPoint origin, int32_t side, Lines& lines, std::string& fault,
                uint8_t lastKind = 7);

// The program's own geography file, looked for like the town files
// (current directory, PATH, APPEND, the installed data directory) and
// opened on first use, then kept open.
enum class Availability : uint8_t { Ready, Missing, Damaged };
Availability OpenGeography();
// Why the file is missing or damaged, for a report.
const std::string& GeographyFault();
// Reads the lines inside the box at the level for the scale. A damaged
// tile makes the whole file count as damaged from then on.
bool ReadGeography(const GeoBox& box, double latitudeSecondsPerPixel, Lines& lines);
// The index of the open file and the level ReadGeography reads for the
// scale; the index is empty while the file is not ready.
const Index& GeographyIndex();
// Closes the file and forgets what was found; the next OpenGeography looks
// again, at path when it is not empty (tests), else by the search.
void ResetGeography(const std::string& path = {});

}  // namespace geography
