// The writer of the geography file bruvex.geo (layout in
// geography/geography_format.h): lines from the coastline database's
// text dump to stored units, simplified for each level and cut into tiles.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "geography/geography.h"

namespace geowriter {

struct SourcePoint {
  double latitude = 0;   // degrees north
  double longitude = 0;  // degrees east
};

struct SourceLine {
  uint8_t kind = 0;  // geography::format::LineKind
  std::vector<SourcePoint> points;
};

// GMT's multisegment text: a line starting with '>' begins a segment,
// every other line is "longitude latitude". Shore segments name their
// level in the header ("Level 2" is a lake shore), river segments their
// class ("Level 1" a permanent major river); border segments are national
// borders whatever their header says.
enum class Dump : uint8_t { Shores, Borders, Rivers };
bool ReadGmtSegments(std::istream& in, Dump dump, std::vector<SourceLine>& lines, std::string& fault);

// The shore levels at points of a grid, from GMT's grdlandmask dumped by
// grd2xyz ("longitude latitude level" a line), keyed by stored units.
bool ReadCornerLevels(std::istream& in, std::function<void(geography::GeoPoint, uint8_t)> level, std::string& fault);

struct StoredLine {
  uint8_t kind = 0;
  std::vector<geography::GeoPoint> points;
};

// Clipped to the stored range and rounded to whole seconds; repeated
// points dropped, and pieces of fewer than two points.
std::vector<StoredLine> ToStored(const std::vector<SourceLine>& lines);

// Douglas-Peucker: the fewest points such that the line strays at most
// tolerance seconds of latitude (a second of longitude counting
// cos(latitude) of one). Both ends stay.
std::vector<geography::GeoPoint> Simplify(const std::vector<geography::GeoPoint>& points, double tolerance);

struct LevelPlan {
  uint16_t tolerance = 0;
  uint16_t tileShift = 0;
  bool rivers = true;  // the level holds the rivers too
};

struct LevelStats {
  uint32_t points = 0;
  uint32_t polylines = 0;
  uint64_t bytes = 0;  // of the level's tile blocks
};

// The shore level (0 sea ... 4 pond) at a point, asked at multiples of a
// sixteenth of a tile's side.
using CornerLevel = std::function<uint8_t(geography::GeoPoint point)>;

// The whole file. The plan must go from the finest level to the coarsest,
// with tile shifts of 8 to 16. Without levels every point away from the
// shores is land. Version 1 writes the old layout (no corners, no rivers),
// for the tests of old files.
std::vector<uint8_t> BuildGeographyImage(const std::vector<StoredLine>& lines, const std::vector<LevelPlan>& plan,
                                         std::vector<LevelStats>* stats = nullptr, const CornerLevel& corner = {},
                                         uint16_t version = 2);

}  // namespace geowriter
