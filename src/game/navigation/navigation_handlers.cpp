// The tap handlers that lead from view to view, and the left and right buttons.
#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {

// Turns taps on the scene into view changes. A handler picks a view name, often from a lock flag
// in Progress or an item flag read through itemState(), and hands it to go() or goIf(), which keep
// it in wallNo and let Display() move the view panel. The next update() sets the backgrounds and
// overlays from the same wallNo. The flags and the conect2 object come from start(), so that has
// to run before a tap is handled.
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
  // The flag is read on each tap, so a lock opened earlier or loaded from the save leads straight
  // to the opened view. With t1open at 0 the tap shows DEKOBOKOPASS, with 1 DEKOBOKOPASSOPEN; the
  // back button leads from both to MIGI.
  go(t1open == 1 ? "DEKOBOKOPASSOPEN" : "DEKOBOKOPASS");
}
void MoveManager::AAlfpass() {
  go(t2open == 1 ? "ALFPASSOPEN" : "ALFPASS");
}
void MoveManager::AAlfpassup() {
  go("ALFPASSUP");
}
void MoveManager::AYuka() {
  go("YUKA");
}

void MoveManager::AYukaopen() {
  go(t3open == 1 ? "YUKAPASSOPEN" : "YUKAPASS");
  // Plays for the closed and the opened view alike, unlike ASandanpass1(), which is silent while
  // its lock is closed.
  audioSource.playOneShot(Isi_Oto);
}

void MoveManager::AYukaopenup() {
  go("YUKAPASSUP");
}
void MoveManager::ABook() {
  go("BOOK");
}

void MoveManager::ABookopen() {
  // A missing ItemManager reads as 0 and so takes the BOOKKEY branch. Both views go back to BOOK.
  if (itemState(conect2, &ItemManager::key_In) == 1) {
    go("BOOKOPEN");
    audioSource.playOneShot(book_Oto);
  } else {
    go("BOOKKEY");
  }
}

void MoveManager::AHandle() {
  // Tests the same key_In flag as ABookopen(), but without it the player simply stays in the
  // current view.
  goIf(itemState(conect2, &ItemManager::key_In) == 1, "HANDLE");
}

void MoveManager::AYosumipass() {
  go(t4open == 1 ? "YOSUMIPASSOPEN" : "YOSUMIPASS");
}
void MoveManager::AYosumipassup() {
  go("YOSUMIPASSUP");
}
void MoveManager::AKori() {
  go("KORI");
}
void MoveManager::AKadanpass() {
  go(t5open == 1 ? "KADANPASSOPEN" : "KADANPASS");
}
void MoveManager::AKadanpassup() {
  go("KADANPASSUP");
}

// Once the big coin has been minted these entrances stay shut for the rest of the game.
void MoveManager::ASandan() {
  // bigcoinSyojo_In is the flag to test here, not bigcoin_In: AACoinset4() sets bigcoin_In back to
  // 0 when the coin is returned, while bigcoinSyojo_In stays 1 and is saved, so the entrance is
  // still shut after a restart.
  goIf(bigcoinSyojo_In == 0, "SANDAN");
}

void MoveManager::ASandanpass1() {
  // The number in the view name is not the lock number: SANDANPASS1 goes with t6open, SANDANPASS2
  // with t8open and SANDANPASS3 with t10open.
  if (t6open == 1) {
    go("SANDANPASS1OPEN");
    audioSource.playOneShot(Ake_Oto);
  } else {
    go("SANDANPASS1");
  }
}

void MoveManager::ASumi() {
  go("SUMI");
}

void MoveManager::ASumipass() {
  // Comes before the lock test, so even an opened lock (t7open at 1) cannot be reached after the
  // minting. Returning without Display() is enough because wallNo has not changed.
  if (bigcoinSyojo_In != 0) return;
  go(t7open == 1 ? "SUMIPASSOPEN" : "SUMIPASS");
}

void MoveManager::ASumipassup() {
  go("SUMIPASSUP");
}

void MoveManager::AE() {
  goIf(bigcoinSyojo_In == 0, "E");
}

void MoveManager::AEup() {
  go("EUP");
}

void MoveManager::AEupopen() {
  // No flag is tested here, so whatever button this is bound to decides when the view can be
  // reached.
  go("EOPEN");
  audioSource.playOneShot(open);
}

void MoveManager::AANakadesk() {
  goIf(bigcoinSyojo_In == 0, "NAKADESK");
}

void MoveManager::AAWine() {
  // WINE has no row in the back button's table; PushButtonBack() returns from it to USIRO while
  // kura_In is 1 and to NAKADESK otherwise.
  go("WINE");
}
void MoveManager::AACake() {
  go("CAKE");
}

void MoveManager::AASandanpass2() {
  if (t8open == 1) {
    go("SANDANPASS2OPEN");
    audioSource.playOneShot(Ake_Oto);
  } else {
    go("SANDANPASS2");
  }
}

void MoveManager::AACandle() {
  goIf(bigcoinSyojo_In == 0, "CANDLE");
}

void MoveManager::AACandlepass() {
  goIf(bigcoinSyojo_In == 0, "CANDLEPASS");
}

void MoveManager::AACandlepassopen() {
  go("CANDLEPASSOPEN");
  audioSource.playOneShot(push1);
}

void MoveManager::AASandanpass3() {
  if (t10open == 1) {
    go("SANDANPASS3OPEN");
    audioSource.playOneShot(Ake_Oto);
  } else {
    go("SANDANPASS3");
  }
}

void MoveManager::AACard() {
  go("CARD");
}
void MoveManager::AACardpass() {
  go(t11open == 1 ? "CARDPASSOPEN" : "CARDPASS");
}
void MoveManager::AACardpassup() {
  go("CARDPASSUP");
}
void MoveManager::AAClock() {
  go("CLOCK");
}
void MoveManager::AAClockpass() {
  go(t12open == 1 ? "CLOCKPASSOPEN" : "CLOCKPASS");
}
void MoveManager::AAClockpassup() {
  // Leaving this view with the back button also calls Iroiro2_Miss() on the ButtonPassManager.
  go("CLOCKPASSUP");
}
// bigcoin_In is not saved, so a resumed game shows the machine unminted.
void MoveManager::AACoinset() {
  // COINSET3() sets bigcoin_In once all three places of the machine hold a coin, and AACoinset4()
  // clears it, so this picks the picture that matches the machine's present state.
  go(bigcoin_In == 1 ? "COINSET3" : "COINSET");
}
void MoveManager::AANakayuka() {
  go("NAKAYUKA");
}

void MoveManager::AANakayuka2() {
  // Without the item, or without an ItemManager, goIf() keeps the current view.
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
  go(t13open == 1 ? "LASTPASSOPEN" : "LASTPASS");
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
  goIf(itemState(conect2, &ItemManager::item_Flame_Set) == 1, "YUKAMOZIUP");
}

// The left and right buttons only show the current view again.
void MoveManager::PushButtonLeft() {
  // wallNo is left alone, so the panel is set to the cell it already belongs to.
  Display();
}
void MoveManager::PushButtonRight() {
  Display();
}

void MoveManager::bindNavigation(Binder<MoveManager>& b) {
  using M = MoveManager;
  // The sounds are bound here for other files too: unlock and Gi_Oto are played by the coin steps,
  // whose own bind function does not list them.
  TOBIRA_FIELD(b, M, Isi_Oto);
  TOBIRA_FIELD(b, M, book_Oto);
  TOBIRA_FIELD(b, M, Ake_Oto);
  TOBIRA_FIELD(b, M, open);
  TOBIRA_FIELD(b, M, push1);
  TOBIRA_FIELD(b, M, unlock);
  TOBIRA_FIELD(b, M, Gi_Oto);
  TOBIRA_FIELD(b, M, Ki_Oto);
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
