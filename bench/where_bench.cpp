// The areas' queries and layer: --where of one point in process (beside F3,
// which the search benchmarks measure), a batch of 100,000 points, --square
// of a square of four characters, and the map's redraw at D = 15 with the
// boundaries (B) and without.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "geo/coordinates.h"
#include "geography/areas/areas.h"
#include "geography/areas/areas_geometry.h"
#include "map/map_geometry.h"
#include "map/map_state.h"
#include "map/map_view.h"
#include "platform/graphics/graph.h"
#include "queries/batch.h"
#include "queries/one_answer.h"
#include "queries/query_words.h"
#include "queries/session.h"
#include "settings/settings.h"

namespace bench {
namespace {

// The session of the queries on the real data, from its directory, as a
// query process has it; the area file found there.
class QuerySession {
 public:
  QuerySession() {
    if (::getcwd(previous_, sizeof previous_) == nullptr || ::chdir(RealDataDirectory().c_str()) != 0) return;
    queries::StartSession({"/EN"});
    areas::ResetAreas();
    ready_ = queries::OpenDataFiles().empty() && areas::OpenAreas() == areas::Availability::Ready;
  }
  ~QuerySession() {
    queries::CloseDataFiles();
    areas::ResetAreas();
    if (::chdir(previous_) != 0) std::perror("chdir");
  }
  bool Ready() const { return ready_; }

 private:
  char previous_[4096] = {};
  bool ready_ = false;
};

// Points in comuni over Italy's box (seed 23), as "LAT LON" lines.
const std::vector<std::string>& PointsInComuni() {
  static const std::vector<std::string> points = [] {
    std::vector<std::string> out;
    if (areas::OpenAreas() != areas::Availability::Ready) return out;
    std::mt19937 random(23);
    std::uniform_real_distribution<double> lat(35.5, 47.1), lon(6.6, 18.5);
    std::string fault;
    while (out.size() < 100000) {
      const double y = lat(random), x = lon(random);
      areas::Place place;
      // Where the point is, without the nearest border of one at sea.
      if (!areas::geometry::LocateFine(*areas::Areas(), areas::geometry::DegreesToFine(y, x), place, fault)) break;
      char line[48];
      std::snprintf(line, sizeof line, "%.5f %.5f", y, x);
      if (place.kind == areas::PlaceKind::Comune) out.push_back(line);
    }
    return out;
  }();
  return points;
}

queries::QueryWords WhereQuery(bool batch, queries::Format format) {
  queries::QueryWords query;
  query.kind = queries::QueryKind::Where;
  query.batch = batch;
  query.format = format;
  return query;
}

std::vector<std::string> Words(const std::string& line) {
  const size_t blank = line.find(' ');
  return {line.substr(0, blank), line.substr(blank + 1)};
}

// One --where as a single query answers it: the files read as they come,
// the area file's tile read and decoded afresh.
void BM_Where_InProcess(benchmark::State& state) {
  QuerySession session;
  const std::vector<std::string>& points = PointsInComuni();
  if (!session.Ready() || points.empty()) return state.SkipWithError("no data files");
  const queries::QueryWords query = WhereQuery(false, queries::Format::Text);
  size_t i = 0;
  for (auto _ : state) {
    areas::Areas()->cache.clear();
    const queries::OneAnswer answer = queries::AnswerArguments(query, Words(points[i]));
    if (answer.outcome != queries::Outcome::Found) state.SkipWithError("a point in a comune found none");
    benchmark::DoNotOptimize(answer.text.data());
    i = (i + 7919) % points.size();
  }
}
BENCHMARK(BM_Where_InProcess);

// 100,000 points through --where -: the names, the points and the tiles
// read held in memory as the batch holds them; one answer line a point.
void WhereBatch(benchmark::State& state, queries::Format format) {
  QuerySession session;
  const std::vector<std::string>& points = PointsInComuni();
  if (!session.Ready() || points.size() < 100000) return state.SkipWithError("no data files");
  queries::HoldNameRecordsInMemory();
  queries::HoldPointsInMemory();
  areas::KeepEveryTile(*areas::Areas());
  const queries::QueryWords query = WhereQuery(true, format);
  std::vector<queries::InputLine> lines;
  for (const std::string& point : points) lines.push_back(queries::InputLine{point});
  for (auto _ : state) {
    queries::BatchState batch;
    size_t bytes = 0;
    for (const queries::InputLine& line : lines) bytes += queries::BatchLine(query, line, batch).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points.size()));
}
void BM_Where_Batch100k_Text(benchmark::State& state) { WhereBatch(state, queries::Format::Text); }
void BM_Where_Batch100k_Json(benchmark::State& state) { WhereBatch(state, queries::Format::Json); }
BENCHMARK(BM_Where_Batch100k_Text)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Where_Batch100k_Json)->Unit(benchmark::kMillisecond)->Iterations(3);

// --square of a square of four characters, its tiles read afresh, text.
void Square(benchmark::State& state, const char* locator) {
  QuerySession session;
  if (!session.Ready()) return state.SkipWithError("no area file");
  queries::QueryWords query;
  query.kind = queries::QueryKind::Square;
  for (auto _ : state) {
    areas::Areas()->cache.clear();
    const queries::OneAnswer answer = queries::AnswerArguments(query, {locator});
    if (answer.outcome != queries::Outcome::Found) state.SkipWithError("the square covers no comune");
    benchmark::DoNotOptimize(answer.text.data());
  }
}
void BM_Square_JN61(benchmark::State& state) { Square(state, "JN61"); }
void BM_Square_JN45(benchmark::State& state) { Square(state, "JN45"); }  // the most comuni: Lombardy
BENCHMARK(BM_Square_JN61)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Square_JN45)->Unit(benchmark::kMillisecond);

// The map at D = 15 on VGA around a locator, redrawn with or without B.
void Redraw(benchmark::State& state, const char* locator, bool boundaries) {
  StartMenu();
  OpenFiles files(RealNames(), RealPoints());
  areas::ResetAreas(RealDataDirectory() + "/bruvex.are");
  settings::Current().BoundariesLayer = boundaries;
  int driver = graphics::kVga;
  int graphicsMode = graphics::kVgaHi;
  graphics::InitGraph(driver, graphicsMode, "");
  const geo::Locator centre = geo::MakeLocator(locator);
  const geo::LocatorCentre c = geo::LocatorToCoordinates(centre);
  map::OpenMapAt(map::kMapByLocator, centre, c.storedLatitude, c.storedLongitude,
                 static_cast<uint16_t>(graphics::GetMaxX() + 1), static_cast<uint16_t>(graphics::GetMaxY() + 1), driver);
  map::MapWindow& w = map::TheMap().window;
  while (map::GridCount(w) < 15) w = map::ZoomOut(w);
  for (auto _ : state) {
    map::DrawMap();
    benchmark::DoNotOptimize(pc::Machine().graphics.pixels.data());
  }
  graphics::CloseGraph();
  settings::Current().BoundariesLayer = false;
  areas::ResetAreas();
}
// Rome (its province's borders with four others), Milan (the most towns
// and provinces) and the Dolomites (the provinces of three regions).
void BM_Boundaries_D15_Rome_Off(benchmark::State& s) { Redraw(s, "JN61GV", false); }
void BM_Boundaries_D15_Rome_On(benchmark::State& s) { Redraw(s, "JN61GV", true); }
void BM_Boundaries_D15_Milan_Off(benchmark::State& s) { Redraw(s, "JN45NL", false); }
void BM_Boundaries_D15_Milan_On(benchmark::State& s) { Redraw(s, "JN45NL", true); }
void BM_Boundaries_D15_Dolomites_Off(benchmark::State& s) { Redraw(s, "JN66EL", false); }
void BM_Boundaries_D15_Dolomites_On(benchmark::State& s) { Redraw(s, "JN66EL", true); }
BENCHMARK(BM_Boundaries_D15_Rome_Off);
BENCHMARK(BM_Boundaries_D15_Rome_On);
BENCHMARK(BM_Boundaries_D15_Milan_Off);
BENCHMARK(BM_Boundaries_D15_Milan_On);
BENCHMARK(BM_Boundaries_D15_Dolomites_Off);
BENCHMARK(BM_Boundaries_D15_Dolomites_On);

}  // namespace
}  // namespace bench
