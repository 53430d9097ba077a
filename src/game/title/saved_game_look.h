// SavedGameLook: a button that only works with a saved game (the title's Continue) is drawn dimmed
// while there is none and live as soon as one exists. It only changes how the button looks; what
// a tap does stays with the button's own handlers.
#pragma once
#include <string>

#include "host/component.h"
#include "host/game_host.h"
#include "host/store.h"

namespace tobira::game {

class SavedGameLook : public Component {
  TOBIRA_COMPONENT(SavedGameLook)

 public:
  SceneObject Button_Go;
  std::string savedKey = "KEY_DATE2";  // the store key that is exactly 1 with a saved game
  float dimmed = 0.4f;                 // the opacity of picture and label without one

  void create() override;
  void start() override;
  void update() override;

 private:
  PreferenceStore::Key key_{};
  Color picture_{}, label_{};
  int live = -1;  // as last drawn: 1 live, 0 dimmed, -1 not yet

  void apply(bool saved);
};

}  // namespace tobira::game
