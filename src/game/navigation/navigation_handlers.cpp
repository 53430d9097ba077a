// The tap handlers that lead from view to view, and the left and right buttons.
#include <utility>

#include "game/navigation/lock_table.h"
#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {

// A lock's entrance: its open view once it is open, else its shut view.
bool MoveManager::enterLock(int n) {
  // The number must lie in 1 ... kLockCount, since lockRow throws for anything else; the callers
  // here all pass constants.
  const LockRow& row = lockRow(n);
  // The row holds a member pointer into Progress, which is a base of MoveManager, so the flag is
  // read from this very object. Only an exact 1 counts as open, the same test that
  // SavedFlags::load applies to a stored value.
  const bool opened = this->*row.flag == 1;
  go(opened ? row.open : row.shut);
  // Callers use the result to play a sound only when the open view was chosen; the others drop it.
  return opened;
}

void MoveManager::AHidari() {
  go("HIDARI");
}
void MoveManager::AMigi() {
  go("MIGI");
}
void MoveManager::AKadan() {
  go("KADAN");
}
void MoveManager::ATou() {
  go("TOU");
}
void MoveManager::ADesk() {
  go("DESK");
}
void MoveManager::ADeko() {
  go("DEKOBOKO");
}
void MoveManager::ADekopass() {
  enterLock(1);
}
void MoveManager::AAlfpass() {
  enterLock(2);
}
void MoveManager::AAlfpassup() {
  go("ALFPASSUP");
}
void MoveManager::AYuka() {
  go("YUKA");
}

void MoveManager::AYukaopen() {
  // The result is dropped on purpose of the flow here: Isi_Oto plays for the shut view as well as
  // the open one, unlike Ake_Oto in ASandanpass1.
  enterLock(3);
  audioSource.playOneShot(Isi_Oto);
}

void MoveManager::AYukaopenup() {
  go("YUKAPASSUP");
}
void MoveManager::ABook() {
  go("BOOK");
}

void MoveManager::ABookopen() {
  // conect2 is looked up in start(). itemState gives 0 when the ItemManager is missing, so that
  // case falls through to BOOKKEY without a sound.
  if (itemState(conect2, &ItemManager::key_In) == 1) {
    go("BOOKOPEN");
    audioSource.playOneShot(book_Oto);
  } else {
    go("BOOKKEY");
  }
}

void MoveManager::AHandle() {
  // Without the key, goIf keeps wallNo and shows the current view again, so the tap has no visible
  // effect.
  goIf(itemState(conect2, &ItemManager::key_In) == 1, "HANDLE");
}

void MoveManager::AYosumipass() {
  enterLock(4);
}
void MoveManager::AYosumipassup() {
  go("YOSUMIPASSUP");
}
void MoveManager::AKori() {
  go("KORI");
}
void MoveManager::AKadanpass() {
  enterLock(5);
}
void MoveManager::AKadanpassup() {
  go("KADANPASSUP");
}

// Once the big coin has been minted these entrances stay shut for the rest of the game.
void MoveManager::ASandan() {
  goIf(bigcoinSyojo_In == 0, "SANDAN");
}

void MoveManager::ASandanpass1() {
  // enterLock has already moved the panel when the sound starts; while lock 6 is shut it returns
  // false and the tap is silent.
  if (enterLock(6)) audioSource.playOneShot(Ake_Oto);
}

// SUMI has no big coin check and stays reachable after minting; the check sits one step further
// on, in ASumipass.
void MoveManager::ASumi() {
  go("SUMI");
}

void MoveManager::ASumipass() {
  // goIf takes a single view, while enterLock chooses between two, so the check is an early
  // return. wallNo stays as it was and Display is not called.
  if (bigcoinSyojo_In != 0) return;
  enterLock(7);
}

void MoveManager::ASumipassup() {
  go("SUMIPASSUP");
}

void MoveManager::AE() {
  // bigcoinSyojo_In is among the saved flags, so this entrance is still shut after a restart,
  // until All clears the flag.
  goIf(bigcoinSyojo_In == 0, "E");
}

void MoveManager::AEup() {
  go("EUP");
}

void MoveManager::AEupopen() {
  go("EOPEN");
  audioSource.playOneShot(open);
}

void MoveManager::AANakadesk() {
  goIf(bigcoinSyojo_In == 0, "NAKADESK");
}

void MoveManager::AAWine() {
  go("WINE");
}
void MoveManager::AACake() {
  go("CAKE");
}

void MoveManager::AASandanpass2() {
  if (enterLock(8)) audioSource.playOneShot(Ake_Oto);
}

void MoveManager::AACandle() {
  goIf(bigcoinSyojo_In == 0, "CANDLE");
}

void MoveManager::AACandlepass() {
  // Only the shut view's name comes from row 9. The lock's flag is not read, so this entrance
  // leads to the same view before and after the lock is opened; AACandlepassopen goes to
  // CANDLEPASSOPEN.
  goIf(bigcoinSyojo_In == 0, lockRow(9).shut);
}

void MoveManager::AACandlepassopen() {
  go("CANDLEPASSOPEN");
  audioSource.playOneShot(push1);
}

void MoveManager::AASandanpass3() {
  if (enterLock(10)) audioSource.playOneShot(Ake_Oto);
}

void MoveManager::AACard() {
  go("CARD");
}
void MoveManager::AACardpass() {
  enterLock(11);
}
void MoveManager::AACardpassup() {
  go("CARDPASSUP");
}
void MoveManager::AAClock() {
  go("CLOCK");
}
void MoveManager::AAClockpass() {
  enterLock(12);
}
void MoveManager::AAClockpassup() {
  go("CLOCKPASSUP");
}
// bigcoin_In is not saved, so a resumed game shows the machine unminted.
void MoveManager::AACoinset() {
  go(bigcoin_In == 1 ? "COINSET3" : "COINSET");
}
void MoveManager::AANakayuka() {
  go("NAKAYUKA");
}

void MoveManager::AANakayuka2() {
  // The item must be held, but need not be the selected one; a missing ItemManager counts as not
  // held.
  goIf(itemState(conect2, &ItemManager::haveItem7) == 1, "NAKAYUKA2");
}

void MoveManager::AANakayuka3() {
  go("NAKAYUKA3");
}
void MoveManager::AAdoor1() {
  go("DOOR1");
}
void MoveManager::AAdoor2() {
  go("DOOR2");
}
void MoveManager::AAKabecoin() {
  go("KABECOIN");
}

void MoveManager::AAAUra() {
  go("URA");
  audioSource.playOneShot(Ki_Oto);
}

void MoveManager::AAALastpass() {
  enterLock(13);
}
void MoveManager::AAARenti() {
  go("RENTI");
}
void MoveManager::AAARentiopen() {
  go("RENTIOPEN");
}
void MoveManager::AAAYukamoyou() {
  go("YUKAMOZI");
}

void MoveManager::AAAYukamoyouup() {
  // item_Flame_Set is the number of the selected item, with 0 for none, so item 1 has to be
  // selected at the moment of the tap. Holding it is not enough.
  goIf(itemState(conect2, &ItemManager::item_Flame_Set) == 1, "YUKAMOZIUP");
}

// The left and right buttons only show the current view again.
void MoveManager::PushButtonLeft() {
  Display();
}
void MoveManager::PushButtonRight() {
  Display();
}

// A bound handler is a member function without arguments, so the lock number has to be a template
// argument: each lock gets an instantiation of its own. The result of enterLock is dropped, so
// these entrances make no sound.
template <int N>
void MoveManager::enterLockHandler() {
  enterLock(N);
}

void MoveManager::bindNavigation(Binder<MoveManager>& b) {
  using M = MoveManager;
  // The lambda is called at once to turn 0 ... kLockCount - 1 into the pack K, and the fold then
  // visits lock K + 1, so K = 0 binds lock 1. A row with an empty entrance binds nothing. Both
  // branches are cast to void because the conditional needs one common type. Only data() is
  // passed, without a length, so an entrance name must be null-terminated, as a string literal is.
  [&b]<int... K>(std::integer_sequence<int, K...>) {
    ((lockRow(K + 1).entrance.empty()
          ? void()
          : void(b.handler<&M::enterLockHandler<K + 1>>(lockRow(K + 1).entrance.data()))),
     ...);
  }
  (std::make_integer_sequence<int, kLockCount>{});
  TOBIRA_FIELD(b, M, Isi_Oto);
  TOBIRA_FIELD(b, M, book_Oto);
  TOBIRA_FIELD(b, M, Ake_Oto);
  TOBIRA_FIELD(b, M, open);
  TOBIRA_FIELD(b, M, push1);
  TOBIRA_FIELD(b, M, unlock);
  TOBIRA_FIELD(b, M, Gi_Oto);
  TOBIRA_FIELD(b, M, Ki_Oto);
  // Handlers are bound under their own names, which the views' buttons refer to, so renaming one
  // also means changing the scene. A lock whose entrance is one of these leaves `entrance` empty
  // in its row, and the loop above skips it.
  TOBIRA_HANDLER(b, M, AHidari);
  TOBIRA_HANDLER(b, M, AMigi);
  TOBIRA_HANDLER(b, M, AKadan);
  TOBIRA_HANDLER(b, M, ATou);
  TOBIRA_HANDLER(b, M, ADesk);
  TOBIRA_HANDLER(b, M, ADeko);
  TOBIRA_HANDLER(b, M, ADekopass);
  TOBIRA_HANDLER(b, M, AAlfpass);
  TOBIRA_HANDLER(b, M, AAlfpassup);
  TOBIRA_HANDLER(b, M, AYuka);
  TOBIRA_HANDLER(b, M, AYukaopen);
  TOBIRA_HANDLER(b, M, AYukaopenup);
  TOBIRA_HANDLER(b, M, ABook);
  TOBIRA_HANDLER(b, M, ABookopen);
  TOBIRA_HANDLER(b, M, AHandle);
  TOBIRA_HANDLER(b, M, AYosumipass);
  TOBIRA_HANDLER(b, M, AYosumipassup);
  TOBIRA_HANDLER(b, M, AKori);
  TOBIRA_HANDLER(b, M, AKadanpass);
  TOBIRA_HANDLER(b, M, AKadanpassup);
  TOBIRA_HANDLER(b, M, ASandan);
  TOBIRA_HANDLER(b, M, ASandanpass1);
  TOBIRA_HANDLER(b, M, ASumi);
  TOBIRA_HANDLER(b, M, ASumipass);
  TOBIRA_HANDLER(b, M, ASumipassup);
  TOBIRA_HANDLER(b, M, AE);
  TOBIRA_HANDLER(b, M, AEup);
  TOBIRA_HANDLER(b, M, AEupopen);
  TOBIRA_HANDLER(b, M, AANakadesk);
  TOBIRA_HANDLER(b, M, AAWine);
  TOBIRA_HANDLER(b, M, AACake);
  TOBIRA_HANDLER(b, M, AASandanpass2);
  TOBIRA_HANDLER(b, M, AACandle);
  TOBIRA_HANDLER(b, M, AACandlepass);
  TOBIRA_HANDLER(b, M, AACandlepassopen);
  TOBIRA_HANDLER(b, M, AASandanpass3);
  TOBIRA_HANDLER(b, M, AACard);
  TOBIRA_HANDLER(b, M, AACardpass);
  TOBIRA_HANDLER(b, M, AACardpassup);
  TOBIRA_HANDLER(b, M, AAClock);
  TOBIRA_HANDLER(b, M, AAClockpass);
  TOBIRA_HANDLER(b, M, AAClockpassup);
  TOBIRA_HANDLER(b, M, AACoinset);
  TOBIRA_HANDLER(b, M, AANakayuka);
  TOBIRA_HANDLER(b, M, AANakayuka2);
  TOBIRA_HANDLER(b, M, AANakayuka3);
  TOBIRA_HANDLER(b, M, AAdoor1);
  TOBIRA_HANDLER(b, M, AAdoor2);
  TOBIRA_HANDLER(b, M, AAKabecoin);
  TOBIRA_HANDLER(b, M, AAAUra);
  TOBIRA_HANDLER(b, M, AAALastpass);
  TOBIRA_HANDLER(b, M, AAARenti);
  TOBIRA_HANDLER(b, M, AAARentiopen);
  TOBIRA_HANDLER(b, M, AAAYukamoyou);
  TOBIRA_HANDLER(b, M, AAAYukamoyouup);
  TOBIRA_HANDLER(b, M, PushButtonLeft);
  TOBIRA_HANDLER(b, M, PushButtonRight);
}

}  // namespace tobira::game
