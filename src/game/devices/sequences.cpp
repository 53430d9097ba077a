// The gear and the three push-button sequences: the solved signal counts the taps in order.
#include <array>
#include <string>
#include <utility>

#include "game/devices/button_pass_manager.h"
#include "game/devices/lock_answers.h"
#include "game/navigation/progress.h"

namespace tobira::game {

struct ButtonPassManager::ButtonPlate {
  SceneObject ButtonPassManager::*plate;
  Array<Picture> ButtonPassManager::*pictures;
  int buttons;
  PressOrder order;  // of the buttons, from 1
};

using B = ButtonPassManager;
using Miss = PressOrder::Miss;

namespace {
constexpr double kGearFrame = 0.02;  // one gear picture per step
constexpr double kPressShown = 0.2;  // how long a pressed button shows
}  // namespace

// A tap that does not fit the order still turns the gear and leaves the signal.
const PressOrder B::kGearOrder = lockOrder(3, Miss::Keep);

// No stop flag: the plates work the same after their lock is open.
const B::ButtonPlate B::kButtonPlates[3] = {
    {&B::Button1_Go, &B::Button1_Sp, 3, lockOrder(5, Miss::Restart)},
    {&B::Button2_Go, &B::Button2_Sp, 2, lockOrder(6, Miss::Clear)},
    {&B::Button3_Go, &B::Button3_Sp, 4, lockOrder(9, Miss::Restart)},
};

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
  TOBIRA_FIELD(b, B, Button1_Sp, kButtonPlates[0].buttons + 1);
  TOBIRA_FIELD(b, B, Button2_Sp, kButtonPlates[1].buttons + 1);
  TOBIRA_FIELD(b, B, Button3_Sp, kButtonPlates[2].buttons + 1);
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
  b.step<&B::plateRest<0>>("Button1_MODORU");
  b.step<&B::plateRest<1>>("Button2_MODORU");
  b.step<&B::plateRest<2>>("ButtonPass3_MODORU");
}

// ---- Gear

void ButtonPassManager::APushGia_1() {
  if (stopped(&Progress::t3open)) return;
  if (!(Gia_Go.picture() == Gia_Sp[0])) return;  // still turning
  Gia_Go.setPicture(Gia_Sp[1]);
  schedule<&ButtonPassManager::gearForward<1>>(kGearFrame);
  play(hineru);
  buttonNo = kGearOrder.after(buttonNo, 1);
}

void ButtonPassManager::APushGia_2() {
  if (stopped(&Progress::t3open)) return;
  if (!(Gia_Go.picture() == Gia_Sp[0])) return;
  Gia_Go.setPicture(Gia_Sp[11]);
  schedule<&ButtonPassManager::gearBackward<1>>(kGearFrame);
  play(hineru);
  buttonNo = kGearOrder.after(buttonNo, 2);
}

// ---- Push-button plates

bool ButtonPassManager::press(SceneObject plate, const Array<Picture>& pictures, int b) {
  if (!(plate.picture() == pictures[0])) return false;  // the previous press still shows
  plate.setPicture(pictures[b]);
  play(push1);
  return true;
}

template <int P>
void ButtonPassManager::pressPlate(int button) {
  const ButtonPlate& p = kButtonPlates[P];
  if (!press(this->*p.plate, this->*p.pictures, button)) return;
  schedule<&ButtonPassManager::plateRest<P>>(kPressShown);
  buttonNo = p.order.after(buttonNo, button);
}

template <int P>
void ButtonPassManager::plateRest() {
  const ButtonPlate& p = kButtonPlates[P];
  (this->*p.plate).setPicture((this->*p.pictures)[0]);
}

void ButtonPassManager::Button1_1() {
  pressPlate<0>(1);
}
void ButtonPassManager::ButtonPass1_2() {
  pressPlate<0>(2);
}
void ButtonPassManager::ButtonPass1_3() {
  pressPlate<0>(3);
}
void ButtonPassManager::ButtonPass2_1() {
  pressPlate<1>(1);
}
void ButtonPassManager::ButtonPass2_2() {
  pressPlate<1>(2);
}
void ButtonPassManager::ButtonPass3_1() {
  pressPlate<2>(1);
}
void ButtonPassManager::ButtonPass3_2() {
  pressPlate<2>(2);
}
void ButtonPassManager::ButtonPass3_3() {
  pressPlate<2>(3);
}
void ButtonPassManager::ButtonPass3_4() {
  pressPlate<2>(4);
}

}  // namespace tobira::game
