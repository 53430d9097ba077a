// The light switch: Kura_1 darkens the four veiled views and turns to "MAE", Kura_2 lights them.
#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

constexpr double kDisplayDelay = 0.18;

}  // namespace

void MoveManager::Kura_1() {
  kura_In = 1;
  wallNo = "MAE";
  schedule<&MoveManager::Display>(kDisplayDelay);
  audioSource.playOneShot(push1);
}

void MoveManager::Kura_2() {
  kura_In = 0;
  audioSource.playOneShot(push1);
}

void MoveManager::bindKura(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_HANDLER(b, M, Kura_1);
  TOBIRA_HANDLER(b, M, Kura_2);
}

}  // namespace tobira::game
