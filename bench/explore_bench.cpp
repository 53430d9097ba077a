// The state search's speed: states expanded a second on the shipped game from a new game, on one
// worker and on every core (each state: restore, every tap, frames until calm, capture, hash);
// and deeper, where the dial sets' local searches come in and are reused.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/explore.h"

namespace {

void BM_Explore(benchmark::State& state) {
  tobira::explore::Options o;
  o.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  o.limit = static_cast<std::size_t>(state.range(0));
  o.threads = static_cast<int>(state.range(1));
  o.guided = false;
  for (auto _ : state) {
    std::ostringstream out, err;
    tobira::explore::run(o, out, err);
    benchmark::DoNotOptimize(out.str().size());
  }
  state.counters["states"] = benchmark::Counter(
      static_cast<double>(o.limit) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(o.threads ? std::to_string(o.threads) + " thread(s)" : "every core");
}
BENCHMARK(BM_Explore)
    ->Args({100, 1})
    ->Args({800, 0})
    ->Args({30000, 0})
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
