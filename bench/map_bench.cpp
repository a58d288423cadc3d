// The map's redraw at D = 3 and D = 15 over the densest part of the
// country, and the dot map. Built twice: once on the program's record files
// (ours) and once on records held in memory (the drawing alone); the band
// read floor is measured here too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "geo/coordinates.h"
#include "map/map_geometry.h"
#include "map/map_state.h"
#include "map/map_view.h"
#include "platform/graphics/graph.h"
#ifdef BRUVEX_RECORDS_IN_MEMORY
#include "bench/memory_record_file.h"
#endif

namespace bench {
namespace {

#ifdef BRUVEX_RECORDS_IN_MEMORY
// The drawing alone: from the start, every data file opens into memory.
[[maybe_unused]] const bool kRecordsInMemory = (dos::SetRecordSourceOpener(benchsupport::OpenRecordsInMemory), true);
#endif

// The centre subsquare of the 15 x 15 block of subsquares holding the most
// entries.
std::pair<uint16_t, uint16_t> DensestCentre() {
  static const std::pair<uint16_t, uint16_t> centre = [] {
    std::map<std::pair<int, int>, int> blocks;
    for (const towndb::PointRecord& p : AllPoints(RealPoints())) {
      ++blocks[{p.latitude / (15 * map::kSubsquareLat), p.longitude / (15 * map::kSubsquareLon)}];
    }
    const auto densest = std::max_element(blocks.begin(), blocks.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto lat = static_cast<uint16_t>(densest->first.first * 15 * map::kSubsquareLat + 7 * map::kSubsquareLat);
    const auto lon = static_cast<uint16_t>(densest->first.second * 15 * map::kSubsquareLon + 7 * map::kSubsquareLon);
    const geo::LocatorCentre c = geo::LocatorToCoordinates(geo::StoredToLocator(lat, lon));
    return std::make_pair(c.storedLatitude, c.storedLongitude);
  }();
  return centre;
}

map::MapWindow WindowOfGridCount(uint8_t d) {
  const auto [lat, lon] = DensestCentre();
  map::MapWindow w = map::WindowAround(lat, lon);  // D = 3
  while (map::GridCount(w) < d) w = map::ZoomOut(w);
  return w;
}

void Redraw(benchmark::State& state, uint8_t mode, uint8_t d) {
  StartMenu();
  OpenFiles files(RealNames(), RealPoints());
  int driver = graphics::kVga;
  int graphicsMode = graphics::kVgaHi;
  graphics::InitGraph(driver, graphicsMode, "");
  const auto [lat, lon] = DensestCentre();
  map::OpenMapAt(mode, geo::StoredToLocator(lat, lon), lat, lon, static_cast<uint16_t>(graphics::GetMaxX() + 1),
                 static_cast<uint16_t>(graphics::GetMaxY() + 1), driver);
  if (mode != map::kDotMap) map::TheMap().window = WindowOfGridCount(d);
  for (auto _ : state) {
    map::DrawMap();
    benchmark::DoNotOptimize(pc::Machine().graphics.pixels.data());
  }
  graphics::CloseGraph();
}

void BM_Map_D3(benchmark::State& state) { Redraw(state, map::kMapByLocator, 3); }
void BM_Map_D15(benchmark::State& state) { Redraw(state, map::kMapByLocator, 15); }
void BM_Map_Dots(benchmark::State& state) { Redraw(state, map::kDotMap, 0); }
BENCHMARK(BM_Map_D3);
BENCHMARK(BM_Map_D15);
BENCHMARK(BM_Map_Dots);

#ifndef BRUVEX_RECORDS_IN_MEMORY
void Band(benchmark::State& state, const map::MapWindow& w) {
  RawFiles files(RealNames(), RealPoints());
  for (auto _ : state) benchmark::DoNotOptimize(FloorBand(files, w.latLow, w.latHigh, w.lonLow, w.lonHigh));
  // Entries inside the window: each one drawn costs the map a positioned
  // read of its name.
  state.counters["inside"] = FloorBand(files, w.latLow, w.latHigh, w.lonLow, w.lonHigh);
}
void BM_MapBand_D3(benchmark::State& state) { Band(state, WindowOfGridCount(3)); }
void BM_MapBand_D15(benchmark::State& state) { Band(state, WindowOfGridCount(15)); }
void BM_MapBand_Dots(benchmark::State& state) { Band(state, map::MapWindow{0, 65535, 0, 65535}); }
BENCHMARK(BM_MapBand_D3);
BENCHMARK(BM_MapBand_D15);
BENCHMARK(BM_MapBand_Dots);

// Growth: the D = 7 map (the opening size) around the middle of generated
// files; the band grows with the density.
void BM_Growth_Map(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  const std::filesystem::path data = GeneratedData(n);
  StartMenu();
  OpenFiles files((data / towndb::kNamesFileName).string(), (data / towndb::kPointsFileName).string());
  int driver = graphics::kVga;
  int graphicsMode = graphics::kVgaHi;
  graphics::InitGraph(driver, graphicsMode, "");
  map::OpenMapAt(map::kMapByLocator, geo::StoredToLocator(22000, 32000), 22000, 32000,
                 static_cast<uint16_t>(graphics::GetMaxX() + 1), static_cast<uint16_t>(graphics::GetMaxY() + 1), driver);
  map::TheMap().window = map::ZoomOut(map::ZoomOut(map::TheMap().window));
  const map::MapWindow w = map::TheMap().window;
  RawFiles raw((data / towndb::kNamesFileName).string(), (data / towndb::kPointsFileName).string());
  state.counters["band"] = FloorBand(raw, w.latLow, w.latHigh, 0, 65535);
  for (auto _ : state) map::DrawMap();
  graphics::CloseGraph();
  state.SetComplexityN(n);
}
BENCHMARK(BM_Growth_Map)->RangeMultiplier(8)->Range(2, 32768)->Complexity(benchmark::oN);
#endif

}  // namespace
}  // namespace bench
