// bruvex_geography_writer SHORES.txt BORDERS.txt RIVERS.txt LEVELS.txt OUT.geo
// Turns the text dumps of the coastline database (tools/data/make_geography.sh
// makes them with GMT) into the geography file, and reports every level.
// LEVELS.txt holds the shore level at every 64 seconds of the stored range
// (GMT's grdlandmask), the points inside the tiles where a tile's corner
// level is learnt.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "tools/data/geography_writer.h"

namespace {

// From the finest level to the coarsest. A map uses the coarsest level that
// strays at most half a pixel (of latitude): on VGA level 0 up to D = 9,
// level 1 from D = 11 (4.5 seconds a pixel; 6.1 at D = 15), on EGA from
// D = 9 and on CGA from D = 5; level 2 is the dot map's (122 seconds a
// pixel on VGA, more on the other adapters).
// The rivers are left out of the dot map's.
const std::vector<geowriter::LevelPlan> kLevels = {
    {0, 10, true},    // every point to the nearest second; tiles of 17'04" a side
    {2, 11, true},    // tiles of 34'08"
    {60, 14, false},  // tiles of 4 33'04"
};

bool ReadDump(const char* path, geowriter::Dump dump, std::vector<geowriter::SourceLine>& lines) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "bruvex_geography_writer: cannot read " << path << "\n";
    return false;
  }
  std::string fault;
  if (!geowriter::ReadGmtSegments(in, dump, lines, fault)) {
    std::cerr << path << ": " << fault << "\n";
    return false;
  }
  return true;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool ReadCorners(const char* path, std::map<std::pair<int32_t, int32_t>, uint8_t>& levels) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "bruvex_geography_writer: cannot read " << path << "\n";
    return false;
  }
  std::string fault;
  if (!geowriter::ReadCornerLevels(
          in, [&](geography::GeoPoint p, uint8_t level) { levels[{p.latitude, p.longitude}] = level; }, fault)) {
    std::cerr << path << ": " << fault << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: bruvex_geography_writer SHORES.txt BORDERS.txt RIVERS.txt LEVELS.txt OUT.geo\n";
    return 2;
  }
  std::vector<geowriter::SourceLine> source;
  if (!ReadDump(argv[1], geowriter::Dump::Shores, source) || !ReadDump(argv[2], geowriter::Dump::Borders, source) ||
      !ReadDump(argv[3], geowriter::Dump::Rivers, source))
    return 1;
  std::map<std::pair<int32_t, int32_t>, uint8_t> levels;
  if (!ReadCorners(argv[4], levels)) return 1;
  bool missing = false;
  const geowriter::CornerLevel corner = [&](geography::GeoPoint p) -> uint8_t {
    const auto found = levels.find({p.latitude, p.longitude});
    if (found != levels.end()) return found->second;
    missing = true;
    return 1;
  };
  const std::vector<geowriter::StoredLine> lines = geowriter::ToStored(source);
  std::vector<geowriter::LevelStats> stats;
  const std::vector<uint8_t> image = geowriter::BuildGeographyImage(lines, kLevels, &stats, corner);
  if (missing) {
    std::cerr << argv[4] << ": a point of the grid has no level\n";
    return 1;
  }
  if (!WriteWhole(argv[5], image)) {
    std::cerr << "bruvex_geography_writer: cannot write " << argv[5] << "\n";
    return 1;
  }
  for (size_t l = 0; l < kLevels.size(); ++l) {
    std::printf("level %zu: tolerance %u s, tiles of %u s: %u lines, %u points, %llu bytes\n", l,
                kLevels[l].tolerance, 1u << kLevels[l].tileShift, stats[l].polylines, stats[l].points,
                static_cast<unsigned long long>(stats[l].bytes));
  }
  std::printf("%s: %zu bytes\n", argv[5], image.size());
  return 0;
}
