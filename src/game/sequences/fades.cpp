// The two fades between views, with the input blocker raised while they run.
#include <string>
#include <utility>

#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

constexpr double kFadeStepDelay = 0.02;
constexpr int kFadeSteps = 26;
constexpr int kFadeMiddle = 13;  // the step that shows the last picture and switches the view

// The picture climbs 0 ... 13 and falls back to 0.
constexpr int fadeEntry(int step) {
  return step <= kFadeMiddle ? step : kFadeSteps - step;
}

}  // namespace

void MoveManager::showFade(SceneObject fade, Array<Picture>& pictures, int entry) {
  fade.setPicture(pictures[entry]);
}

void MoveManager::AAAFADE_0() {
  NoBack2_In = 1;
  showFade(Fade_Go, Fade_Sp, 0);
  schedule<&MoveManager::fadeStep<1>>(kFadeStepDelay);
}

template <int K>
void MoveManager::fadeStep() {
  showFade(Fade_Go, Fade_Sp, fadeEntry(K));
  if constexpr (K < kFadeSteps) schedule<&MoveManager::fadeStep<K + 1>>(kFadeStepDelay);
  if constexpr (K == kFadeMiddle) {
    // The garden door: out from DOOR2, back in from NIWA; anywhere else the view stays.
    if (wallNo == "DOOR2") {
      wallNo = "NIWA";
    } else if (wallNo == "NIWA") {
      wallNo = "DOOR2";
    }
    Display();
  }
  if constexpr (K == kFadeSteps) NoBack2_In = 0;
}

void MoveManager::AAAFADE2_0() {
  NoBack2_In = 1;
  showFade(Fade2_Go, Fade2_Sp, 0);
  schedule<&MoveManager::fade2Step<1>>(kFadeStepDelay);
}

// Shows whatever wallNo names at its darkest picture, without changing it.
template <int K>
void MoveManager::fade2Step() {
  showFade(Fade2_Go, Fade2_Sp, fadeEntry(K));
  if constexpr (K < kFadeSteps) schedule<&MoveManager::fade2Step<K + 1>>(kFadeStepDelay);
  if constexpr (K == kFadeMiddle) Display();
  if constexpr (K == kFadeSteps) NoBack2_In = 0;
}

void MoveManager::bindFades(Binder<MoveManager>& b) {
  TOBIRA_FIELD(b, MoveManager, Fade_Go);
  TOBIRA_FIELD(b, MoveManager, Fade2_Go);
  TOBIRA_FIELD(b, MoveManager, Fade_Sp, kFadePictures);
  TOBIRA_FIELD(b, MoveManager, Fade2_Sp, kFadePictures);
  TOBIRA_HANDLER(b, MoveManager, AAAFADE_0);
  TOBIRA_HANDLER(b, MoveManager, AAAFADE2_0);
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (b.template step<&MoveManager::fadeStep<I + 1>>(("FADE_" + std::to_string(I + 1)).c_str()), ...);
    (b.template step<&MoveManager::fade2Step<I + 1>>(("FADE2_" + std::to_string(I + 1)).c_str()), ...);
  }
  (std::make_integer_sequence<int, kFadeSteps>{});
}

}  // namespace tobira::game
