// MoveManager's one descriptor, gathered from the files that define its members.
#include "game/navigation/move_manager.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(MoveManager)

void MoveManager::bind(Binder<MoveManager>& b) {
  bindProgress(b);
  bindViews(b);
  bindNavigation(b);
  bindBackButton(b);
  bindCoinSteps(b);
  bindFrame(b);
  bindFades(b);
  bindOpeners(b);
  bindClock(b);
  bindBook(b);
  bindIce(b);
  bindKura(b);
  bindMovingDoor(b);
  bindEnding(b);
  bindReview(b);
}

MoveManager::MoveManager() {}

Progress* progressOn(SceneObject o) {
  return o.component<MoveManager>();
}

}  // namespace tobira::game
