// The scene a new run of the game starts with, and the one its ending and reset go back to.
#pragma once

namespace tobira::game {

inline constexpr const char* kFirstScene = "TitleScene";

}  // namespace tobira::game
