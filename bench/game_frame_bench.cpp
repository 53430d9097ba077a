// The shipped game scene's frame, headless, in steady state: time and heap allocations per frame,
// and with a store file, how many transactions an idle frame writes (none).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "host/host.h"
#include "native/platform.h"

namespace tobira::bench {
namespace {

constexpr int kWarmUpFrames = 120;

HostOptions gameOptions(const std::string& savePath) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  options.savePath = savePath;
  options.platform = native::platform();
  return options;
}

// Starts every component and lets the first writes of the saved game reach the store.
void warmUp(Host& host) {
  host.loadSceneNow("GameScene");
  for (int i = 0; i < kWarmUpFrames; ++i) host.frame();
}

void BM_GameSceneFrame(benchmark::State& state) {
  Host host{gameOptions("")};
  warmUp(host);
  long long before = allocations.load();
  for (auto _ : state) host.frame();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameSceneFrame)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_GameSceneFrameWithStoreFile(benchmark::State& state) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tobira_game_frame_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    Host host{gameOptions((dir / "save.db").string())};
    warmUp(host);
    std::uint64_t commits = host.store().commitsWritten();
    long long before = allocations.load();
    for (auto _ : state) host.frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / frames);
    state.counters["commits_per_frame"] =
        benchmark::Counter(static_cast<double>(host.store().commitsWritten() - commits) / frames);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneFrameWithStoreFile);

}  // namespace
}  // namespace tobira::bench

BENCHMARK_MAIN();
