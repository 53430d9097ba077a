// Frame pacing: a capped rate while something moves, sleep while nothing does.
#include "shell/frame_pacer.h"

#include <algorithm>

namespace tobira {

void FramePacer::restart(Micros now) {
  last_ = now;
  wakeAt_ = now;
  sleeping_ = false;
  quiet_ = 0;
}

void FramePacer::wake(Micros now) {
  quiet_ = 0;
  wakeAt_ = std::min(wakeAt_, std::max(now, last_ + kInterval));
}

FramePacer::Steps FramePacer::begin(Micros now) {
  Micros elapsed = std::max<Micros>(now - last_, 0);
  Steps steps;
  if (sleeping_) {
    // The slept span was idle by our own choice: it is game time, in the frames it would have had.
    // Beyond the planned wake-up it is a stall, and gets no more than a running frame would.
    Micros planned = std::max<Micros>(wakeAt_ - last_, 0);
    Micros slept = std::min(elapsed, planned);
    steps.whole = static_cast<int>(slept / kInterval);
    elapsed -= static_cast<Micros>(steps.whole) * kInterval;
  }
  steps.last = std::min(elapsed, kLongestFrame);
  last_ = now;
  sleeping_ = false;
  return steps;
}

void FramePacer::end(bool quiet, std::optional<Micros> nextStepIn) {
  quiet_ = quiet ? quiet_ + 1 : 0;
  if (quiet_ < kQuietFrames) {
    wakeAt_ = last_ + kInterval;
    return;
  }
  Micros sleep = kLongestSleep;
  if (nextStepIn) sleep = std::min(sleep, *nextStepIn);
  sleep = std::max(sleep, kInterval);
  sleeping_ = true;
  wakeAt_ = last_ + sleep;
}

}  // namespace tobira
