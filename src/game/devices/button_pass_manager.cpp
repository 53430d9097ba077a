// ButtonPassManager's shared fields, its start step and its one descriptor.
#include "game/devices/button_pass_manager.h"

#include "game/navigation/progress.h"

namespace tobira::game {

// Registers the component and binds the shared fields, then each device group's through its own
// helper. start looks up MoveManager once and keeps it in conect; stopped reads the chosen
// Progress flag through it on every call, so later changes to the flag are seen.
TOBIRA_REGISTER_COMPONENT(ButtonPassManager)

ButtonPassManager::ButtonPassManager() {}

void ButtonPassManager::bind(Binder<ButtonPassManager>& b) {
  TOBIRA_FIELD(b, ButtonPassManager, buttonNo);
  TOBIRA_FIELD(b, ButtonPassManager, push1);
  TOBIRA_FIELD(b, ButtonPassManager, push2);
  TOBIRA_FIELD(b, ButtonPassManager, hineru);
  TOBIRA_PRIVATE_FIELD(b, ButtonPassManager, conect);
  bindDials(b);
  bindSequences(b);
  bindStepPads(b);
  bindTiles(b);
  bindLights(b);
}

void ButtonPassManager::start() {
  audioSource = SoundPlayer(object());
  conect = host().find("MoveManager");
}

bool ButtonPassManager::stopped(int Progress::*flag) const {
  const Progress* mm = progressOn(conect);
  return mm && mm->*flag != 0;
}

}  // namespace tobira::game
