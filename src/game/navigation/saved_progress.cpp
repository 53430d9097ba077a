// MoveManager's start step, the save step of its frame and the reset All: the saved flags.
#include <string_view>

#include "game/navigation/lock_table.h"
#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

// Load and save order; bigcoin_In is not saved, bigcoinSyojo_In is.
constexpr SavedFlag<MoveManager> kSaved[] = {
    {"KEY_T1OPEN", &MoveManager::t1open},   {"KEY_T2OPEN", &MoveManager::t2open},
    {"KEY_T3OPEN", &MoveManager::t3open},   {"KEY_T4OPEN", &MoveManager::t4open},
    {"KEY_T5OPEN", &MoveManager::t5open},   {"KEY_T6OPEN", &MoveManager::t6open},
    {"KEY_T7OPEN", &MoveManager::t7open},   {"KEY_T8OPEN", &MoveManager::t8open},
    {"KEY_T9OPEN", &MoveManager::t9open},   {"KEY_T10OPEN", &MoveManager::t10open},
    {"KEY_T11OPEN", &MoveManager::t11open}, {"KEY_T12OPEN", &MoveManager::t12open},
    {"KEY_T13OPEN", &MoveManager::t13open}, {"KEY_T14OPEN", &MoveManager::t14open},
    {"KEY_T15OPEN", &MoveManager::t15open}, {"KEY_T16OPEN", &MoveManager::t16open},
    {"KEY_T17OPEN", &MoveManager::t17open}, {"KEY_T18OPEN", &MoveManager::t18open},
    {"KEY_T19OPEN", &MoveManager::t19open}, {"KEY_T20OPEN", &MoveManager::t20open},
    {"KEY_T21OPEN", &MoveManager::t21open}, {"KEY_T22OPEN", &MoveManager::t22open},
    {"KEY_T23OPEN", &MoveManager::t23open}, {"KEY_T24OPEN", &MoveManager::t24open},
    {"KEY_T25OPEN", &MoveManager::t25open}, {"KEY_KAKURE", &MoveManager::kakure_In},
    {"KEY_KORI", &MoveManager::kori_In},    {"KEY_BIGCOINSYOJO", &MoveManager::bigcoinSyojo_In},
};

// The fields All clears: the lock flags, the carried flags and the coin-machine flags.
constexpr int MoveManager::*kResetByAll[] = {
    &MoveManager::t1open,          &MoveManager::t2open,    &MoveManager::t3open,  &MoveManager::t4open,
    &MoveManager::t5open,          &MoveManager::t6open,    &MoveManager::t7open,  &MoveManager::t8open,
    &MoveManager::t9open,          &MoveManager::t10open,   &MoveManager::t11open, &MoveManager::t12open,
    &MoveManager::t13open,         &MoveManager::t14open,   &MoveManager::t15open, &MoveManager::t16open,
    &MoveManager::t17open,         &MoveManager::t18open,   &MoveManager::t19open, &MoveManager::t20open,
    &MoveManager::t21open,         &MoveManager::t22open,   &MoveManager::t23open, &MoveManager::t24open,
    &MoveManager::t25open,         &MoveManager::kakure_In, &MoveManager::kori_In, &MoveManager::bigcoin_In,
    &MoveManager::bigcoinSyojo_In,
};

// Every lock of the lock table is saved and cleared by All; the flags of locks yet to come are
// saved already, so a new lock's row needs no change here.
constexpr bool everyLockKept() {
  // Runs at compile time: each row's flag is searched for in both tables, and a single miss in
  // either one fails the whole check.
  for (const LockRow& r : kLockRows) {
    // The row's pointer is into Progress; it converts implicitly to a pointer into the derived
    // MoveManager, the type the two tables hold.
    const int MoveManager::*flag = r.flag;
    bool saved = false, reset = false;
    for (const SavedFlag<MoveManager>& f : kSaved) saved = saved || f.field == flag;
    for (int MoveManager::*f : kResetByAll) reset = reset || f == flag;
    if (!saved || !reset) return false;
  }
  return true;
}
// Only flags that have a row in the lock table are checked. The others, such as kakure_In and
// kori_In, have to be kept in step in both tables by hand.
static_assert(everyLockKept(), "a lock's flag is missing from the save or from All");

}  // namespace

void MoveManager::start() {
  // Loading must come before the first saveProgress: it fills the slots that saving goes through,
  // and a save made earlier would have no valid fields to read. kSaved must have exactly
  // kSavedFlags entries, 25 locks and 3 others making 28, or the call does not compile.
  saved_.load(host().store(), *this, kSaved);
  audioSource = SoundPlayer(object());
  conect2 = host().find("ItemManager");
  conect3 = host().find("ButtonPassManager");
  // The view is not saved, so a resumed game also begins at MAE. Its cell is row 1, column 13, and
  // Display therefore moves the panel to x = -700 * 13 = -9100, y = 716.
  wallNo = "MAE";
  Display();
}

void MoveManager::saveProgress() {
  // No table is passed, as the slots were filled by load. Handlers and devices just set a flag,
  // and the next call here writes it to the store.
  saved_.save(host().store(), *this);
}

void MoveManager::All() {
  // This clears the fields in memory; the stored values follow at the next saveProgress. kura_In,
  // BGM_In, the two input blocks and door keep their values, and the current view does not change.
  clearFlags(*this, kResetByAll);
}

void MoveManager::bindProgress(Binder<MoveManager>& b) {
  using M = MoveManager;
  // Binding makes a field reachable by name but does not save it: bigcoin_In and door are bound
  // here and absent from kSaved. A new flag that must survive a restart needs an entry there too.
  TOBIRA_FIELD(b, M, t1open);
  TOBIRA_FIELD(b, M, t2open);
  TOBIRA_FIELD(b, M, t3open);
  TOBIRA_FIELD(b, M, t4open);
  TOBIRA_FIELD(b, M, t5open);
  TOBIRA_FIELD(b, M, t6open);
  TOBIRA_FIELD(b, M, t7open);
  TOBIRA_FIELD(b, M, t8open);
  TOBIRA_FIELD(b, M, t9open);
  TOBIRA_FIELD(b, M, t10open);
  TOBIRA_FIELD(b, M, t11open);
  TOBIRA_FIELD(b, M, t12open);
  TOBIRA_FIELD(b, M, t13open);
  TOBIRA_FIELD(b, M, t14open);
  TOBIRA_FIELD(b, M, t15open);
  TOBIRA_FIELD(b, M, t16open);
  TOBIRA_FIELD(b, M, t17open);
  TOBIRA_FIELD(b, M, t18open);
  TOBIRA_FIELD(b, M, t19open);
  TOBIRA_FIELD(b, M, t20open);
  TOBIRA_FIELD(b, M, t21open);
  TOBIRA_FIELD(b, M, t22open);
  TOBIRA_FIELD(b, M, t23open);
  TOBIRA_FIELD(b, M, t24open);
  TOBIRA_FIELD(b, M, t25open);
  TOBIRA_FIELD(b, M, kakure_In);
  TOBIRA_FIELD(b, M, kori_In);
  TOBIRA_FIELD(b, M, bigcoin_In);
  TOBIRA_FIELD(b, M, bigcoinSyojo_In);
  TOBIRA_FIELD(b, M, kura_In);
  TOBIRA_FIELD(b, M, BGM_In);
  TOBIRA_FIELD(b, M, NoBack_In);
  TOBIRA_FIELD(b, M, NoBack2_In);
  TOBIRA_FIELD(b, M, door);
  // Private, yet bound, because kViewField in player_state.h names it as the text
  // "MoveManager.wallNo"; a rename here has to be made there as well.
  TOBIRA_PRIVATE_FIELD(b, M, wallNo);
  TOBIRA_PRIVATE_FIELD(b, M, conect2);
  TOBIRA_PRIVATE_FIELD(b, M, conect3);
  TOBIRA_HANDLER(b, M, All);
}

}  // namespace tobira::game
