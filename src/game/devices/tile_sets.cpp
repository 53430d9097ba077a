// The three tile sets: each tile turns through its own faces; a check after every tap.
#include "game/devices/button_pass_manager.h"
#include "game/navigation/progress.h"

namespace tobira::game {
namespace {

using B = ButtonPassManager;
constexpr int kSet1Faces = 4;
constexpr int kSet2Faces = 6;
constexpr int kSet3Faces = 6;

}  // namespace

void ButtonPassManager::bindTiles(Binder<ButtonPassManager>& b) {
  TOBIRA_FIELD(b, B, Iroiro1_Go, 4);
  TOBIRA_FIELD(b, B, Iroiro2_Go, 2);
  TOBIRA_FIELD(b, B, Iroiro3_Go, 4);
  TOBIRA_FIELD(b, B, Iroiro1_1_Sp, kSet1Faces);
  TOBIRA_FIELD(b, B, Iroiro1_2_Sp, kSet1Faces);
  TOBIRA_FIELD(b, B, Iroiro1_3_Sp, kSet1Faces);
  TOBIRA_FIELD(b, B, Iroiro1_4_Sp, kSet1Faces);
  TOBIRA_FIELD(b, B, Iroiro2_1_Sp, kSet2Faces);
  TOBIRA_FIELD(b, B, Iroiro2_2_Sp, kSet2Faces);
  TOBIRA_FIELD(b, B, Iroiro3_1_Sp, kSet3Faces);
  TOBIRA_FIELD(b, B, Iroiro3_2_Sp, kSet3Faces);
  TOBIRA_FIELD(b, B, Iroiro3_3_Sp, kSet3Faces);
  TOBIRA_FIELD(b, B, Iroiro3_4_Sp, kSet3Faces);
  TOBIRA_HANDLER(b, B, APush_Iroiro1_1);
  TOBIRA_HANDLER(b, B, APush_Iroiro1_2);
  TOBIRA_HANDLER(b, B, APush_Iroiro1_3);
  TOBIRA_HANDLER(b, B, APush_Iroiro1_4);
  TOBIRA_HANDLER(b, B, APush_Iroiro2_1);
  TOBIRA_HANDLER(b, B, APush_Iroiro2_2);
  TOBIRA_HANDLER(b, B, Push_Iroiro3_1);
  TOBIRA_HANDLER(b, B, Push_Iroiro3_2);
  TOBIRA_HANDLER(b, B, Push_Iroiro3_3);
  TOBIRA_HANDLER(b, B, Push_Iroiro3_4);
  TOBIRA_HANDLER(b, B, Iroiro2_Miss);
  TOBIRA_STEP(b, B, Iroiro2_Miss);
  TOBIRA_STEP(b, B, Iroiro1_CHECK);
  TOBIRA_STEP(b, B, Iroiro2_CHECK);
  TOBIRA_STEP(b, B, Iroiro3_CHECK);
}

// The first matching face decides; a tile showing none of its faces stays as it is.
void ButtonPassManager::turnTile(SceneObject tile, const Array<Picture>& faces, int count) {
  const Picture shown = tile.picture();
  for (int i = 0; i < count; ++i) {
    if (shown == faces[i]) {
      tile.setPicture(faces[(i + 1) % count]);
      return;
    }
  }
}

// ---- Set 1

void ButtonPassManager::APush_Iroiro1_1() {
  if (stopped(&Progress::t11open)) return;
  turnTile(Iroiro1_Go[0], Iroiro1_1_Sp, kSet1Faces);
  Iroiro1_CHECK();
  play(push2);
}
void ButtonPassManager::APush_Iroiro1_2() {
  if (stopped(&Progress::t11open)) return;
  turnTile(Iroiro1_Go[1], Iroiro1_2_Sp, kSet1Faces);
  Iroiro1_CHECK();
  play(push2);
}
void ButtonPassManager::APush_Iroiro1_3() {
  if (stopped(&Progress::t11open)) return;
  turnTile(Iroiro1_Go[2], Iroiro1_3_Sp, kSet1Faces);
  Iroiro1_CHECK();
  play(push2);
}
void ButtonPassManager::APush_Iroiro1_4() {
  if (stopped(&Progress::t11open)) return;
  turnTile(Iroiro1_Go[3], Iroiro1_4_Sp, kSet1Faces);
  Iroiro1_CHECK();
  play(push2);
}

void ButtonPassManager::Iroiro1_CHECK() {
  if (Iroiro1_Go[0].picture() == Iroiro1_1_Sp[1] && Iroiro1_Go[1].picture() == Iroiro1_2_Sp[0] &&
      Iroiro1_Go[2].picture() == Iroiro1_3_Sp[2] && Iroiro1_Go[3].picture() == Iroiro1_4_Sp[3])
    buttonNo = 1;
}

// ---- Set 2: put back on its first faces whenever the player backs out of its close-up.

void ButtonPassManager::APush_Iroiro2_1() {
  if (stopped(&Progress::t12open)) return;
  turnTile(Iroiro2_Go[0], Iroiro2_1_Sp, kSet2Faces);
  Iroiro2_CHECK();
  play(push1);
}
void ButtonPassManager::APush_Iroiro2_2() {
  if (stopped(&Progress::t12open)) return;
  turnTile(Iroiro2_Go[1], Iroiro2_2_Sp, kSet2Faces);
  Iroiro2_CHECK();
  play(push1);
}

void ButtonPassManager::Iroiro2_CHECK() {
  if (Iroiro2_Go[0].picture() == Iroiro2_1_Sp[5] && Iroiro2_Go[1].picture() == Iroiro2_2_Sp[3]) buttonNo = 1;
}

// No flag, no sound and no signal: only the faces go back.
void ButtonPassManager::Iroiro2_Miss() {
  Iroiro2_Go[0].setPicture(Iroiro2_1_Sp[0]);
  Iroiro2_Go[1].setPicture(Iroiro2_2_Sp[0]);
}

// ---- Set 3

void ButtonPassManager::Push_Iroiro3_1() {
  if (stopped(&Progress::t1open)) return;
  turnTile(Iroiro3_Go[0], Iroiro3_1_Sp, kSet3Faces);
  Iroiro3_CHECK();
  play(push2);
}
void ButtonPassManager::Push_Iroiro3_2() {
  if (stopped(&Progress::t1open)) return;
  turnTile(Iroiro3_Go[1], Iroiro3_2_Sp, kSet3Faces);
  Iroiro3_CHECK();
  play(push2);
}
void ButtonPassManager::Push_Iroiro3_3() {
  if (stopped(&Progress::t1open)) return;
  turnTile(Iroiro3_Go[2], Iroiro3_3_Sp, kSet3Faces);
  Iroiro3_CHECK();
  play(push2);
}
void ButtonPassManager::Push_Iroiro3_4() {
  if (stopped(&Progress::t1open)) return;
  turnTile(Iroiro3_Go[3], Iroiro3_4_Sp, kSet3Faces);
  Iroiro3_CHECK();
  play(push2);
}

void ButtonPassManager::Iroiro3_CHECK() {
  if (Iroiro3_Go[0].picture() == Iroiro3_1_Sp[3] && Iroiro3_Go[1].picture() == Iroiro3_2_Sp[5] &&
      Iroiro3_Go[2].picture() == Iroiro3_3_Sp[5] && Iroiro3_Go[3].picture() == Iroiro3_4_Sp[5])
    buttonNo = 1;
}

}  // namespace tobira::game
