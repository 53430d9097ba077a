// ButtonPassManager: the puzzle devices and the solved signal the lock openers read.
#pragma once

#include "host/component.h"
#include "host/host.h"

namespace tobira::game {

class ButtonPassManager : public Component {
  TOBIRA_COMPONENT(ButtonPassManager)

 public:
  ButtonPassManager();

  // ---- Shared
  // The solved signal: 0 nothing, 1 an arrangement solved or a sequence's first tap, 2 ... 7 steps
  // of a tap sequence. Never saved.
  int buttonNo = 0;
  Sound push1, push2, hineru;

  void start() override;

  // ---- Tile sets
  static constexpr int kTiles = 4;
  static constexpr int kTileFaces = 6;
  Array<SceneObject> Iroiro2_Go{kTiles};
  Array<Picture> Iroiro2_1_Sp{kTileFaces}, Iroiro2_2_Sp{kTileFaces};

  // Puts set 2 back on its first faces; the back button calls it when leaving its close-up.
  void Iroiro2_Miss();

 private:
  SceneObject conect;       // "MoveManager"
  SoundPlayer audioSource;  // the own object's player
};

}  // namespace tobira::game
