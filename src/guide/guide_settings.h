// The settings panel: sound effects on or off, the tappable spots shown briefly, and a reset of
// the game behind a confirmation. Settings live in the host's settings store, which a new game
// does not wipe.
#pragma once
#include <string>

#include "host/component.h"
#include "host/game_host.h"

namespace tobira::guide {

// Whether one-shot sounds are heard, as the settings store says; on every scene, from its load.
bool effectsOn(GameHost& host);

class GuideSettings : public Component {
  TOBIRA_COMPONENT(GuideSettings)

 public:
  static constexpr int kBarsPerSpot = 4;

  std::string soundOnLine = "Sound effects: on";
  std::string soundOffLine = "Sound effects: off";
  float spotsFor = 2;  // seconds the tappable spots stay outlined
  float barWidth = 4;
  SceneObject Panel_Go, Sound_Go, Confirm_Go;
  SceneObject Version_Go;  // shows the game's version, so a player can tell which build they have
  // Four bars per outline (top, bottom, left, right), children of an object at the canvas centre.
  Array<SceneObject> spotBars{kBarsPerSpot};

  void create() override;
  void start() override;
  void update() override;

  void Open();
  void Close();
  void ToggleSound();
  void ShowSpots();
  void AskReset();
  void ResetNo();
  void ResetYes();

 private:
  int soundEffects = 1;
  int spotsShown = 0;  // outlines on screen
  std::string spotsView;
  Micros spotsUntil_ = 0;
  SceneObject move_;

  void SPOTS_END();
  void RESET_1();
  void hideSpots();
  void placeSpot(int spot, Rect r);
};

// Applies the sound-effects setting when a scene loads (the title has no settings panel).
class EffectsSwitch : public Component {
  TOBIRA_COMPONENT(EffectsSwitch)

 public:
  void create() override;
};

}  // namespace tobira::guide
