// Pictures one tap ahead: the look ahead's search runs in a worker thread, and what it finds the
// next taps would show is rasterized there before the player taps.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "sdl/picture_cache.h"
#include "shell/lookahead_search.h"
#include "shell/viewport.h"

struct SDL_Surface;

namespace tobira::sdl {

// Reads the live host and what the window holds into a look ahead's snapshot. False when there
// is nothing to look ahead from (no scene, or one that has not started yet).
bool takeSnapshot(Host& live, const Viewport& viewport, const PictureCache& cache, GameSnapshot* out);

class Lookahead {
 public:
  struct Ready {
    std::string picture;  // content path
    PictureSize size;
    bool made = false;  // false: the texture is held already and only to be kept
    // The first of a look ahead's list: from here on what older ones wanted is not one tap away.
    // The pictures it keeps come right after it, before any it makes.
    bool listStarts = false;
    std::size_t rank = 0;  // its place in the look ahead's list: later is wanted less
    Raster raster;
  };

  // `wake` is called on the worker thread whenever pictures are ready (to wake the main loop).
  Lookahead(std::string contentDir, std::function<void()> wake);
  ~Lookahead();
  Lookahead(const Lookahead&) = delete;
  Lookahead& operator=(const Lookahead&) = delete;

  // Replaces whatever the worker was looking at with this state.
  void lookFrom(GameSnapshot snapshot);
  // Main thread: the next rasterized picture, if one is ready.
  bool take(Ready* out);
  // True while the worker has a job or results not yet taken.
  bool busy() const;

 private:
  void run();
  // Hands on what is held and kept; false when nothing was.
  bool keep(const std::vector<PictureWant>& wants, const GameSnapshot& job);
  // Rasterizes the rest in order until the limit, or until a newer job comes (what is left is
  // carried into it).
  void make(const std::vector<PictureWant>& wants, const GameSnapshot& job, std::uint64_t serial, bool first);
  bool superseded(std::uint64_t serial) const;

  std::string contentDir_;
  std::function<void()> wake_;
  LookaheadSearch search_;  // the worker's alone
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::unique_ptr<GameSnapshot> job_;
  std::uint64_t jobSerial_ = 0;
  bool working_ = false;
  bool stop_ = false;
  std::deque<Ready> ready_;
  std::size_t readyBytes_ = 0;
  std::thread thread_;
};

}  // namespace tobira::sdl
