// The area file: a point located in process (beside F3, which the search
// benchmarks measure), a batch of 100,000 points, the cover of a square of
// four characters, and the borders of a D = 15 map window. Each run counts
// the bytes of the file it reads.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "geo/locator.h"
#include "geography/areas/areas.h"
#include "geography/areas/areas_geometry.h"
#include "platform/dos/dos.h"

namespace bench {
namespace {

struct OpenAreas {
  dos::BoundedFile* file = nullptr;
  areas::AreaReader reader;
  OpenAreas() {
    std::string reason;
    file = dos::OpenBoundedFile(RealDataDirectory() + "/bruvex.are", reason);
    if (file == nullptr) return;
    reader.source.size = dos::BoundedFileSize(file);
    dos::BoundedFile* f = file;
    reader.source.read = [f](uint64_t offset, void* out, size_t size) { return dos::ReadBoundedFile(f, offset, out, size); };
    std::string fault;
    if (!areas::ReadAreaIndex(reader.source, reader.index, fault)) reader.index = areas::AreaIndex{};
  }
  ~OpenAreas() { dos::CloseBoundedFile(file); }
};

// Points in comuni, drawn over Italy's box (seed 23).
const std::vector<std::pair<double, double>>& ItalianPoints() {
  static const std::vector<std::pair<double, double>> points = [] {
    OpenAreas a;
    std::vector<std::pair<double, double>> out;
    std::mt19937 random(23);
    std::uniform_real_distribution<double> lat(35.5, 47.1), lon(6.6, 18.5);
    std::string fault;
    while (out.size() < 100000 && !a.reader.index.levels.empty()) {
      const double y = lat(random), x = lon(random);
      areas::Place place;
      if (areas::geometry::LocateFine(a.reader, areas::geometry::DegreesToFine(y, x), place, fault) &&
          place.kind == areas::PlaceKind::Comune)
        out.push_back({y, x});
    }
    return out;
  }();
  return points;
}

void BM_Areas_PointInProcess(benchmark::State& state) {
  OpenAreas a;
  const auto& points = ItalianPoints();
  if (points.empty()) return state.SkipWithError("no area file");
  size_t i = 0;
  std::string fault;
  for (auto _ : state) {
    // A fresh reader a point: the tile is read and decoded as --where would.
    a.reader.cache.clear();
    areas::Place place;
    benchmark::DoNotOptimize(areas::LocatePoint(a.reader, points[i].first, points[i].second, place, fault));
    i = (i + 7919) % points.size();
  }
  state.counters["bytes_read"] = benchmark::Counter(static_cast<double>(a.reader.bytesRead), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Areas_PointInProcess);

void BM_Areas_Batch100k(benchmark::State& state) {
  OpenAreas a;
  const auto& points = ItalianPoints();
  if (points.size() < 100000) return state.SkipWithError("no area file");
  std::string fault;
  for (auto _ : state) {
    for (const auto& [y, x] : points) {
      areas::Place place;
      benchmark::DoNotOptimize(areas::LocatePoint(a.reader, y, x, place, fault));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
}
BENCHMARK(BM_Areas_Batch100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The worst case of a point: at sea, the nearest border searched ring by
// ring (off Ponza, and 80 km out in the Tyrrhenian).
void AtSea(benchmark::State& state, double latitude, double longitude) {
  OpenAreas a;
  if (a.reader.index.levels.empty()) return state.SkipWithError("no area file");
  std::string fault;
  for (auto _ : state) {
    areas::Place place;
    benchmark::DoNotOptimize(areas::LocatePoint(a.reader, latitude, longitude, place, fault));
  }
}
void BM_Areas_PointAtSea_4km(benchmark::State& state) { AtSea(state, 40.95, 12.80); }
void BM_Areas_PointAtSea_80km(benchmark::State& state) { AtSea(state, 40.2, 12.4); }
BENCHMARK(BM_Areas_PointAtSea_4km);
BENCHMARK(BM_Areas_PointAtSea_80km);

void CoverOf(benchmark::State& state, const char* locator) {
  OpenAreas a;
  if (a.reader.index.levels.empty()) return state.SkipWithError("no area file");
  const areas::DegreeBox cell = areas::BoxOfCell(*geo::ReadLocator(locator));
  std::string fault;
  for (auto _ : state) {
    a.reader.cache.clear();
    areas::Cover cover;
    benchmark::DoNotOptimize(areas::CoverOfCell(a.reader, cell, cover, fault));
  }
  state.counters["bytes_read"] = benchmark::Counter(static_cast<double>(a.reader.bytesRead), benchmark::Counter::kAvgIterations);
}
void BM_Areas_Cover_JN61(benchmark::State& state) { CoverOf(state, "JN61"); }
void BM_Areas_Cover_JN45(benchmark::State& state) { CoverOf(state, "JN45"); }  // the most comuni: Lombardy
BENCHMARK(BM_Areas_Cover_JN61)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Areas_Cover_JN45)->Unit(benchmark::kMillisecond);

// D = 15 on VGA: 15 subsquares (75') by 15 (37'30") over 640 pixels.
void BM_Areas_BordersD15(benchmark::State& state) {
  OpenAreas a;
  if (a.reader.index.levels.empty()) return state.SkipWithError("no area file");
  const areas::DegreeBox window{41.896 - 0.3125, 12.458 - 0.625, 41.896 + 0.3125, 12.458 + 0.625};
  const double unitsPerPixel = 1.25 * 100000 / 640;
  std::string fault;
  size_t points = 0;
  for (auto _ : state) {
    a.reader.cache.clear();
    areas::Borders borders;
    benchmark::DoNotOptimize(areas::BordersInWindow(a.reader, window, unitsPerPixel, false, borders, fault));
    points = borders.points.size();
  }
  state.counters["bytes_read"] = benchmark::Counter(static_cast<double>(a.reader.bytesRead), benchmark::Counter::kAvgIterations);
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_Areas_BordersD15);

}  // namespace
}  // namespace bench
