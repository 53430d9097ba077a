// MoveManager's lock openers, one per row of the lock table: a solved device or a filled lock
// opens its view.
#include <utility>

#include "game/devices/button_pass_manager.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/lock_table.h"
#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {

template <int N>
void MoveManager::openIfSolved() {
  const LockRow& row = lockRow(N);
  if (lockReady(row)) openLock(row);
}

void MoveManager::bindOpeners(Binder<MoveManager>& b) {
  [&b]<int... K>(std::integer_sequence<int, K...>) {
    (b.handler<&MoveManager::openIfSolved<K + 1>>(lockRow(K + 1).opener.data()), ...);
  }
  (std::make_integer_sequence<int, kLockCount>{});
}

namespace {

// Signal 0: the answer's holes must each hold a coin, whichever; the signal is not read.
bool holesFilled(SceneObject items, const LockRow& row) {
  const ItemManager* im = items.component<ItemManager>();
  if (!im) return false;
  for (int hole : row.answerSpan())
    if (im->Last_In[hole - 1] == 0) return false;
  return true;
}

}  // namespace

bool MoveManager::lockReady(const LockRow& row) const {
  if (this->*row.flag != 0) return false;
  if (row.signal != 0) {
    const ButtonPassManager* bp = conect3.component<ButtonPassManager>();
    if (!bp || bp->buttonNo != row.signal) return false;
  } else if (!holesFilled(conect2, row)) {
    return false;
  }
  if (row.after && this->*row.after != 1) return false;
  return !row.item || itemState(conect2, row.item) == 1;
}

// The screen changes only when the scheduled Display runs; the flag is set at once, so the next
// frame saves it. Input is not blocked in between. The opener clears the signal whether it read
// it or not.
void MoveManager::openLock(const LockRow& row) {
  wallNo = row.shows;
  schedule<&MoveManager::Display>(row.delay);
  audioSource.playOneShot(row.sound == LockSound::Creak ? Ake_Oto : unlock);
  this->*row.flag = 1;
  if (row.darkens) kura_In = 1;
  if (ButtonPassManager* bp = conect3.component<ButtonPassManager>()) bp->buttonNo = 0;
}

}  // namespace tobira::game
