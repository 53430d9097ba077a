// MoveManager's per-frame step: the scene follows wallNo and the flags, and the flags are saved.
#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

constexpr Vec3 kOnScreen{0, 0, 0};
constexpr Vec3 kParked{2000, 312, 0};
constexpr Vec3 kButtonBand{-500, -170, 0};

bool isGardenView(const std::string& v) {
  return v == "NIWA" || v == "HIDARI" || v == "TOU" || v == "MIGI" || v == "KADAN";
}

}  // namespace

// Every object is set every frame, so whatever a handler or step changed shows on the next one.
void MoveManager::update() {
  Pyuki_Go.setLocalPosition(isGardenView(wallNo) ? kOnScreen : kParked);
  Pyuki_Go2.setLocalPosition(wallNo == "DOOR2" || wallNo == "USIRO" ? kOnScreen : kParked);
  saveProgress();
  LeftRightBack.setLocalPosition(kButtonBand);
  BGM.setActive(BGM_In == 0);
  BGM2.setActive(BGM_In != 0);
  No_Back.setActive(NoBack_In == 1 || NoBack2_In == 1);
  Kori_Go.setActive(kori_In == 1);
  KoriHiki_Go.setActive(kori_In == 1);
  T9OPEN_Go.setActive(t9open == 1);
  for (int i = 0; i < kKuraCount; ++i) Kura_Go[i].setActive(kura_In == 1);
  Haikei1_Go.setActive(wallNo == "USIRO");
  Haikei2_Go.setActive(wallNo == "DOOR2");
}

void MoveManager::AABgmOnOff() {
  BGM_In = BGM_In == 0 ? 1 : 0;
}

void MoveManager::bindFrame(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, Pyuki_Go);
  TOBIRA_FIELD(b, M, Pyuki_Go2);
  TOBIRA_FIELD(b, M, LeftRightBack);
  TOBIRA_FIELD(b, M, BGM);
  TOBIRA_FIELD(b, M, BGM2);
  TOBIRA_FIELD(b, M, No_Back);
  TOBIRA_FIELD(b, M, Kori_Go);
  TOBIRA_FIELD(b, M, KoriHiki_Go);
  TOBIRA_FIELD(b, M, T9OPEN_Go);
  TOBIRA_FIELD(b, M, Haikei1_Go);
  TOBIRA_FIELD(b, M, Haikei2_Go);
  TOBIRA_FIELD(b, M, Kura_Go, kKuraCount);
  TOBIRA_HANDLER(b, M, AABgmOnOff);
}

}  // namespace tobira::game
