// The five dial sets: each tap turns one dial to the next face and checks the whole set.
#include <array>

#include "game/devices/button_pass_manager.h"
#include "game/devices/lock_answers.h"
#include "game/navigation/progress.h"

namespace tobira::game {

// Runs five dial puzzles through one routine driven by a table. A tap handler passes a zero-based
// dial index to its set's Change method, which hands the matching row of kDialSets to turnDial().
// That moves the dial on and compares the set with its target faces. A solved set writes 1 to
// buttonNo, the signal that the lock openers of MoveManager read and clear. No variable holds a
// dial's position: it is found again on each tap from the picture the dial shows.
struct ButtonPassManager::DialSet {
  Array<SceneObject> ButtonPassManager::*dials;
  Array<Picture> ButtonPassManager::*faces;
  int dialCount;
  int faceCount;  // faces in turning order, from entry 0
  int Progress::*stop;
  std::array<int, 5> target;  // face of each dial, dial 0 first
};

using B = ButtonPassManager;

const B::DialSet B::kDialSets[5] = {
    {&B::Change1_Go, &B::Change1_Sp, 5, 8, lockRow(2).flag, lockAnswer<5>(2)},
    {&B::Change2_Go, &B::Change2_Sp, 4, 3, lockRow(7).flag, lockAnswer<5>(7)},
    {&B::Change3_Go, &B::Change3_Sp, 5, 3, lockRow(8).flag, lockAnswer<5>(8)},
    {&B::Change4_Go, &B::Change4_Sp, 3, 8, lockRow(10).flag, lockAnswer<5>(10)},
    // No lock reads this set.
    {&B::Change5_Go, &B::Change5_Sp, 4, 6, &Progress::t1open, {5, 5, 5, 5}},
};

void ButtonPassManager::bindDials(Binder<ButtonPassManager>& b) {
  // Least lengths: every dial of a set, and every face it turns through.
  TOBIRA_FIELD(b, B, Change1_Go, kDialSets[0].dialCount);
  TOBIRA_FIELD(b, B, Change2_Go, kDialSets[1].dialCount);
  TOBIRA_FIELD(b, B, Change3_Go, kDialSets[2].dialCount);
  TOBIRA_FIELD(b, B, Change4_Go, kDialSets[3].dialCount);
  TOBIRA_FIELD(b, B, Change5_Go, kDialSets[4].dialCount);
  TOBIRA_FIELD(b, B, Change1_Sp, kDialSets[0].faceCount);
  TOBIRA_FIELD(b, B, Change2_Sp, kDialSets[1].faceCount);
  TOBIRA_FIELD(b, B, Change3_Sp, kDialSets[2].faceCount);
  TOBIRA_FIELD(b, B, Change4_Sp, kDialSets[3].faceCount);
  TOBIRA_FIELD(b, B, Change5_Sp, kDialSets[4].faceCount);
  b.numberedHandlers<&B::Change1_Change, 5>("APush_Change1_");
  b.numberedHandlers<&B::Change2_Change, 4>("APush_Change2_");
  b.numberedHandlers<&B::Change3_Change, 5>("APush_Change3_");
  b.numberedHandlers<&B::Change4_Change, 3>("APush_Change4_");
  b.numberedHandlers<&B::Change5_Change, 4>("Push_Change5_");
}

// Does not check the range of dial; the handlers pass 0 to dialCount - 1.
void ButtonPassManager::turnDial(const DialSet& set, int dial) {
  // Once the set is stopped, a tap changes no picture, raises no signal and makes no sound.
  if (stopped(set.stop)) return;
  Array<SceneObject>& dials = this->*set.dials;
  const Array<Picture>& faces = this->*set.faces;
  SceneObject d = dials[dial];
  // The first matching face decides; a dial showing none of them stays as it is.
  const Picture shown = d.picture();
  // The faces of a set need to differ. With A, B, A, C the third entry would be taken for the
  // first again, and C would never be reached.
  for (int i = 0; i < set.faceCount; ++i) {
    if (shown == faces[i]) {
      // The remainder wraps the last face to the first: with 8 faces, entry 7 gives (7 + 1) % 8 =
      // 0.
      d.setPicture(faces[(i + 1) % set.faceCount]);
      break;
    }
  }
  // Checked after the turn, so the tapped dial counts with its new face.
  bool solved = true;
  for (int k = 0; k < set.dialCount && solved; ++k)
    solved = dials[k].picture() == faces[set.target[static_cast<std::size_t>(k)]];
  // An unsolved set leaves buttonNo as it was. The value 1 does not tell which device was solved,
  // since light panels and tile sets write it too.
  if (solved) buttonNo = 1;
  // Also heard when the dial matched none of the faces and did not turn.
  play(push2);
}

void ButtonPassManager::Change1_Change(int chenge1No) {
  turnDial(kDialSets[0], chenge1No);
}
void ButtonPassManager::Change2_Change(int chenge2No) {
  turnDial(kDialSets[1], chenge2No);
}
void ButtonPassManager::Change3_Change(int chenge3No) {
  turnDial(kDialSets[2], chenge3No);
}
void ButtonPassManager::Change4_Change(int chenge4No) {
  turnDial(kDialSets[3], chenge4No);
}
// The target is the last of six faces on each dial, so from entry 0 this set takes five taps per
// dial, 20 in all.
void ButtonPassManager::Change5_Change(int chenge5No) {
  turnDial(kDialSets[4], chenge5No);
}

}  // namespace tobira::game
