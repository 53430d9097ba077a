// The ice: water poured from the flask freezes into the ice coin, with input blocked for 3 s.
#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {
namespace {

constexpr double kFreezeDelay = 2.0;
constexpr double kUnblockDelay = 1.0;
constexpr int kFlaskSlot = 10;

}  // namespace

void MoveManager::AKoriSeisei() {
  if (itemState(conect2, &ItemManager::haveItem20) != 1 ||
      itemState(conect2, &ItemManager::item_Flame_Set) != kFlaskSlot)
    return;
  NoBack_In = 1;
  Mizu_Go.show();
  schedule<&MoveManager::KORI_1>(kFreezeDelay);
  audioSource.playOneShot(Mizu_Oto);
}

void MoveManager::KORI_1() {
  kori_In = 1;
  schedule<&MoveManager::KORI_2>(kUnblockDelay);
}

void MoveManager::KORI_2() {
  NoBack_In = 0;
}

void MoveManager::bindIce(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, Mizu_Go);
  TOBIRA_FIELD(b, M, Mizu_Oto);
  TOBIRA_HANDLER(b, M, AKoriSeisei);
  TOBIRA_STEP(b, M, KORI_1);
  TOBIRA_STEP(b, M, KORI_2);
}

}  // namespace tobira::game
