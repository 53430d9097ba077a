// MoveManager's one descriptor, gathered from the subsystems that define its members.
#include "game/navigation/move_manager.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(MoveManager)

void MoveManager::bind(Binder<MoveManager>& b) {
  bindNavigation(b);
  bindFades(b);
  bindOpeners(b);
  bindTimedEvents(b);
}

MoveManager::MoveManager() {}
void MoveManager::bindNavigation(Binder<MoveManager>&) {}

}  // namespace tobira::game
