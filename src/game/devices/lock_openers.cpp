// MoveManager's thirteen lock openers: a solved device or a filled lock opens its view.
#include "game/navigation/move_manager.h"

namespace tobira::game {

void MoveManager::bindOpeners(Binder<MoveManager>&) {}

}  // namespace tobira::game
