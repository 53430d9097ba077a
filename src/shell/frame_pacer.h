// When a front end's loop runs a frame, and how much game time each frame gets.
#pragma once
#include <cstdint>
#include <optional>

#include "host/time.h"

namespace tobira {

// The loop runs frames at most kInterval apart, whatever the renderer's vsync claims. Once a few
// frames in a row changed nothing, it sleeps until the next scheduled step, an event or
// kLongestSleep; the frames it slept through are run on waking, each kInterval long, so game time
// follows real time exactly as if they had run on time.
class FramePacer {
 public:
  static constexpr Micros kInterval = 16'667;  // 60 frames a second
  // A stall (a debugger, a dragged window) must not become one giant step of game time.
  static constexpr Micros kLongestFrame = 100'000;
  static constexpr Micros kLongestSleep = 500'000;
  static constexpr int kQuietFrames = 3;

  // The game time of one wake-up: `whole` frames of kInterval, then one of `last`.
  struct Steps {
    int whole = 0;
    Micros last = 0;
  };

  // (Re)starts at real time `now`, as after launch or coming back from the background.
  void restart(Micros now);
  // Real time at which the next frame is due.
  Micros wakeAt() const { return wakeAt_; }
  bool sleeping() const { return sleeping_; }
  // Input or an expose at real time `now`: the next frame comes as soon as the cap allows.
  void wake(Micros now);
  // The frame(s) to run at real time `now`.
  Steps begin(Micros now);
  // After them: whether they changed nothing, and how far (game time) the next pending step is.
  void end(bool quiet, std::optional<Micros> nextStepIn);

 private:
  Micros last_ = 0;    // real time of the last frame
  Micros wakeAt_ = 0;  // real time of the next
  bool sleeping_ = false;
  int quiet_ = 0;
};

}  // namespace tobira
