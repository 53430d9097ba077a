// The three tile sets: each tile turns through its own faces; a check after every tap.
#include <array>

#include "game/devices/button_pass_manager.h"
#include "game/devices/lock_answers.h"
#include "game/navigation/progress.h"

namespace tobira::game {

// Runs three tile puzzles in which every tile has a picture list of its own. A tap goes through
// tapTile(), which turns the tile, checks the set and plays the click in that order. The check can
// also be run by itself through the CHECK steps. Tile positions are read back from the pictures
// shown, so putting the first pictures back is a complete reset. A solved set writes 1 to the
// shared buttonNo for the lock openers of MoveManager.
struct ButtonPassManager::TileSet {
  Array<SceneObject> ButtonPassManager::*tiles;
  std::array<Array<Picture> ButtonPassManager::*, kTiles> faces;  // each tile's own, in turning order
  int tileCount;
  int faceCount;
  int Progress::*stop;
  std::array<int, kTiles> target;  // face of each tile, tile 0 first
  Sound ButtonPassManager::*click;
};

using B = ButtonPassManager;

const B::TileSet B::kTileSets[3] = {
    {&B::Iroiro1_Go,
     {&B::Iroiro1_1_Sp, &B::Iroiro1_2_Sp, &B::Iroiro1_3_Sp, &B::Iroiro1_4_Sp},
     4,
     4,
     lockRow(11).flag,
     lockAnswer<kTiles>(11),
     &B::push2},
    // Put back on its first faces whenever the player backs out of its close-up (Iroiro2_Miss).
    {&B::Iroiro2_Go,
     {&B::Iroiro2_1_Sp, &B::Iroiro2_2_Sp},
     2,
     6,
     lockRow(12).flag,
     lockAnswer<kTiles>(12),
     &B::push1},
    {&B::Iroiro3_Go,
     {&B::Iroiro3_1_Sp, &B::Iroiro3_2_Sp, &B::Iroiro3_3_Sp, &B::Iroiro3_4_Sp},
     4,
     6,
     &Progress::t1open,
     {3, 5, 5, 5},
     &B::push2},
};

template <int S>
void ButtonPassManager::tapTileIn(int tile) {
  tapTile(kTileSets[S], tile);
}

void ButtonPassManager::bindTiles(Binder<ButtonPassManager>& b) {
  const TileSet &set1 = kTileSets[0], &set2 = kTileSets[1], &set3 = kTileSets[2];
  TOBIRA_FIELD(b, B, Iroiro1_Go, set1.tileCount);
  TOBIRA_FIELD(b, B, Iroiro2_Go, set2.tileCount);
  TOBIRA_FIELD(b, B, Iroiro3_Go, set3.tileCount);
  TOBIRA_FIELD(b, B, Iroiro1_1_Sp, set1.faceCount);
  TOBIRA_FIELD(b, B, Iroiro1_2_Sp, set1.faceCount);
  TOBIRA_FIELD(b, B, Iroiro1_3_Sp, set1.faceCount);
  TOBIRA_FIELD(b, B, Iroiro1_4_Sp, set1.faceCount);
  TOBIRA_FIELD(b, B, Iroiro2_1_Sp, set2.faceCount);
  TOBIRA_FIELD(b, B, Iroiro2_2_Sp, set2.faceCount);
  TOBIRA_FIELD(b, B, Iroiro3_1_Sp, set3.faceCount);
  TOBIRA_FIELD(b, B, Iroiro3_2_Sp, set3.faceCount);
  TOBIRA_FIELD(b, B, Iroiro3_3_Sp, set3.faceCount);
  TOBIRA_FIELD(b, B, Iroiro3_4_Sp, set3.faceCount);
  b.numberedHandlers<&B::tapTileIn<0>, 4>("APush_Iroiro1_");
  b.numberedHandlers<&B::tapTileIn<1>, 2>("APush_Iroiro2_");
  b.numberedHandlers<&B::tapTileIn<2>, 4>("Push_Iroiro3_");
  TOBIRA_HANDLER(b, B, Iroiro2_Miss);
  TOBIRA_STEP(b, B, Iroiro2_Miss);
  TOBIRA_STEP(b, B, Iroiro1_CHECK);
  TOBIRA_STEP(b, B, Iroiro2_CHECK);
  TOBIRA_STEP(b, B, Iroiro3_CHECK);
}

// The first matching face decides; a tile showing none of its faces stays as it is.
void ButtonPassManager::turnTile(SceneObject tile, const Array<Picture>& faces, int count) {
  // Read once before the loop, so the search compares with the face shown at the time of the tap.
  const Picture shown = tile.picture();
  for (int i = 0; i < count; ++i) {
    if (shown == faces[i]) {
      // Wraps at the end: with count 6, entry 5 leads to (5 + 1) % 6 = 0. The return keeps the new
      // face from being matched and turned again.
      tile.setPicture(faces[(i + 1) % count]);
      return;
    }
  }
}

void ButtonPassManager::tapTile(const TileSet& set, int tile) {
  // A stopped set ignores the tap before any turn, check or sound.
  if (stopped(set.stop)) return;
  const auto k = static_cast<std::size_t>(tile);
  turnTile((this->*set.tiles)[tile], this->*set.faces[k], set.faceCount);
  // Has to follow the turn; before it, the check would judge the face the player has just left.
  checkTiles(set);
  play(this->*set.click);
}

void ButtonPassManager::checkTiles(const TileSet& set) {
  const Array<SceneObject>& tiles = this->*set.tiles;
  for (int k = 0; k < set.tileCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // The first wrong tile ends the check and leaves buttonNo as it was.
    if (!(tiles[k].picture() == (this->*set.faces[i])[set.target[i]])) return;
  }
  // Reached when no tile differs. For the second set that means faces 5 and 3: from the first
  // faces, five taps on tile 0 and three on tile 1.
  buttonNo = 1;
}

// The CHECK steps go straight to checkTiles(), without the stop test and the sound. A solved set
// can so raise the signal again after its lock is open, but lockReady() also requires that lock's
// flag to be 0.
void ButtonPassManager::Iroiro1_CHECK() {
  checkTiles(kTileSets[0]);
}
void ButtonPassManager::Iroiro2_CHECK() {
  checkTiles(kTileSets[1]);
}
void ButtonPassManager::Iroiro3_CHECK() {
  checkTiles(kTileSets[2]);
}

// No flag, no sound and no signal: only the faces go back.
void ButtonPassManager::Iroiro2_Miss() {
  const TileSet& set = kTileSets[1];
  // Both tiles land on face 0, which is not the target 5, 3, so the set is unsolved afterwards.
  for (int k = 0; k < set.tileCount; ++k)
    (this->*set.tiles)[k].setPicture((this->*set.faces[static_cast<std::size_t>(k)])[0]);
}

}  // namespace tobira::game
