// Covering walls that fade by opacity every frame, and a button that lets taps through.
#pragma once
#include "host/component.h"
#include "host/game_host.h"

namespace tobira::game {

// Opacity falls from 1 over fadetime seconds, and keeps falling: drawing clamps it.
class fadein : public Component {
  TOBIRA_COMPONENT(fadein)

 public:
  float fadetime = 0;  // from the scene; must be greater than 0

  void create() override;
  void start() override;
  void update() override;

 private:
  SceneObject image;  // the own object, whose image is faded
  float time = 0;
};

// Opacity rises from 0 over fadetime seconds, and keeps rising: drawing clamps it.
class fadeout : public Component {
  TOBIRA_COMPONENT(fadeout)

 public:
  float fadetime = 0;

  void create() override;
  void start() override;
  void update() override;

 private:
  SceneObject image;
  float time = 0;
};

// A button whose hit test never hits, so a tap goes to whatever lies beneath.
class IgnoreTouch : public Component {
  TOBIRA_COMPONENT(IgnoreTouch)

 public:
  void create() override;
};

}  // namespace tobira::game
