// The title's flows: a new game wipes the store, continue keeps it; both load the game 5 s later.
#include "game/title/title_manager.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(TitleManager)

void TitleManager::bind(Binder<TitleManager>& b) {
  using T = TitleManager;
  TOBIRA_FIELD(b, T, GAME);
  TOBIRA_FIELD(b, T, push2);
  TOBIRA_FIELD(b, T, song1);
  TOBIRA_FIELD(b, T, Date2);
  TOBIRA_FIELD(b, T, Fadewall);
  TOBIRA_FIELD(b, T, NewGameCheck);
  TOBIRA_FIELD(b, T, Fadeinwall);
  TOBIRA_FIELD(b, T, privacyAddress);
  TOBIRA_HANDLER(b, T, PushNewGame);
  TOBIRA_HANDLER(b, T, NewGameCheck_Yes);
  TOBIRA_HANDLER(b, T, NewGameCheck_No);
  TOBIRA_HANDLER(b, T, PushLoadGame);
  TOBIRA_HANDLER(b, T, AAPush_Puraibasi);
  TOBIRA_HANDLER(b, T, Song1);
  TOBIRA_STEP(b, T, GAMESCENE);
  TOBIRA_STEP(b, T, FadeinDelete);
}

void TitleManager::start() {
  // Only an exact 1 counts as a saved game; other values leave Date2 as the scene set it.
  if (host().store().getInt(kSavedGameKey, 0) == 1) Date2 = 1;
  audioSource = SoundPlayer(object());
  schedule<&TitleManager::FadeinDelete>(kFadeinWallDelay);
}

void TitleManager::FadeinDelete() {
  Fadeinwall.hide();
}

void TitleManager::PushNewGame() {
  if (Date2 != 0) {
    NewGameCheck.show();
    audioSource.playOneShot(push2);
    return;
  }
  startNewGame();
}

void TitleManager::startNewGame() {
  host().store().deleteAll();
  audioSource.playOneShot(GAME);
  schedule<&TitleManager::GAMESCENE>(kSceneDelay);
  Fadewall.show();
  Date2 = 1;
  host().store().setInt(kSavedGameKey, 1);
}

void TitleManager::NewGameCheck_Yes() {
  startNewGame();
  NewGameCheck.hide();
}

void TitleManager::NewGameCheck_No() {
  NewGameCheck.hide();
  audioSource.playOneShot(push2);
}

void TitleManager::PushLoadGame() {
  if (Date2 != 1) return;
  audioSource.playOneShot(GAME);
  schedule<&TitleManager::GAMESCENE>(kSceneDelay);
  Fadewall.show();
  NewGameCheck.hide();
}

void TitleManager::GAMESCENE() {
  host().requestScene(kGameScene);
}

// The browser refuses anything but http and https, so a bad address in the scene opens nothing.
void TitleManager::AAPush_Puraibasi() {
  host().browser().open(privacyAddress);
}

void TitleManager::Song1() {
  audioSource.playOneShot(song1);
}

}  // namespace tobira::game
