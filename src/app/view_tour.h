// The game's views as states a content check walks through.
#pragma once
#include "host/phone_fit.h"

namespace tobira {

// In a scene with the game's MoveManager: each view of the catalogue shown in turn, as the game
// shows it; any other scene is left as loaded.
void tourGameViews(Host& host, const std::function<void(const std::string& state)>& check);

}  // namespace tobira
