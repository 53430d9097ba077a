// TitleManager: the title scene's new game (with its confirmation), continue and privacy page.
#pragma once
#include <string>

#include "game/player_state.h"
#include "host/component.h"
#include "host/game_host.h"

namespace tobira::game {

class TitleManager : public Component {
  TOBIRA_COMPONENT(TitleManager)

 public:
  Sound GAME, push2, song1;
  int Date2 = 0;  // 1 when a saved game exists
  SceneObject Fadewall, NewGameCheck, Fadeinwall;
  std::string privacyAddress;

  void start() override;

  void PushNewGame();
  void NewGameCheck_Yes();
  void NewGameCheck_No();
  void PushLoadGame();
  void AAPush_Puraibasi();
  void Song1();

  static constexpr const char* kSavedGameKey = game::kSavedGameKey;
  static constexpr const char* kGameScene = "GameScene";
  static constexpr double kSceneDelay = 5.0;
  static constexpr double kFadeinWallDelay = 2.5;

 private:
  SoundPlayer audioSource;

  void startNewGame();
  void GAMESCENE();
  void FadeinDelete();
};

}  // namespace tobira::game
