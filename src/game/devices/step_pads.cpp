// The four step pads: a press lights its mark for a moment; pad 1 counts a sequence of presses.
#include "game/devices/button_pass_manager.h"
#include "game/devices/lock_answers.h"
#include "game/navigation/progress.h"

namespace tobira::game {

// Lights a mark on the pressed pad and schedules a step that puts the pad's marks out again. Each
// handler calls pressPad() with the pad as template argument and the mark as a zero-based index.
// The pad's row in kStepPads supplies the marks, the stop flag and the press order. The order
// turns the old buttonNo and the new press into the next buttonNo, so progress through a sequence
// is kept in that shared signal and not in the pad. At 6, pad 1 meets the signal that
// AButton_Pass_Open4 asks for.
struct ButtonPassManager::StepPad {
  Array<SceneObject> ButtonPassManager::*marks;
  int markCount;
  int Progress::*stop;
  PressOrder order;  // of the marks, from 1
};

using B = ButtonPassManager;
using Miss = PressOrder::Miss;

namespace {
// Delay between a press and its reset, the same for all four pads.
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
  // P picks the row at compile time, so one body serves four pads with 4 or 6 marks.
  const StepPad& pad = kStepPads[P];
  // The stop test covers the light, the reset and the sound, but not the signal below.
  if (!stopped(pad.stop)) {
    (this->*pad.marks)[mark].show();
    // The reset puts out the whole pad, not just this mark. With presses at 0 and 0.15, the reset
    // of the first at 0.2 also hides the second mark, after 0.05.
    schedule<&ButtonPassManager::padRest<P>>(kMarkShown);
    play(push2);
  }
  // Marks are indexed from 0 but the order counts from 1. APush_Tika1_4 passes 3, which becomes 4,
  // the first press that pad 1 expects.
  buttonNo = pad.order.after(buttonNo, mark + 1);
}

// The pad is a template argument because schedule() takes the member function itself and is given
// no pad number.
template <int P>
void ButtonPassManager::padRest() {
  const StepPad& pad = kStepPads[P];
  // Hiding a mark that is already out is part of the normal path, as the loop does not ask which
  // one was pressed.
  for (int i = 0; i < pad.markCount; ++i) (this->*pad.marks)[i].hide();
}

void ButtonPassManager::bindStepPads(Binder<ButtonPassManager>& b) {
  TOBIRA_FIELD(b, B, Tika1_Go, kStepPads[0].markCount);
  TOBIRA_FIELD(b, B, Tika2_Go, kStepPads[1].markCount);
  TOBIRA_FIELD(b, B, Tika3_Go, kStepPads[2].markCount);
  TOBIRA_FIELD(b, B, Tika4_Go, kStepPads[3].markCount);
  b.numberedHandlers<&B::pressPad<0>, 4>("APush_Tika1_");
  b.numberedHandlers<&B::pressPad<1>, 6>("Push_Tika2_");
  b.numberedHandlers<&B::pressPad<2>, 6>("Push_Tika3_");
  b.numberedHandlers<&B::pressPad<3>, 6>("Push_Tika4_");
  b.step<&B::padRest<0>>("TIKA1_MODORU");
  b.step<&B::padRest<1>>("TIKA2_MODORU");
  b.step<&B::padRest<2>>("TIKA3_MODORU");
  b.step<&B::padRest<3>>("TIKA4_MODORU");
}

}  // namespace tobira::game
