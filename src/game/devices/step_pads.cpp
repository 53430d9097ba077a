// The four step pads: a press lights its mark for a moment; pad 1 counts a sequence of presses.
#include "game/devices/button_pass_manager.h"
#include "game/devices/lock_answers.h"
#include "game/navigation/progress.h"

namespace tobira::game {

struct ButtonPassManager::StepPad {
  Array<SceneObject> ButtonPassManager::*marks;
  int markCount;
  int Progress::*stop;
  PressOrder order;  // of the marks, from 1
};

using B = ButtonPassManager;
using Miss = PressOrder::Miss;

namespace {
constexpr double kMarkShown = 0.2;
}  // namespace

// Pad 1 opens lock 4 with the order of its answer; pads 2 to 4 solve nothing: every press
// clears the signal.
const B::StepPad B::kStepPads[4] = {
    {&B::Tika1_Go, 4, lockRow(4).flag, lockOrder(4, Miss::Restart)},
    {&B::Tika2_Go, 6, &Progress::t1open, {}},
    {&B::Tika3_Go, 6, &Progress::t1open, {}},
    {&B::Tika4_Go, 6, &Progress::t1open, {}},
};

// A pad never ignores a press while a mark is lit: every press schedules a reset of its own. The
// signal is written even when the pad is stopped.
template <int P>
void ButtonPassManager::pressPad(int mark) {
  const StepPad& pad = kStepPads[P];
  if (!stopped(pad.stop)) {
    (this->*pad.marks)[mark].show();
    schedule<&ButtonPassManager::padRest<P>>(kMarkShown);
    play(push2);
  }
  buttonNo = pad.order.after(buttonNo, mark + 1);
}

template <int P>
void ButtonPassManager::padRest() {
  const StepPad& pad = kStepPads[P];
  for (int i = 0; i < pad.markCount; ++i) (this->*pad.marks)[i].hide();
}

void ButtonPassManager::bindStepPads(Binder<ButtonPassManager>& b) {
  TOBIRA_FIELD(b, B, Tika1_Go, kStepPads[0].markCount);
  TOBIRA_FIELD(b, B, Tika2_Go, kStepPads[1].markCount);
  TOBIRA_FIELD(b, B, Tika3_Go, kStepPads[2].markCount);
  TOBIRA_FIELD(b, B, Tika4_Go, kStepPads[3].markCount);
  TOBIRA_HANDLER(b, B, APush_Tika1_1);
  TOBIRA_HANDLER(b, B, APush_Tika1_2);
  TOBIRA_HANDLER(b, B, APush_Tika1_3);
  TOBIRA_HANDLER(b, B, APush_Tika1_4);
  TOBIRA_HANDLER(b, B, Push_Tika2_1);
  TOBIRA_HANDLER(b, B, Push_Tika2_2);
  TOBIRA_HANDLER(b, B, Push_Tika2_3);
  TOBIRA_HANDLER(b, B, Push_Tika2_4);
  TOBIRA_HANDLER(b, B, Push_Tika2_5);
  TOBIRA_HANDLER(b, B, Push_Tika2_6);
  TOBIRA_HANDLER(b, B, Push_Tika3_1);
  TOBIRA_HANDLER(b, B, Push_Tika3_2);
  TOBIRA_HANDLER(b, B, Push_Tika3_3);
  TOBIRA_HANDLER(b, B, Push_Tika3_4);
  TOBIRA_HANDLER(b, B, Push_Tika3_5);
  TOBIRA_HANDLER(b, B, Push_Tika3_6);
  TOBIRA_HANDLER(b, B, Push_Tika4_1);
  TOBIRA_HANDLER(b, B, Push_Tika4_2);
  TOBIRA_HANDLER(b, B, Push_Tika4_3);
  TOBIRA_HANDLER(b, B, Push_Tika4_4);
  TOBIRA_HANDLER(b, B, Push_Tika4_5);
  TOBIRA_HANDLER(b, B, Push_Tika4_6);
  b.step<&B::padRest<0>>("TIKA1_MODORU");
  b.step<&B::padRest<1>>("TIKA2_MODORU");
  b.step<&B::padRest<2>>("TIKA3_MODORU");
  b.step<&B::padRest<3>>("TIKA4_MODORU");
}

void ButtonPassManager::APush_Tika1_1() {
  pressPad<0>(0);
}
void ButtonPassManager::APush_Tika1_2() {
  pressPad<0>(1);
}
void ButtonPassManager::APush_Tika1_3() {
  pressPad<0>(2);
}
void ButtonPassManager::APush_Tika1_4() {
  pressPad<0>(3);
}
void ButtonPassManager::Push_Tika2_1() {
  pressPad<1>(0);
}
void ButtonPassManager::Push_Tika2_2() {
  pressPad<1>(1);
}
void ButtonPassManager::Push_Tika2_3() {
  pressPad<1>(2);
}
void ButtonPassManager::Push_Tika2_4() {
  pressPad<1>(3);
}
void ButtonPassManager::Push_Tika2_5() {
  pressPad<1>(4);
}
void ButtonPassManager::Push_Tika2_6() {
  pressPad<1>(5);
}
void ButtonPassManager::Push_Tika3_1() {
  pressPad<2>(0);
}
void ButtonPassManager::Push_Tika3_2() {
  pressPad<2>(1);
}
void ButtonPassManager::Push_Tika3_3() {
  pressPad<2>(2);
}
void ButtonPassManager::Push_Tika3_4() {
  pressPad<2>(3);
}
void ButtonPassManager::Push_Tika3_5() {
  pressPad<2>(4);
}
void ButtonPassManager::Push_Tika3_6() {
  pressPad<2>(5);
}
void ButtonPassManager::Push_Tika4_1() {
  pressPad<3>(0);
}
void ButtonPassManager::Push_Tika4_2() {
  pressPad<3>(1);
}
void ButtonPassManager::Push_Tika4_3() {
  pressPad<3>(2);
}
void ButtonPassManager::Push_Tika4_4() {
  pressPad<3>(3);
}
void ButtonPassManager::Push_Tika4_5() {
  pressPad<3>(4);
}
void ButtonPassManager::Push_Tika4_6() {
  pressPad<3>(5);
}

}  // namespace tobira::game
