// Loading the shipped scenes headless: parse, check against the component tables, build.
#include <benchmark/benchmark.h>

#include "host/host.h"

namespace {

void loadScene(benchmark::State& state, const char* scene) {
  for (auto _ : state) {
    // Options and host are built anew in each pass, since the options are moved into the host, so
    // the measured time includes the host's construction and destruction as well as the load.
    tobira::HostOptions o;
    o.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
    tobira::Host host(std::move(o));
    host.loadSceneNow(scene);
    benchmark::DoNotOptimize(host.roots().size());
  }
  state.SetLabel(scene);
}

void BM_LoadGameScene(benchmark::State& state) {
  loadScene(state, "GameScene");
}
void BM_LoadTitleScene(benchmark::State& state) {
  loadScene(state, "TitleScene");
}
// The unit changes only how times are printed, not how many iterations run.
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTitleScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
