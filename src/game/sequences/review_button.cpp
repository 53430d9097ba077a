// The last screen's review button: the game's store page in the system browser.
#include "game/navigation/move_manager.h"

namespace tobira::game {

// The browser opens only http and https addresses, so a bad scene value opens nothing.
void MoveManager::AAPush_Review() {
  host().browser().open(storePageAddress);
}

void MoveManager::bindReview(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, storePageAddress);
  TOBIRA_HANDLER(b, M, AAPush_Review);
}

}  // namespace tobira::game
