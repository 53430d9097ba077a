// The four light panels: a tap toggles one light, then the pattern is compared with the target.
#include <array>

#include "game/devices/button_pass_manager.h"
#include "game/devices/lock_answers.h"
#include "game/navigation/progress.h"

namespace tobira::game {

// Runs four light puzzles from one table. A tap handler passes a zero-based light index to its
// panel's Change method, which gives the matching row of kLightPanels to toggleLight(). The on or
// off state lives in an integer array beside the scene objects, and the comparison reads those
// integers, not what is visible. Both arrays therefore have to change together. A match writes 1
// to the shared buttonNo, which the lock openers of MoveManager read and reset.
struct ButtonPassManager::LightPanel {
  Array<int> ButtonPassManager::*state;
  Array<SceneObject> ButtonPassManager::*lights;
  int count;
  std::array<int, 7> target;  // light 1 first
  Sound ButtonPassManager::*sound;
};

using B = ButtonPassManager;

const B::LightPanel B::kLightPanels[4] = {
    {&B::Tentou1_In, &B::Tentou1_Go, 7, litLights<7>(1), &B::push1},
    {&B::Tentou2_In, &B::Tentou2_Go, 6, {0, 1, 1, 1, 1, 1}, &B::push2},
    {&B::Tentou3_In, &B::Tentou3_Go, 6, {0, 1, 1, 1, 1, 1}, &B::push2},
    {&B::Tentou4_In, &B::Tentou4_Go, 6, {0, 1, 1, 1, 1, 1}, &B::push2},
};

void ButtonPassManager::bindLights(Binder<ButtonPassManager>& b) {
  TOBIRA_FIELD(b, B, Tentou1_In, kLightPanels[0].count);
  TOBIRA_FIELD(b, B, Tentou2_In, kLightPanels[1].count);
  TOBIRA_FIELD(b, B, Tentou3_In, kLightPanels[2].count);
  TOBIRA_FIELD(b, B, Tentou4_In, kLightPanels[3].count);
  TOBIRA_FIELD(b, B, Tentou1_Go, kLightPanels[0].count);
  TOBIRA_FIELD(b, B, Tentou2_Go, kLightPanels[1].count);
  TOBIRA_FIELD(b, B, Tentou3_Go, kLightPanels[2].count);
  TOBIRA_FIELD(b, B, Tentou4_Go, kLightPanels[3].count);
  b.numberedHandlers<&B::Tentou1_Change, 7>("APush_Tentou1_");
  b.numberedHandlers<&B::Tentou2_Change, 6>("Push_Tentou2_");
  b.numberedHandlers<&B::Tentou3_Change, 6>("Push_Tentou3_");
  b.numberedHandlers<&B::Tentou4_Change, 6>("Push_Tentou4_");
}

// All four panels stop once lock 1 is open. A start value other than 0 or 1 toggles as "on" but
// matches no target, so such a light must be toggled before the panel can be solved.
void ButtonPassManager::toggleLight(const LightPanel& panel, int light) {
  // Leaves before anything changes, so a stopped panel keeps its pattern and stays silent.
  if (stopped(&Progress::t1open)) return;
  Array<int>& state = this->*panel.state;
  Array<SceneObject>& lights = this->*panel.lights;
  // The stored integer decides, not the object's visibility. If the two disagree at the start, the
  // first tap follows the integer: a visible light with state 0 is shown again and becomes 1.
  if (state[light] != 0) {
    lights[light].hide();
    // Writes exactly 0 or 1, so one tap is enough to bring an odd start value into the range the
    // targets use.
    state[light] = 0;
  } else {
    lights[light].show();
    state[light] = 1;
  }
  // Compared after the toggle, so the tap that completes the pattern raises the signal itself.
  bool solved = true;
  // Stops at the first light that differs. The order of the taps plays no part, only the resulting
  // pattern.
  for (int i = 0; i < panel.count && solved; ++i)
    solved = state[i] == panel.target[static_cast<std::size_t>(i)];
  // A pattern that does not match leaves buttonNo untouched rather than clearing it.
  if (solved) buttonNo = 1;
  // The sound comes from the row: push1 for panel 1, push2 for the others.
  play(this->*panel.sound);
}

void ButtonPassManager::Tentou1_Change(int tentou1No) {
  toggleLight(kLightPanels[0], tentou1No);
}
void ButtonPassManager::Tentou2_Change(int tentou2No) {
  toggleLight(kLightPanels[1], tentou2No);
}
void ButtonPassManager::Tentou3_Change(int tentou3No) {
  toggleLight(kLightPanels[2], tentou3No);
}
void ButtonPassManager::Tentou4_Change(int tentou4No) {
  toggleLight(kLightPanels[3], tentou4No);
}

}  // namespace tobira::game
