// The searches on the real data beside their floors, and their cost as the
// data files grow.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "forms/forms.h"
#include "menu/panel/panel.h"
#include "towndb/search/searches.h"
#include "menu/commands/commands.h"

namespace bench {
namespace {

constexpr size_t kSamples = 256;
// Matches nothing, so the listing is the scan alone.
constexpr const char* kRareFragment = "ZZQ";

const std::vector<std::string>& RealSampleNames() {
  static const std::vector<std::string> names = SampleNames(AllNames(RealNames()), kSamples);
  return names;
}

const std::vector<towndb::PointRecord>& RealSampleTowns() {
  static const std::vector<towndb::PointRecord> towns = SampleTowns(AllPoints(RealPoints()), kSamples);
  return towns;
}

// F1 ---------------------------------------------------------------------

void LookupOurs(benchmark::State& state, const std::string& names, const std::string& points,
                const std::vector<std::string>& keys) {
  StartMenu();
  OpenFiles files(names, points);
  size_t i = 0;
  for (auto _ : state) {
    forms::WriteField(panel::TownNameField, keys[i++ % keys.size()]);
    commands::LookupByName();
    benchmark::DoNotOptimize(forms::TheForm.fields[panel::ValueField - 1].text[9]);
  }
}

void BM_F1_Lookup_Ours(benchmark::State& state) { LookupOurs(state, RealNames(), RealPoints(), RealSampleNames()); }
void BM_F1_Lookup_Floor(benchmark::State& state) {
  RawFiles files(RealNames(), RealPoints());
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FloorLookup(files, RealSampleNames()[i++ % kSamples]));
}

// F2 ---------------------------------------------------------------------

void ListingOurs(benchmark::State& state, const std::string& names, const std::string& points) {
  StartMenu();
  OpenFiles files(names, points);
  for (auto _ : state) {
    forms::WriteField(panel::TownNameField, kRareFragment);
    commands::ListByFragment();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * towndb::NameCount());
}

void BM_F2_Listing_Ours(benchmark::State& state) { ListingOurs(state, RealNames(), RealPoints()); }
void BM_F2_Listing_Floor(benchmark::State& state) {
  RawFiles files(RealNames(), RealPoints());
  for (auto _ : state) benchmark::DoNotOptimize(FloorListing(files, kRareFragment));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * files.nameCount);
}

// The listing's reads alone, through the record service, without the test.
void BM_F2_RecordReads(benchmark::State& state) {
  OpenFiles files(RealNames(), RealPoints());
  for (auto _ : state) {
    towndb::SeekNameRecord(0);
    for (uint32_t i = 0; i < towndb::NameCount(); ++i) benchmark::DoNotOptimize(towndb::ReadNextNameRecord().name[0]);
  }
}

// F3/F4 ------------------------------------------------------------------

void NearestOurs(benchmark::State& state, const std::string& names, const std::string& points,
                 const std::vector<towndb::PointRecord>& targets) {
  StartMenu();
  OpenFiles files(names, points);
  size_t i = 0;
  for (auto _ : state) {
    const towndb::PointRecord& t = targets[i++ % targets.size()];
    // A little off the town itself, as a typed position would be.
    commands::FindNearestTown(static_cast<uint16_t>(t.latitude + 40), static_cast<uint16_t>(t.longitude + 90), 2);
    benchmark::DoNotOptimize(forms::TheForm.fields[panel::TownNameField - 1].text[2]);
  }
}

void BM_F3_Nearest_Ours(benchmark::State& state) { NearestOurs(state, RealNames(), RealPoints(), RealSampleTowns()); }
void BM_F3_Nearest_Floor(benchmark::State& state) {
  RawFiles files(RealNames(), RealPoints());
  size_t i = 0;
  for (auto _ : state) {
    const towndb::PointRecord& t = RealSampleTowns()[i++ % kSamples];
    benchmark::DoNotOptimize(
        FloorNearest(files, static_cast<uint16_t>(t.latitude + 40), static_cast<uint16_t>(t.longitude + 90), 2));
  }
}

// Growth -----------------------------------------------------------------

std::string GenNames(uint32_t n) { return (GeneratedData(n) / towndb::kNamesFileName).string(); }
std::string GenPoints(uint32_t n) { return (GeneratedData(n) / towndb::kPointsFileName).string(); }

void BM_Growth_Lookup(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  LookupOurs(state, GenNames(n), GenPoints(n), SampleNames(AllNames(GenNames(n)), kSamples));
  state.SetComplexityN(n);
}

void BM_Growth_Listing(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  ListingOurs(state, GenNames(n), GenPoints(n));
  state.SetComplexityN(n);
}

void BM_Growth_Nearest(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  const std::vector<towndb::PointRecord> points = AllPoints(GenPoints(n));
  const std::vector<towndb::PointRecord> targets = SampleTowns(points, kSamples);
  // The records of the latitude band each search reads, on average.
  RawFiles raw(GenNames(n), GenPoints(n));
  double band = 0;
  for (const towndb::PointRecord& t : targets) {
    const auto lat = static_cast<uint16_t>(t.latitude + 40);
    band += FloorBand(raw, static_cast<uint16_t>(lat - 375), static_cast<uint16_t>(lat + 375), 0, 65535);
  }
  state.counters["band"] = targets.empty() ? 0 : band / static_cast<double>(targets.size());
  NearestOurs(state, GenNames(n), GenPoints(n), targets);
  // The band of latitude the search reads grows with the density.
  state.SetComplexityN(n);
}

BENCHMARK(BM_F1_Lookup_Ours);
BENCHMARK(BM_F1_Lookup_Floor);
BENCHMARK(BM_F2_Listing_Ours);
BENCHMARK(BM_F2_Listing_Floor);
BENCHMARK(BM_F2_RecordReads);
BENCHMARK(BM_F3_Nearest_Ours);
BENCHMARK(BM_F3_Nearest_Floor);
BENCHMARK(BM_Growth_Lookup)->RangeMultiplier(8)->Range(2, 32768)->Complexity(benchmark::oLogN);
BENCHMARK(BM_Growth_Listing)->RangeMultiplier(8)->Range(2, 32768)->Complexity(benchmark::oN);
BENCHMARK(BM_Growth_Nearest)->RangeMultiplier(8)->Range(2, 32768)->Complexity(benchmark::oN);

}  // namespace
}  // namespace bench
