// The cuckoo door: five pictures, 0.2 s apart; it stays open on the last one.
#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

// Runs the door as a chain of delayed steps: the tap handler plays a sound and schedules MOVE_1,
// and MOVE_1 to MOVE_4 each set one picture and schedule the next step. The last picture arrives
// about 0.18 + 4 x 0.2 = 0.98 s after the tap.
constexpr double kFirstDelay = 0.18;
constexpr double kFrameDelay = 0.2;

}  // namespace

void MoveManager::AButton_Move() {
  audioSource.playOneShot(open);
  schedule<&MoveManager::MOVE_1>(kFirstDelay);
}

void MoveManager::MOVE_1() {
  // The refresh waits for this step, so it comes with the first door picture and not on the tap.
  Display();
  DoorMove_Go.setPicture(DoorMove_Sp[1]);
  schedule<&MoveManager::MOVE_2>(kFrameDelay);
  audioSource.playOneShot(Gi_Oto);
}

void MoveManager::MOVE_2() {
  DoorMove_Go.setPicture(DoorMove_Sp[2]);
  schedule<&MoveManager::MOVE_3>(kFrameDelay);
}

void MoveManager::MOVE_3() {
  DoorMove_Go.setPicture(DoorMove_Sp[3]);
  schedule<&MoveManager::MOVE_4>(kFrameDelay);
}

void MoveManager::MOVE_4() {
  DoorMove_Go.setPicture(DoorMove_Sp[4]);
  schedule<&MoveManager::MOVE_5>(kFrameDelay);
}

void MoveManager::MOVE_5() {
  // Schedules nothing, which ends the chain; DoorMove_Sp must reach index 5.
  DoorMove_Go.setPicture(DoorMove_Sp[5]);
}

void MoveManager::bindMovingDoor(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, DoorMove_Go);
  TOBIRA_FIELD(b, M, DoorMove_Sp, kDoorMovePictures);
  TOBIRA_HANDLER(b, M, AButton_Move);
  TOBIRA_STEP(b, M, MOVE_1);
  TOBIRA_STEP(b, M, MOVE_2);
  TOBIRA_STEP(b, M, MOVE_3);
  TOBIRA_STEP(b, M, MOVE_4);
  TOBIRA_STEP(b, M, MOVE_5);
}

}  // namespace tobira::game
