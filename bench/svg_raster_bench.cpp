// Rasterizing a full view and a full background as the window does at 720 x 1280: on the calling
// thread alone and with the pool's help (run under `taskset -c 0-3` for what a phone's cores give).
#include <benchmark/benchmark.h>

#ifdef TOBIRA_HAVE_SDL
#include <SDL.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "sdl/svg_raster.h"

namespace {

std::string readPicture(const char* path) {
  std::ifstream in(std::string(TOBIRA_SOURCE_DIR) + "/content/pictures/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// args: full width, full height, threads (1: the calling thread alone, 0: the pool helps)
void rasterize(benchmark::State& state, const char* path) {
  const std::string doc = readPicture(path);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  for (auto _ : state) {
    SDL_Surface* s = tobira::sdl::rasterizeSvg(doc, w, h, SDL_Rect{0, 0, w, h}, threads);
    if (!s) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    SDL_FreeSurface(s);
  }
  state.SetLabel(std::string(path) + ", " + std::to_string(tobira::sdl::rasterThreads()) + " threads");
}

void BM_RasterizeView(benchmark::State& state) {
  rasterize(state, "views/HIDARI.svg");
}
void BM_RasterizeBackground(benchmark::State& state) {
  rasterize(state, "title/background.svg");
}
BENCHMARK(BM_RasterizeView)
    ->Args({720, 617, 1})
    ->Args({720, 617, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RasterizeBackground)
    ->Args({720, 1620, 1})
    ->Args({720, 1620, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A view wanted now while the look-ahead worker keeps rasterizing backgrounds.
void BM_RasterizeViewBesideLookahead(benchmark::State& state) {
  const std::string view = readPicture("views/HIDARI.svg"), background = readPicture("title/background.svg");
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    tobira::sdl::lowerRasterPriorityOfThisThread();
    while (!stop)
      SDL_FreeSurface(tobira::sdl::rasterizeSvg(background, 720, 1620, SDL_Rect{0, 0, 720, 1620}));
  });
  for (auto _ : state) SDL_FreeSurface(tobira::sdl::rasterizeSvg(view, 720, 617, SDL_Rect{0, 0, 720, 617}));
  stop = true;
  worker.join();
}
BENCHMARK(BM_RasterizeViewBesideLookahead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
#endif

BENCHMARK_MAIN();
