// What a search of the game's states must know of the shipped game beyond its scenes, in the form
// a content folder's own `explore.json` takes. `tobira explore` asks here when the content brings
// none.
#pragma once
#include <nlohmann/json.hpp>

namespace tobira::game {

nlohmann::json exploreRules();

}  // namespace tobira::game
