// The host's own costs: the scheduler under load, and a frame of a scene of 100 components.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "host/host.h"

namespace tobira::bench {

// A component with a little per-frame work and an endless 0.02 s step chain.
class Ticker : public Component {
  TOBIRA_COMPONENT(Ticker)

 public:
  int frames = 0, ticks = 0;
  void start() override { schedule<&Ticker::TICK>(0.02); }
  void update() override { ++frames; }
  void TICK() {
    ++ticks;
    schedule<&Ticker::TICK>(0.02);
  }
  void ONCE() { ++ticks; }
};

void Ticker::bind(Binder<Ticker>& b) {
  TOBIRA_PRIVATE_FIELD(b, Ticker, frames);
  TOBIRA_STEP(b, Ticker, TICK);
  TOBIRA_STEP(b, Ticker, ONCE);
}
TOBIRA_REGISTER_COMPONENT(Ticker)

static void BM_Schedule1000AndRun(benchmark::State& state) {
  Host host{HostOptions{}};
  SceneObject o = host.createObject("ticker");
  auto* t = static_cast<Ticker*>(host.addComponent(o, Ticker::staticDescriptor()));
  host.frame();  // starts the chain; the chain's own entry stays pending throughout
  long long before = allocations.load();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) t->schedule<&Ticker::ONCE>(0.001 * (i % 7));
    host.frame(secondsToMicros(0.01));
    benchmark::DoNotOptimize(t->ticks);
  }
  state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                         static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Schedule1000AndRun);

static void BM_FrameOf100Components(benchmark::State& state) {
  Host host{HostOptions{}};
  SceneObject root = host.createObject("root");
  for (int i = 0; i < 100; ++i) {
    SceneObject o = host.createObject("t" + std::to_string(i), root);
    host.addComponent(o, Ticker::staticDescriptor());
  }
  for (int i = 0; i < 10; ++i) host.frame();  // warm up: starts run, the heap grows to size
  long long before = allocations.load();
  for (auto _ : state) host.frame();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameOf100Components);

}  // namespace tobira::bench

BENCHMARK_MAIN();
