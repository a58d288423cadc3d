// bruvex_geography_check ENTRIES.csv GEOGRAPHY NAME...
// The accuracy spot-check of the geography file: for each named town of
// the entries table, the distance from its seat to the nearest shore of the
// file's finest level, in metres and in VGA pixels of the maps at D = 1, 3
// and 15 around it. Prints a Markdown table.
//
// bruvex_geography_check --pixels GEOGRAPHY SHORES.txt LOCATOR...
// The drawn coast against its source: the map of one subsquare (D = 1) on
// VGA around each locator is drawn with the file's layer, and for every
// pixel of a sea shore the distance from its middle to GSHHG's own line
// (SHORES.txt, gmt coast's dump) is measured, rounding to the second and
// rasterising together. Prints the largest and the median, in pixels and
// metres.
//
// bruvex_geography_check --water GEOGRAPHY LEVELS.txt
// The water of every level against GMT's grdlandmask (LEVELS.txt, as
// tools/data/make_geography.sh makes it): at every point of its grid, is
// the file's water where the mask's is? Prints the points that differ,
// counted by their distance from the level's nearest shore.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "geo/coordinates.h"
#include "map/geography_layer.h"
#include "map/layer_palette.h"
#include "map/map_geometry.h"
#include "map/map_state.h"
#include "platform/host/host.h"
#include "platform/pc/virtual_pc.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "tools/data/data_writer.h"
#include "geography/geography.h"
#include "geography/geography_format.h"
#include "geography/water.h"
#include "tools/data/geography_writer.h"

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
  const double scale = std::cos((geo::kStoredLatitudeOrigin / 3600.0 + lat / 3600) * kPi / 180);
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

bool OpenIndex(const char* path, dos::BoundedFile*& file, geography::ByteSource& source, geography::Index& index) {
  std::string reason;
  file = dos::OpenBoundedFile(path, reason);
  if (file == nullptr) {
    std::cerr << path << ": " << reason << "\n";
    return false;
  }
  source.size = dos::BoundedFileSize(file);
  source.read = [file](uint64_t offset, void* out, size_t size) { return dos::ReadBoundedFile(file, offset, out, size); };
  if (!geography::ReadIndex(source, index, reason)) {
    std::cerr << path << ": " << reason << "\n";
    return false;
  }
  return true;
}

double NearestShoreSeconds(const geography::Lines& lines, double lat, double lon) {
  double best = 1e12;
  for (const geography::Polyline& line : lines.polylines) {
    if (!geography::format::IsShore(line.kind)) continue;
    for (uint32_t i = 0; i + 1 < line.count; ++i) {
      const geography::GeoPoint a = lines.points[line.first + i], b = lines.points[line.first + i + 1];
      const double ax = a.longitude - lon, ay = a.latitude - lat;
      const double dx = b.longitude - a.longitude, dy = b.latitude - a.latitude;
      const double length2 = dx * dx + dy * dy;
      const double t = length2 == 0 ? 0 : std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0);
      best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
    }
  }
  return best;
}

// Row by row of the mask's grid, a row of tiles at a time.
int CheckWater(const char* geographyPath, const char* levelsPath) {
  dos::BoundedFile* file = nullptr;
  geography::ByteSource source;
  geography::Index index;
  if (!OpenIndex(geographyPath, file, source, index)) return 1;
  std::ifstream in(levelsPath);
  std::map<std::pair<int32_t, int32_t>, uint8_t> mask;
  std::string fault;
  if (!in || !geowriter::ReadCornerLevels(
                 in, [&](geography::GeoPoint p, uint8_t l) { mask[{p.latitude, p.longitude}] = l; }, fault)) {
    std::cerr << levelsPath << ": " << (fault.empty() ? "unreadable" : fault) << "\n";
    return 1;
  }
  constexpr int32_t kStep = 64;
  for (size_t level = 0; level < index.levels.size(); ++level) {
    const int32_t side = int32_t{1} << index.levels[level].tileShift;
    uint64_t points = 0, differ = 0, differAway = 0;
    for (int32_t band = 0; band < 65536; band += side) {
      geography::Lines lines;
      if (!geography::ReadLines(source, index, level, {band, band + side - 1, 0, 65535}, lines, fault)) {
        std::cerr << geographyPath << ": " << fault << "\n";
        return 1;
      }
      const geography::Parallels rows{double(band), double(kStep), side / kStep, 0.0, 65535.0};
      std::vector<std::vector<double>> water;
      geography::WaterOnParallels(index, level, lines, rows, water);
      for (int i = 0; i < rows.count; ++i) {
        const int32_t lat = band + i * kStep;
        const std::vector<double>& spans = water[size_t(i)];
        for (int32_t lon = 0; lon < 65536; lon += kStep) {
          bool wet = false;
          for (size_t k = 0; k + 1 < spans.size(); k += 2) wet = wet || (spans[k] <= lon && lon < spans[k + 1]);
          const auto found = mask.find({lat, lon});
          if (found == mask.end()) continue;
          ++points;
          if (wet == geography::format::IsWaterLevel(found->second)) continue;
          ++differ;
          const double away = NearestShoreSeconds(lines, lat + 1e-3, lon);
          if (away > 2 * index.levels[level].tolerance + 2) {
            ++differAway;
            std::printf("level %zu: %.4f N %.4f E (%d, %d) %s, the mask says %s; nearest shore %.0f s\n", level,
                        geo::kStoredLatitudeOrigin / 3600.0 + lat / 3600.0,
                        geo::kStoredLongitudeOrigin / 3600.0 + lon / 3600.0, lat, lon, wet ? "water" : "land",
                        geography::format::IsWaterLevel(found->second) ? "water" : "land", away);
          }
        }
      }
    }
    std::printf("level %zu: %llu points, %llu differ from the mask, %llu of them farther from a shore than the "
                "rounding and the simplification reach\n",
                level, static_cast<unsigned long long>(points), static_cast<unsigned long long>(differ),
                static_cast<unsigned long long>(differAway));
  }
  dos::CloseBoundedFile(file);
  return 0;
}

// Pixel distance from (x, y) to the segment a -> b, all in pixels.
double PixelDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double t = length2 == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
  return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// A screen with graphics and no one to show it to.
struct QuietFrontEnd : host::FrontEnd {
  bool Start() override { return true; }
  void Present() override {}
  bool WaitForInput(int64_t) override { return false; }
  int64_t NowMs() override { return 0; }
  void Stop() override {}
  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::All; }
};

int CheckPixels(const char* geographyPath, const char* shoresPath, char** locators, int count) {
  std::ifstream in(shoresPath);
  std::vector<geowriter::SourceLine> source;
  std::string fault;
  if (!in || !geowriter::ReadGmtSegments(in, geowriter::Dump::Shores, source, fault)) {
    std::cerr << shoresPath << ": " << (fault.empty() ? "unreadable" : fault) << "\n";
    return 1;
  }
  static QuietFrontEnd frontEnd;
  host::Install(&frontEnd);
  graphics::RegisterBGIdriver(graphics::BuiltInDriver::EgaVga);
  int driver = graphics::kVga, mode = graphics::kVgaHi;
  graphics::InitGraph(driver, mode, "");
  if (graphics::GraphResult() != graphics::kGrOk) {
    std::cerr << "bruvex_geography_check: no VGA\n";
    return 1;
  }
  settings::Current().TextColour = 15;
  settings::Current().BackgroundColour = 0;
  settings::Current().GeographyLayer = true;
  geography::ResetGeography(geographyPath);
  const int shore = map::ColoursOfLayers(15, 0).shore;
  std::vector<double> distances;
  double metresPerPixel = 0;
  for (int i = 0; i < count; ++i) {
    const geo::Locator centre = geo::MakeLocator(locators[i]);
    const geo::LocatorCentre c = geo::LocatorToCoordinates(centre);
    map::OpenMapAt(0, centre, c.storedLatitude, c.storedLongitude, 640, 480, driver);
    map::OpenMap& m = map::TheMap();
    m.window = map::ZoomIn(m.window);
    graphics::ClearDevice();
    map::DrawGeographyLayer(m);
    const map::MapFrame& f = m.geometry.frame;
    const map::MapWindow& w = m.window;
    const double xScale = double(f.width) / (w.lonHigh - w.lonLow), yScale = double(f.height) / (w.latHigh - w.latLow);
    const double base = m.geometry.screenHeight - f.top - 1;
    metresPerPixel = kMetresPerSecondOfLatitude / yScale;
    // GSHHG's sea shores near the window, in pixels.
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (const geowriter::SourceLine& line : source) {
      if (line.kind != static_cast<uint8_t>(geography::format::LineKind::SeaShore)) continue;
      std::vector<std::pair<double, double>> pixels;
      bool near = false;
      for (const geowriter::SourcePoint& p : line.points) {
        const double lat = (p.latitude - geo::kStoredLatitudeOrigin / 3600.0) * 3600;
        const double lon = (p.longitude - geo::kStoredLongitudeOrigin / 3600.0) * 3600;
        near = near || (lat > w.latLow - 300 && lat < w.latHigh + 300 && lon > w.lonLow - 600 && lon < w.lonHigh + 600);
        pixels.emplace_back(f.left + (lon - w.lonLow) * xScale, base - (lat - w.latLow) * yScale);
      }
      if (near) lines.push_back(std::move(pixels));
    }
    const pc::GraphicsScreen& screen = pc::Machine().graphics;
    for (int y = f.top; y <= f.top + f.height; ++y) {
      for (int x = f.left; x <= f.left + f.width; ++x) {
        if (screen.pixels[size_t(y) * screen.width + size_t(x)] != shore) continue;
        double best = 1e9;
        for (const auto& line : lines)
          for (size_t k = 0; k + 1 < line.size(); ++k)
            best = std::min(best, PixelDistance(x, y, line[k].first, line[k].second, line[k + 1].first, line[k + 1].second));
        distances.push_back(best);
      }
    }
  }
  graphics::CloseGraph();
  if (distances.empty()) {
    std::cerr << "bruvex_geography_check: no shore drawn\n";
    return 1;
  }
  std::sort(distances.begin(), distances.end());
  const double median = distances[distances.size() / 2], largest = distances.back();
  std::printf("%zu shore pixels at D = 1 on VGA: median %.2f px, largest %.2f px (%.0f m at %.1f m a pixel)\n",
              distances.size(), median, largest, largest * metresPerPixel, metresPerPixel);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--water") return CheckWater(argv[2], argv[3]);
  if (argc >= 5 && std::string(argv[1]) == "--pixels") return CheckPixels(argv[2], argv[3], argv + 4, argc - 4);
  if (argc < 4) {
    std::cerr << "usage: bruvex_geography_check ENTRIES.csv GEOGRAPHY NAME...\n"
                 "       bruvex_geography_check --water GEOGRAPHY LEVELS.txt\n"
                 "       bruvex_geography_check --pixels GEOGRAPHY SHORES.txt LOCATOR...\n";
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
