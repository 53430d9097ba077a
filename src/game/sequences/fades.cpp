// The two fades between views, with the input blocker raised while they run.
#include "game/navigation/move_manager.h"

namespace tobira::game {

void MoveManager::bindFades(Binder<MoveManager>&) {}

}  // namespace tobira::game
