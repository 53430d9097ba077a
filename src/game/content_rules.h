// What the game asks of its content: the scene it starts with, and the rules a content check holds
// every scene to. The command, the web core, the window and the tests ask here.
#pragma once
#include <string>

#include "game/first_scene.h"
#include "host/scene_loader.h"

namespace tobira::game {

// The scenes the game's code loads, the fields holding the addresses it opens, the phone it is
// judged on and its views as states to judge. `firstScene` is the scene the run starts with.
ContentRules contentRules(const std::string& firstScene = kFirstScene);

}  // namespace tobira::game
