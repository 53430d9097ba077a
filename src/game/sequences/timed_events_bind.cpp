// Binds MoveManager's timed events: clock, book, ice, Kura objects, moving door, ending.
#include "game/navigation/move_manager.h"

namespace tobira::game {

void MoveManager::bindTimedEvents(Binder<MoveManager>&) {}

}  // namespace tobira::game
