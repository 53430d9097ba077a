// The shipped game scene's frame timed without Google Benchmark, so that the same code runs
// natively and as wasm under node: the median time per frame over batches, and heap allocations.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../alloc_counter.h"
#include "host/host.h"
#include "shell/draw_list.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUpFrames = 120;  // as the native benchmark: every component started, saves written

struct Figures {
  double median = 0, low = 0, high = 0;  // ns per frame
  double allocations = 0;                // per frame
};

template <class Step>
Figures measure(int batches, int frames, Step step) {
  std::vector<double> perFrame;
  long long before = tobira::bench::allocations.load();
  for (int b = 0; b < batches; ++b) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) step();
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    perFrame.push_back(ns / frames);
  }
  long long allocs = tobira::bench::allocations.load() - before;
  std::sort(perFrame.begin(), perFrame.end());
  return {perFrame[perFrame.size() / 2], perFrame.front(), perFrame.back(),
          static_cast<double>(allocs) / (static_cast<double>(batches) * frames)};
}

void report(const char* what, const Figures& f) {
  std::printf("%-28s median %8.0f ns  (min %.0f, max %.0f)  allocs/frame %.3f\n", what, f.median, f.low,
              f.high, f.allocations);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 20000, batches = 9;
  std::string content = std::string(TOBIRA_SOURCE_DIR) + "/content";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--batches" && i + 1 < argc) {
      batches = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else {
      std::fprintf(stderr, "usage: game_frame_timing [--frames N] [--batches N] [--content DIR]\n");
      return 2;
    }
  }
  tobira::HostOptions options;
  options.contentDir = content;
  tobira::Host host{std::move(options)};
  host.loadSceneNow("GameScene");
  for (int i = 0; i < kWarmUpFrames; ++i) host.frame();
  std::printf("%d batches of %d frames of GameScene\n", batches, frames);
  report("frame", measure(batches, frames, [&] { host.frame(); }));
  // What the web front end does every frame: the frame, then the draw list it reads.
  tobira::DrawList list;
  report("frame + draw list", measure(batches, frames, [&] {
           host.frame();
           list.build(host);
         }));
  // A first start's own work before its first frame: a new host and a scene read, checked and
  // built (on the web, with the core's code run for the first time).
  for (const char* scene : {"TitleScene", "GameScene"}) {
    std::vector<double> ms;
    for (int b = 0; b < batches; ++b) {
      tobira::HostOptions fresh;
      fresh.contentDir = content;
      Clock::time_point start = Clock::now();
      tobira::Host loaded{std::move(fresh)};
      loaded.loadSceneNow(scene);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("new host + %-17s median %8.2f ms  (min %.2f, max %.2f)\n", scene, ms[ms.size() / 2],
                ms.front(), ms.back());
  }
  return 0;
}
