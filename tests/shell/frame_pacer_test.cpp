// Frame pacing: a capped rate while things move, sleep while nothing does, and game time that
// follows real time across the sleep.
#include "shell/frame_pacer.h"

#include <gtest/gtest.h>

namespace tobira {
namespace {

constexpr Micros kI = FramePacer::kInterval;

Micros gameTime(FramePacer::Steps s) {
  return s.whole * kI + s.last;
}

// Runs quiet frames from `now` until the pacer sleeps; returns the time of the last one.
Micros settle(FramePacer& p, Micros now, std::optional<Micros> nextStep = std::nullopt) {
  while (!p.sleeping()) {
    now = p.wakeAt();
    p.begin(now);
    p.end(true, nextStep);
  }
  return now;
}

TEST(FramePacer, WhileThingsChangeFramesComeAtTheCappedRate) {
  FramePacer p;
  p.restart(0);
  EXPECT_EQ(gameTime(p.begin(0)), 0);
  p.end(false, std::nullopt);
  EXPECT_EQ(p.wakeAt(), kI);
  // A late frame gets the real time that passed; a stall no more than the longest frame.
  EXPECT_EQ(gameTime(p.begin(kI + 3000)), kI + 3000);
  p.end(false, std::nullopt);
  EXPECT_EQ(gameTime(p.begin(kI + 3000 + 5'000'000)), FramePacer::kLongestFrame);
}

TEST(FramePacer, QuietFramesSleepUntilTheNextStepAndCatchUpOnWaking) {
  FramePacer p;
  p.restart(0);
  Micros last = settle(p, 0, 200'000);
  EXPECT_EQ(p.wakeAt(), last + 200'000);
  // The slept span is game time, in frames of the capped length: the step falls due on waking.
  FramePacer::Steps s = p.begin(p.wakeAt());
  EXPECT_EQ(gameTime(s), 200'000);
  EXPECT_EQ(s.whole, 200'000 / kI);
  EXPECT_LE(s.last, kI);
}

TEST(FramePacer, WithNothingPendingItStillWakesNowAndThen) {
  FramePacer p;
  p.restart(0);
  Micros last = settle(p, 0);
  EXPECT_EQ(p.wakeAt(), last + FramePacer::kLongestSleep);
  // A step due at once never makes it spin faster than the cap.
  FramePacer q;
  q.restart(0);
  last = settle(q, 0, 0);
  EXPECT_EQ(q.wakeAt(), last + kI);
}

TEST(FramePacer, InputWakesASleepingLoopAndTheSpanSleptIsKept) {
  FramePacer p;
  p.restart(0);
  Micros last = settle(p, 0);
  p.wake(last + 100'000);
  EXPECT_EQ(p.wakeAt(), last + 100'000);
  EXPECT_EQ(gameTime(p.begin(last + 100'000)), 100'000);
  // Input right after a frame waits for the cap.
  p.end(false, std::nullopt);
  p.wake(last + 100'001);
  EXPECT_EQ(p.wakeAt(), last + 100'000 + kI);
}

TEST(FramePacer, AStallBeyondThePlannedWakeIsNotGameTime) {
  FramePacer p;
  p.restart(0);
  Micros last = settle(p, 0);
  Micros planned = p.wakeAt() - last;
  FramePacer::Steps s = p.begin(last + 60'000'000);
  EXPECT_LE(gameTime(s), planned + FramePacer::kLongestFrame);
  EXPECT_GE(gameTime(s), planned);
}

}  // namespace
}  // namespace tobira
