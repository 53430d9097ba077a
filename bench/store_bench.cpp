// Benchmarks of the preference store: unchanged sets by name and by key, a changed value committed
// to a file, a frame that sets 86 saved keys to the values they already hold, and the log's
// checkpoint that runs between frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "host/store.h"
#include "native/platform.h"

namespace {
// Counts every allocation of the process; benchmarks run on one thread.
std::uint64_t allocations = 0;
}  // namespace

// Out of line, so the compiler does not pair malloc and free across them and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tobira {
namespace {

// A store file in a fresh directory under /tmp, removed afterwards.
class BenchFile {
 public:
  BenchFile() {
    char name[] = "/tmp/tobira-store-bench-XXXXXX";
    dir_ = mkdtemp(name);
  }
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::unique_ptr<PreferenceStore> open() const {
    return native::platform().openStore(dir_ + "/prefs.db", std::cerr);
  }

 private:
  std::string dir_;
};

void reportAllocations(benchmark::State& state, std::uint64_t before, double setsPerIteration) {
  double perSet = static_cast<double>(allocations - before) /
                  (static_cast<double>(state.iterations()) * setsPerIteration);
  state.counters["allocs_per_set"] = perSet;
}

void BM_SetIntUnchangedByName(benchmark::State& state) {
  BenchFile file;
  auto store = file.open();
  store->setInt("KEY_UNCHANGED", 1);
  store->commit();
  std::uint64_t before = allocations;
  for (auto _ : state) {
    store->setInt("KEY_UNCHANGED", 1);
    benchmark::ClobberMemory();
  }
  reportAllocations(state, before, 1);
  store->commit();
  state.counters["commits"] = static_cast<double>(store->commitsWritten() - 1);
}
BENCHMARK(BM_SetIntUnchangedByName);

void BM_SetIntUnchangedByKey(benchmark::State& state) {
  BenchFile file;
  auto store = file.open();
  PreferenceStore::Key key = store->key("KEY_UNCHANGED");
  store->setInt(key, 1);
  store->commit();
  std::uint64_t before = allocations;
  for (auto _ : state) {
    store->setInt(key, 1);
    benchmark::ClobberMemory();
  }
  reportAllocations(state, before, 1);
  store->commit();
  state.counters["commits"] = static_cast<double>(store->commitsWritten() - 1);
}
BENCHMARK(BM_SetIntUnchangedByKey);

// One changed value per frame: the cost of a frame that does reach the file.
void BM_SetIntChangedAndCommit(benchmark::State& state) {
  BenchFile file;
  auto store = file.open();
  PreferenceStore::Key key = store->key("KEY_COUNTER");
  int value = 0;
  int checkpoints = 0;
  for (auto _ : state) {
    store->setInt(key, ++value);
    store->commit();
    // Between frames, as the front end does when idle: not part of a frame's cost.
    if (store->checkpointDue()) {
      state.PauseTiming();
      store->checkpoint();
      ++checkpoints;
      state.ResumeTiming();
    }
  }
  state.counters["commits_per_frame"] =
      static_cast<double>(store->commitsWritten()) / static_cast<double>(state.iterations());
  state.counters["checkpoints_between_frames"] = checkpoints;
}
BENCHMARK(BM_SetIntChangedAndCommit)->Unit(benchmark::kMicrosecond);

// The checkpoint of a log grown to its threshold: the stall a commit used to take inside a frame
// once every thousand or so changed frames, now taken between frames.
void BM_CheckpointOfAFullLog(benchmark::State& state) {
  BenchFile file;
  auto store = file.open();
  std::vector<PreferenceStore::Key> keys;
  for (int i = 0; i < 86; ++i) keys.push_back(store->key("KEY_" + std::to_string(i)));
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    while (!store->checkpointDue()) {
      ++value;
      for (std::size_t i = 0; i < keys.size(); i += 9) store->setInt(keys[i], value);
      store->commit();
    }
    state.ResumeTiming();
    store->checkpoint();
  }
}
BENCHMARK(BM_CheckpointOfAFullLog)->Unit(benchmark::kMillisecond);

// A steady-state game frame: every saved key set to what it holds, then the frame's commit.
void BM_FrameOf86UnchangedKeys(benchmark::State& state) {
  BenchFile file;
  auto store = file.open();
  std::vector<PreferenceStore::Key> keys;
  for (int i = 0; i < 86; ++i) keys.push_back(store->key("KEY_" + std::to_string(i)));
  for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i % 2));
  store->commit();
  std::uint64_t commits = store->commitsWritten();
  std::uint64_t before = allocations;
  for (auto _ : state) {
    for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i % 2));
    store->commit();
    benchmark::ClobberMemory();
  }
  reportAllocations(state, before, static_cast<double>(keys.size()));
  state.counters["commits"] = static_cast<double>(store->commitsWritten() - commits);
}
BENCHMARK(BM_FrameOf86UnchangedKeys);

}  // namespace
}  // namespace tobira

BENCHMARK_MAIN();
