// The clock: its start, the endless rhythm loop and the two sweeps of the hand.
#include <string>
#include <utility>

#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

constexpr double kStartDelay = 1.0;   // tap to "CLOCK", and "CLOCK" to the loop
constexpr double kLoopGap = 1.5;      // between the sweeps of one cycle
constexpr double kCyclePause = 3.5;   // after the last sweep of a cycle
constexpr double kSweepDelay = 0.07;  // between two pictures of the hand
constexpr int kSweepSteps = 10;

// Forward shows entries 1 ... 9, backward 9 ... 1; both come back to rest on entry 0.
constexpr int forwardEntry(int step) {
  return step < kSweepSteps ? step : 0;
}
constexpr int backwardEntry(int step) {
  return step < kSweepSteps ? kSweepSteps - step : 0;
}

}  // namespace

void MoveManager::AAAClockSwich() {
  NoBack_In = 1;
  ClockSwich_Go.show();
  schedule<&MoveManager::CLOCK_0>(kStartDelay);
  ClockHari_Go.show();
}

void MoveManager::CLOCK_0() {
  wallNo = "CLOCK";
  Display();
  schedule<&MoveManager::CLOCK_1>(kStartDelay);
}

void MoveManager::CLOCK_1() {
  NoBack_In = 0;
  CLOCK_2();
}

// The rhythm, forward, forward, backward, backward, forward, backward, is the gear's solution.
void MoveManager::CLOCK_2() {
  clockHandForward<1>();
  schedule<&MoveManager::CLOCK_3>(kLoopGap);
}

void MoveManager::CLOCK_3() {
  clockHandForward<1>();
  schedule<&MoveManager::CLOCK_4>(kLoopGap);
}

void MoveManager::CLOCK_4() {
  clockHandBackward<1>();
  schedule<&MoveManager::CLOCK_5>(kLoopGap);
}

void MoveManager::CLOCK_5() {
  clockHandBackward<1>();
  schedule<&MoveManager::CLOCK_6>(kLoopGap);
}

void MoveManager::CLOCK_6() {
  clockHandForward<1>();
  schedule<&MoveManager::CLOCK_7>(kLoopGap);
}

void MoveManager::CLOCK_7() {
  clockHandBackward<1>();
  schedule<&MoveManager::CLOCK_2>(kCyclePause);
}

void MoveManager::showClockHand(int entry) {
  ClockHari_Go.setPicture(ClockHari_Sp[entry]);
}

template <int K>
void MoveManager::clockHandForward() {
  showClockHand(forwardEntry(K));
  if constexpr (K < kSweepSteps) schedule<&MoveManager::clockHandForward<K + 1>>(kSweepDelay);
}

template <int K>
void MoveManager::clockHandBackward() {
  showClockHand(backwardEntry(K));
  if constexpr (K < kSweepSteps) schedule<&MoveManager::clockHandBackward<K + 1>>(kSweepDelay);
}

void MoveManager::bindClock(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, ClockSwich_Go);
  TOBIRA_FIELD(b, M, ClockHari_Go);
  TOBIRA_FIELD(b, M, ClockHari_Sp, kClockHandsShown);
  TOBIRA_HANDLER(b, M, AAAClockSwich);
  TOBIRA_STEP(b, M, CLOCK_0);
  TOBIRA_STEP(b, M, CLOCK_1);
  TOBIRA_STEP(b, M, CLOCK_2);
  TOBIRA_STEP(b, M, CLOCK_3);
  TOBIRA_STEP(b, M, CLOCK_4);
  TOBIRA_STEP(b, M, CLOCK_5);
  TOBIRA_STEP(b, M, CLOCK_6);
  TOBIRA_STEP(b, M, CLOCK_7);
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (b.template step<&M::clockHandForward<I + 1>>(("CLOCKHARI1_" + std::to_string(I + 1)).c_str()), ...);
    (b.template step<&M::clockHandBackward<I + 1>>(("CLOCKHARI2_" + std::to_string(I + 1)).c_str()), ...);
  }
  (std::make_integer_sequence<int, kSweepSteps>{});
}

}  // namespace tobira::game
