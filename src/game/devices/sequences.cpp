// The gear and the three push-button sequences: the solved signal counts the taps in order.
#include <initializer_list>
#include <string>
#include <utility>

#include "game/devices/button_pass_manager.h"
#include "game/navigation/progress.h"

namespace tobira::game {
namespace {

using B = ButtonPassManager;

constexpr double kGearFrame = 0.02;  // one gear picture per step
constexpr double kPressShown = 0.2;  // how long a pressed button shows

struct Transition {
  int from, to;
};

// The signal after a tap: the matching row, or `otherwise`.
int advance(int signal, std::initializer_list<Transition> rows, int otherwise) {
  for (const Transition& t : rows)
    if (t.from == signal) return t.to;
  return otherwise;
}

}  // namespace

// GIA1_K shows frame K + 1; GIA2_K shows frame 11 - K; the eleventh step of each puts the gear at
// rest and schedules nothing.
template <int K>
void ButtonPassManager::gearForward() {
  if constexpr (K < 11) {
    Gia_Go.setPicture(Gia_Sp[K + 1]);
    schedule<&ButtonPassManager::gearForward<K + 1>>(kGearFrame);
  } else {
    Gia_Go.setPicture(Gia_Sp[0]);
  }
}

template <int K>
void ButtonPassManager::gearBackward() {
  if constexpr (K < 11) {
    Gia_Go.setPicture(Gia_Sp[11 - K]);
    schedule<&ButtonPassManager::gearBackward<K + 1>>(kGearFrame);
  } else {
    Gia_Go.setPicture(Gia_Sp[0]);
  }
}

void ButtonPassManager::bindSequences(Binder<ButtonPassManager>& b) {
  TOBIRA_FIELD(b, B, Gia_Go);
  TOBIRA_FIELD(b, B, Gia_Sp, kGearPictures);
  TOBIRA_FIELD(b, B, Button1_Go);
  TOBIRA_FIELD(b, B, Button2_Go);
  TOBIRA_FIELD(b, B, Button3_Go);
  // Entry 0 at rest, then one pressed picture per button.
  TOBIRA_FIELD(b, B, Button1_Sp, 4);
  TOBIRA_FIELD(b, B, Button2_Sp, 3);
  TOBIRA_FIELD(b, B, Button3_Sp, 5);
  TOBIRA_HANDLER(b, B, APushGia_1);
  TOBIRA_HANDLER(b, B, APushGia_2);
  TOBIRA_HANDLER(b, B, Button1_1);
  TOBIRA_HANDLER(b, B, ButtonPass1_2);
  TOBIRA_HANDLER(b, B, ButtonPass1_3);
  TOBIRA_HANDLER(b, B, ButtonPass2_1);
  TOBIRA_HANDLER(b, B, ButtonPass2_2);
  TOBIRA_HANDLER(b, B, ButtonPass3_1);
  TOBIRA_HANDLER(b, B, ButtonPass3_2);
  TOBIRA_HANDLER(b, B, ButtonPass3_3);
  TOBIRA_HANDLER(b, B, ButtonPass3_4);
  [&b]<int... K>(std::integer_sequence<int, K...>) {
    (b.step<&B::gearForward<K + 1>>(("GIA1_" + std::to_string(K + 1)).c_str()), ...);
    (b.step<&B::gearBackward<K + 1>>(("GIA2_" + std::to_string(K + 1)).c_str()), ...);
  }
  (std::make_integer_sequence<int, 11>{});
  TOBIRA_STEP(b, B, Button1_MODORU);
  TOBIRA_STEP(b, B, Button2_MODORU);
  TOBIRA_STEP(b, B, ButtonPass3_MODORU);
}

// ---- Gear. A tap that does not fit the order still turns the gear and leaves the signal.

void ButtonPassManager::APushGia_1() {
  if (stopped(&Progress::t3open)) return;
  if (!(Gia_Go.picture() == Gia_Sp[0])) return;  // still turning
  Gia_Go.setPicture(Gia_Sp[1]);
  schedule<&ButtonPassManager::gearForward<1>>(kGearFrame);
  play(hineru);
  buttonNo = advance(buttonNo, {{0, 1}, {1, 2}, {4, 5}}, buttonNo);
}

void ButtonPassManager::APushGia_2() {
  if (stopped(&Progress::t3open)) return;
  if (!(Gia_Go.picture() == Gia_Sp[0])) return;
  Gia_Go.setPicture(Gia_Sp[11]);
  schedule<&ButtonPassManager::gearBackward<1>>(kGearFrame);
  play(hineru);
  buttonNo = advance(buttonNo, {{2, 3}, {3, 4}, {5, 6}}, buttonNo);
}

// ---- Push-button sequences. No stop flag: they work the same after their lock is open.

bool ButtonPassManager::press(SceneObject plate, const Array<Picture>& pictures, int b) {
  if (!(plate.picture() == pictures[0])) return false;  // the previous press still shows
  plate.setPicture(pictures[b]);
  play(push1);
  return true;
}

void ButtonPassManager::Button1_1() {
  if (!press(Button1_Go, Button1_Sp, 1)) return;
  schedule<&ButtonPassManager::Button1_MODORU>(kPressShown);
  buttonNo = advance(buttonNo, {{3, 4}}, 1);
}

void ButtonPassManager::ButtonPass1_2() {
  if (!press(Button1_Go, Button1_Sp, 2)) return;
  schedule<&ButtonPassManager::Button1_MODORU>(kPressShown);
  buttonNo = advance(buttonNo, {{2, 3}, {4, 5}}, 0);
}

void ButtonPassManager::ButtonPass1_3() {
  if (!press(Button1_Go, Button1_Sp, 3)) return;
  schedule<&ButtonPassManager::Button1_MODORU>(kPressShown);
  buttonNo = advance(buttonNo, {{1, 2}, {5, 6}}, 0);
}

void ButtonPassManager::ButtonPass2_1() {
  if (!press(Button2_Go, Button2_Sp, 1)) return;
  schedule<&ButtonPassManager::Button2_MODORU>(kPressShown);
  buttonNo = advance(buttonNo, {{0, 1}, {3, 4}, {4, 5}, {6, 7}}, 0);
}

void ButtonPassManager::ButtonPass2_2() {
  if (!press(Button2_Go, Button2_Sp, 2)) return;
  schedule<&ButtonPassManager::Button2_MODORU>(kPressShown);
  buttonNo = advance(buttonNo, {{1, 2}, {2, 3}, {5, 6}}, 0);
}

void ButtonPassManager::ButtonPass3_1() {
  if (!press(Button3_Go, Button3_Sp, 1)) return;
  schedule<&ButtonPassManager::ButtonPass3_MODORU>(kPressShown);
  buttonNo = advance(buttonNo, {{1, 2}}, 0);
}

void ButtonPassManager::ButtonPass3_2() {
  if (!press(Button3_Go, Button3_Sp, 2)) return;
  schedule<&ButtonPassManager::ButtonPass3_MODORU>(kPressShown);
  buttonNo = advance(buttonNo, {{2, 3}}, 0);
}

void ButtonPassManager::ButtonPass3_3() {
  if (!press(Button3_Go, Button3_Sp, 3)) return;
  schedule<&ButtonPassManager::ButtonPass3_MODORU>(kPressShown);
  buttonNo = advance(buttonNo, {{3, 4}}, 0);
}

void ButtonPassManager::ButtonPass3_4() {
  if (!press(Button3_Go, Button3_Sp, 4)) return;
  schedule<&ButtonPassManager::ButtonPass3_MODORU>(kPressShown);
  buttonNo = 1;
}

void ButtonPassManager::Button1_MODORU() {
  Button1_Go.setPicture(Button1_Sp[0]);
}
void ButtonPassManager::Button2_MODORU() {
  Button2_Go.setPicture(Button2_Sp[0]);
}
void ButtonPassManager::ButtonPass3_MODORU() {
  Button3_Go.setPicture(Button3_Sp[0]);
}

}  // namespace tobira::game
