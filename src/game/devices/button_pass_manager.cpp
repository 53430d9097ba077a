// ButtonPassManager's shared fields, its start step and its one descriptor.
#include "game/devices/button_pass_manager.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(ButtonPassManager)

ButtonPassManager::ButtonPassManager() {}

void ButtonPassManager::bind(Binder<ButtonPassManager>& b) {
  TOBIRA_FIELD(b, ButtonPassManager, buttonNo);
  TOBIRA_FIELD(b, ButtonPassManager, push1);
  TOBIRA_FIELD(b, ButtonPassManager, push2);
  TOBIRA_FIELD(b, ButtonPassManager, hineru);
  TOBIRA_PRIVATE_FIELD(b, ButtonPassManager, conect);
  TOBIRA_FIELD(b, ButtonPassManager, Iroiro2_Go, 2);
  TOBIRA_FIELD(b, ButtonPassManager, Iroiro2_1_Sp, 6);
  TOBIRA_FIELD(b, ButtonPassManager, Iroiro2_2_Sp, 6);
  TOBIRA_HANDLER(b, ButtonPassManager, Iroiro2_Miss);
  TOBIRA_STEP(b, ButtonPassManager, Iroiro2_Miss);
}

void ButtonPassManager::start() {
  audioSource = SoundPlayer(object());
  conect = host().find("MoveManager");
}

void ButtonPassManager::Iroiro2_Miss() {
  Iroiro2_Go[0].setPicture(Iroiro2_1_Sp[0]);
  Iroiro2_Go[1].setPicture(Iroiro2_2_Sp[0]);
}

}  // namespace tobira::game
