// The map's redraw at D = 15 with and without the geography layer (water,
// shores, rivers, borders), on five windows: the densest 15 x 15 subsquares
// of towns, the Gulf of Naples (many towns and much coast), Milan (towns and
// rivers), Venice (lagoon and coast) and the Kornati islands of Dalmatia
// (much coast, no Italian town: the layer's worst case); and the dot map.
// Each "on" run also counts the bytes of the geography file its window
// reads. The parts of the layer are timed apart: reading the tiles, and
// finding the water of every row; and the names decluttered (N), alone and
// with the layer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "settings/settings.h"
#include "bench/bench_support.h"
#include "geo/coordinates.h"
#include "map/map_geometry.h"
#include "map/map_state.h"
#include "map/map_view.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "geography/geography.h"
#include "geography/water.h"

namespace bench {
namespace {

std::string RealGeography() { return RealDataDirectory() + "/bruvex.geo"; }

geo::Locator DensestLocator() {
  std::map<std::pair<int, int>, int> blocks;
  for (const towndb::PointRecord& p : AllPoints(RealPoints()))
    ++blocks[{p.latitude / (15 * map::kSubsquareLat), p.longitude / (15 * map::kSubsquareLon)}];
  const auto densest = std::max_element(blocks.begin(), blocks.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
  return geo::StoredToLocator(static_cast<uint16_t>(densest->first.first * 15 * map::kSubsquareLat + 7 * map::kSubsquareLat),
                              static_cast<uint16_t>(densest->first.second * 15 * map::kSubsquareLon + 7 * map::kSubsquareLon));
}

// Bytes of the file the layer reads for the window: the tiles of the level
// the map chooses, through a source that counts them.
uint64_t GeographyBytesFor(const map::OpenMap& m) {
  dos::BoundedFile* file = nullptr;
  std::string reason;
  file = dos::OpenBoundedFile(RealGeography(), reason);
  if (file == nullptr) return 0;
  uint64_t count = 0;
  geography::ByteSource source;
  source.size = dos::BoundedFileSize(file);
  source.read = [&](uint64_t offset, void* out, size_t size) {
    count += size;
    return dos::ReadBoundedFile(file, offset, out, size);
  };
  geography::Index index;
  std::string fault;
  geography::ReadIndex(source, index, fault);
  count = 0;
  geography::Lines lines;
  const double secondsPerPixel = double(m.window.latHigh - m.window.latLow) / m.geometry.frame.height;
  geography::ReadLines(source, index, geography::ChooseLevel(index, secondsPerPixel),
                       {m.window.latLow, m.window.latHigh, m.window.lonLow, m.window.lonHigh}, lines, fault);
  dos::CloseBoundedFile(file);
  return count;
}

enum class Part : uint8_t { Whole, Read, Water };

void Redraw(benchmark::State& state, const geo::Locator& centre, bool layer, Part part = Part::Whole,
            bool declutter = false) {
  StartMenu();
  OpenFiles files(RealNames(), RealPoints());
  geography::ResetGeography(RealGeography());
  settings::Current().GeographyLayer = layer;
  settings::Current().DeclutterNames = declutter;
  int driver = graphics::kVga;
  int graphicsMode = graphics::kVgaHi;
  graphics::InitGraph(driver, graphicsMode, "");
  const geo::LocatorCentre c = geo::LocatorToCoordinates(centre);
  map::OpenMapAt(map::kMapByLocator, centre, c.storedLatitude, c.storedLongitude,
                 static_cast<uint16_t>(graphics::GetMaxX() + 1), static_cast<uint16_t>(graphics::GetMaxY() + 1), driver);
  map::MapWindow& w = map::TheMap().window;
  while (map::GridCount(w) < 15) w = map::ZoomOut(w);
  const map::MapFrame& f = map::TheMap().geometry.frame;
  const geography::GeoBox box{w.latLow, w.latHigh, w.lonLow, w.lonHigh};
  const double secondsPerPixel = double(w.latHigh - w.latLow) / f.height;
  geography::Lines lines;
  std::vector<std::vector<double>> water;
  if (part != Part::Whole) geography::ReadGeography(box, secondsPerPixel, lines);
  const size_t level = geography::ChooseLevel(geography::GeographyIndex(), secondsPerPixel);
  const geography::Parallels rows{double(w.latLow), double(w.latHigh - w.latLow) / f.height, f.height + 1,
                                  double(w.lonLow), double(w.lonHigh)};
  for (auto _ : state) {
    switch (part) {
      case Part::Whole:
        map::DrawMap();
        benchmark::DoNotOptimize(pc::Machine().graphics.pixels.data());
        break;
      case Part::Read:
        geography::ReadGeography(box, secondsPerPixel, lines);
        benchmark::DoNotOptimize(lines.points.data());
        break;
      case Part::Water:
        geography::WaterOnParallels(geography::GeographyIndex(), level, lines, rows, water);
        benchmark::DoNotOptimize(water.data());
        break;
    }
  }
  if (layer && part == Part::Whole) {
    state.counters["geoBytes"] = static_cast<double>(GeographyBytesFor(map::TheMap()));
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(RealGeography()));
  }
  graphics::CloseGraph();
  settings::Current().GeographyLayer = false;
  settings::Current().DeclutterNames = false;
  geography::ResetGeography();
}

const geo::Locator& Densest() {
  static const geo::Locator locator = DensestLocator();
  return locator;
}

#define BRUVEX_GEOGRAPHY_PLACE(key, locator)                                                                  \
  void BM_Geography_D15_##key##_Off(benchmark::State& s) { Redraw(s, locator, false); }                       \
  void BM_Geography_D15_##key##_On(benchmark::State& s) { Redraw(s, locator, true); }                         \
  void BM_Geography_D15_##key##_Read(benchmark::State& s) { Redraw(s, locator, true, Part::Read); }           \
  void BM_Geography_D15_##key##_Water(benchmark::State& s) { Redraw(s, locator, true, Part::Water); }         \
  void BM_Geography_D15_##key##_Names(benchmark::State& s) { Redraw(s, locator, false, Part::Whole, true); }  \
  void BM_Geography_D15_##key##_OnNames(benchmark::State& s) { Redraw(s, locator, true, Part::Whole, true); } \
  BENCHMARK(BM_Geography_D15_##key##_Off);                                                                    \
  BENCHMARK(BM_Geography_D15_##key##_On);                                                                     \
  BENCHMARK(BM_Geography_D15_##key##_Read);                                                                   \
  BENCHMARK(BM_Geography_D15_##key##_Water);                                                                  \
  BENCHMARK(BM_Geography_D15_##key##_Names);                                                                  \
  BENCHMARK(BM_Geography_D15_##key##_OnNames);

BRUVEX_GEOGRAPHY_PLACE(Densest, Densest())
BRUVEX_GEOGRAPHY_PLACE(Naples, geo::MakeLocator("JN70DU"))
BRUVEX_GEOGRAPHY_PLACE(Milan, geo::MakeLocator("JN45OL"))
BRUVEX_GEOGRAPHY_PLACE(Venice, geo::MakeLocator("JN65EK"))
BRUVEX_GEOGRAPHY_PLACE(Kornati, geo::MakeLocator("JN73PT"))

void Dots(benchmark::State& state, bool layer) {
  StartMenu();
  OpenFiles files(RealNames(), RealPoints());
  geography::ResetGeography(RealGeography());
  settings::Current().GeographyLayer = layer;
  int driver = graphics::kVga;
  int graphicsMode = graphics::kVgaHi;
  graphics::InitGraph(driver, graphicsMode, "");
  map::OpenMapAt(map::kDotMap, geo::MakeLocator(""), 0, 0, static_cast<uint16_t>(graphics::GetMaxX() + 1),
                 static_cast<uint16_t>(graphics::GetMaxY() + 1), driver);
  for (auto _ : state) {
    map::DrawMap();
    benchmark::DoNotOptimize(pc::Machine().graphics.pixels.data());
  }
  if (layer) {
    state.counters["geoBytes"] = static_cast<double>(GeographyBytesFor(map::TheMap()));
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(RealGeography()));
  }
  graphics::CloseGraph();
  settings::Current().GeographyLayer = false;
  geography::ResetGeography();
}
void BM_Geography_Dots_Off(benchmark::State& s) { Dots(s, false); }
void BM_Geography_Dots_On(benchmark::State& s) { Dots(s, true); }
BENCHMARK(BM_Geography_Dots_Off);
BENCHMARK(BM_Geography_Dots_On);

}  // namespace
}  // namespace bench
