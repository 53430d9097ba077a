// Where a player stands in the game, as the game keeps it: the view shown, the item selected and
// whether a game was saved. A recorded session closes on these, a script's `expect view` reads the
// view, and the web page asks whether to keep a save; none of them names the components.
#pragma once

namespace tobira::game {

// "Component.field" references, as scene scripts write them.
inline constexpr const char* kViewField = "MoveManager.wallNo";                  // text: the view's name
inline constexpr const char* kSelectedItemField = "ItemManager.item_Flame_Set";  // int: 0 is none

// The store key that is 1 once a game was started, so the title offers to go on with it.
inline constexpr const char* kSavedGameKey = "KEY_DATE2";

}  // namespace tobira::game
