// One pass of the menu's command loop for F1 (the input loop, the form
// drawn, the lookup, its fields written), with the form redrawn as it is
// now, only the fields the command changed, and, beside it in the same
// run, drawn whole after every command as before (nothing remembered).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "forms/forms.h"
#include "menu/menu.h"

namespace bench {
namespace {

constexpr pc::KeyStroke kF1{0, 0x3B};

void F1Pass(benchmark::State& state, bool whole) {
  forms::SetRedrawChangedOnly(!whole);
  StartMenu();
  OpenFiles files(RealNames(), RealPoints());
  BenchFrontEnd& f = FrontEnd();
  f.keys = {{'r', 0x13}, {'o', 0x18}, {'m', 0x32}, {'a', 0x1E}, kF1};
  f.next = 0;
  menu::RunOneCommand();  // the name typed and looked up once
  for (auto _ : state) {
    f.keys = {kF1};
    f.next = 0;
    benchmark::DoNotOptimize(menu::RunOneCommand());
  }
  forms::SetRedrawChangedOnly(true);
}

void BM_Menu_F1Pass(benchmark::State& state) { F1Pass(state, false); }
void BM_Menu_F1Pass_WholeRedraw(benchmark::State& state) { F1Pass(state, true); }

BENCHMARK(BM_Menu_F1Pass);
BENCHMARK(BM_Menu_F1Pass_WholeRedraw);

}  // namespace
}  // namespace bench
