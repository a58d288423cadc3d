// bruvex_geography_check ENTRIES.csv GEOGRAPHY NAME...
// The accuracy spot-check of the geography file: for each named town of
// the entries table, the distance from its seat to the nearest shore of the
// file's finest level, in metres and in VGA pixels of the maps at D = 1, 3
// and 15 around it. Prints a Markdown table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "map/map_geometry.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "tools/data/data_writer.h"
#include "geography/geography.h"
#include "geography/geography_format.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerSecondOfLatitude = 30.87;

struct Nearest {
  double metres = 1e12;
  double seconds = 0;  // the same distance in seconds of latitude
};

// Distance to the nearest shore segment, with a second of longitude
// counting cos(latitude) of one.
Nearest NearestShore(const geography::Lines& lines, double lat, double lon) {
  const double scale = std::cos((35 + lat / 3600) * kPi / 180);
  Nearest best;
  for (const geography::Polyline& line : lines.polylines) {
    if (!geography::format::IsShore(line.kind)) continue;
    for (uint32_t i = 0; i + 1 < line.count; ++i) {
      const geography::GeoPoint a = lines.points[line.first + i], b = lines.points[line.first + i + 1];
      const double ax = (a.longitude - lon) * scale, ay = a.latitude - lat;
      const double dx = (b.longitude - a.longitude) * scale, dy = b.latitude - a.latitude;
      const double length2 = dx * dx + dy * dy;
      const double t = length2 == 0 ? 0 : std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0);
      const double d = std::hypot(ax + t * dx, ay + t * dy);
      if (d < best.seconds || best.metres == 1e12) best = {d * kMetresPerSecondOfLatitude, d};
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: bruvex_geography_check ENTRIES.csv GEOGRAPHY NAME...\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<datawriter::PlainEntry> entries;
  std::vector<std::string> faults;
  if (!datawriter::ReadEntries(argv[1], text.str(), entries, faults)) {
    std::cerr << argv[1] << ": " << (faults.empty() ? "unreadable" : faults.front()) << "\n";
    return 1;
  }
  std::string reason;
  dos::BoundedFile* file = dos::OpenBoundedFile(argv[2], reason);
  if (file == nullptr) {
    std::cerr << argv[2] << ": " << reason << "\n";
    return 1;
  }
  geography::ByteSource source;
  source.size = dos::BoundedFileSize(file);
  source.read = [file](uint64_t offset, void* out, size_t size) { return dos::ReadBoundedFile(file, offset, out, size); };
  geography::Index index;
  std::string fault;
  if (!geography::ReadIndex(source, index, fault)) {
    std::cerr << argv[2] << ": " << fault << "\n";
    return 1;
  }
  std::printf("| Seat | Stored position (s N of 35°, s E of 5°) | Shore at | px at D = 1 | D = 3 | D = 15 |\n");
  std::printf("|---|---|---|---|---|---|\n");
  std::vector<double> metres;
  for (int a = 3; a < argc; ++a) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const datawriter::PlainEntry& e) {
      return e.kind == 2 && e.name == argv[a];
    });
    if (found == entries.end()) {
      std::cerr << "no town " << argv[a] << "\n";
      return 1;
    }
    // The seat is stored truncated to the second: its middle is half a
    // second further north and east.
    const double lat = found->latitude + 0.5, lon = found->longitude + 0.5;
    geography::Lines lines;
    const int reach = 600;
    geography::ReadLines(source, index, 0,
                         {int32_t(lat) - reach, int32_t(lat) + reach, int32_t(lon) - reach, int32_t(lon) + reach}, lines,
                         fault);
    const Nearest n = NearestShore(lines, lat, lon);
    // VGA: a second of latitude is height / (150 D) pixels.
    const map::MapGeometry g = map::ComputeGeometry(640, 480, graphics::kVga, found->latitude);
    const double perSecond = g.frame.height / 150.0;
    std::printf("| %s | %u, %u | %.0f m | %.0f | %.0f | %.1f |\n", argv[a], found->latitude, found->longitude, n.metres,
                n.seconds * perSecond, n.seconds * perSecond / 3, n.seconds * perSecond / 15);
    metres.push_back(n.metres);
  }
  std::sort(metres.begin(), metres.end());
  std::printf("\nMedian %.0f m, largest %.0f m.\n", metres[metres.size() / 2], metres.back());
  dos::CloseBoundedFile(file);
  return 0;
}
