// The exit door and the ending: unlock with the front-door key, open, and the screens that follow.
#include "game/first_scene.h"
#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {
namespace {

constexpr int kFrontDoorKeySlot = 2;
constexpr double kClearDelay = 4.5;
constexpr double kScreenDelay = 4.0;  // clear title to congratulation, and on to the last screen
constexpr Vec3 kClearTitleOnScreen{500, 0, 0};

}  // namespace

// The unlocking tap never opens: opening takes a further tap, whatever is selected then.
void MoveManager::AApushButton_Door() {
  if (itemState(conect2, &ItemManager::haveItem22) == 1 &&
      itemState(conect2, &ItemManager::item_Flame_Set) == kFrontDoorKeySlot && door == 0) {
    door = 1;
    audioSource.playOneShot(lastunlock);
  } else if (door == 1) {
    Clear_fadeout.show();
    schedule<&MoveManager::CLEAR_Display>(kClearDelay);
  }
}

void MoveManager::CLEAR_Display() {
  Title_Clear.setLocalPosition(kClearTitleOnScreen);
  Clear_fadein.show();
  schedule<&MoveManager::congratulation>(kScreenDelay);
}

void MoveManager::congratulation() {
  Congratulation.show();
  schedule<&MoveManager::OPENURL>(kScreenDelay);
}

void MoveManager::OPENURL() {
  OPENURL_Gamen.show();
}

// Nothing to save here: the frame has already written the progress.
void MoveManager::AAPush_Another() {
  host().requestScene(kFirstScene);
}

void MoveManager::bindEnding(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, lastunlock);
  TOBIRA_FIELD(b, M, Clear_fadeout);
  TOBIRA_FIELD(b, M, Title_Clear);
  TOBIRA_FIELD(b, M, Clear_fadein);
  TOBIRA_FIELD(b, M, Congratulation);
  TOBIRA_FIELD(b, M, OPENURL_Gamen);
  TOBIRA_HANDLER(b, M, AApushButton_Door);
  TOBIRA_HANDLER(b, M, CLEAR_Display);
  TOBIRA_STEP(b, M, CLEAR_Display);
  TOBIRA_HANDLER(b, M, congratulation);
  TOBIRA_STEP(b, M, congratulation);
  TOBIRA_HANDLER(b, M, OPENURL);
  TOBIRA_STEP(b, M, OPENURL);
  TOBIRA_HANDLER(b, M, AAPush_Another);
}

}  // namespace tobira::game
