// Frames with the timed events running, headless: the game scene with the clock's endless loop
// and the cuckoo door, and the title scene with its fading walls. Time and heap allocations.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "host/host.h"

namespace tobira::bench {
namespace {

// More than one 11 s cycle of the clock at 60 frames a second, so every step has run once.
constexpr int kWarmUpFrames = 900;

HostOptions contentOptions() {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  return options;
}

void call(Host& host, const char* component, const char* handler) {
  Component* c = host.findComponent(component, nullptr);
  c->descriptor().findHandler(handler)->invoke(*c);
}

void BM_GameSceneFrameClockRunning(benchmark::State& state) {
  Host host{contentOptions()};
  host.loadSceneNow("GameScene");
  host.frame();
  call(host, "MoveManager", "AAAClockSwich");
  for (int i = 0; i < kWarmUpFrames; ++i) host.frame();
  long long before = allocations.load();
  int frames = 0;
  for (auto _ : state) {
    // The door animation restarted now and then keeps another chain going.
    if (++frames % 120 == 0) call(host, "MoveManager", "AButton_Move");
    host.frame();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameSceneFrameClockRunning)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TitleSceneFrame(benchmark::State& state) {
  Host host{contentOptions()};
  host.loadSceneNow("TitleScene");
  for (int i = 0; i < 60; ++i) host.frame();
  call(host, "TitleManager", "NewGameCheck_No");  // leaves the walls fading; nothing loads
  host.findAny("Fadewall").show();
  for (int i = 0; i < 60; ++i) host.frame();
  long long before = allocations.load();
  for (auto _ : state) host.frame();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TitleSceneFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tobira::bench

BENCHMARK_MAIN();
