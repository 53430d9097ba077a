// MoveManager: progress and save, views and navigation, lock openers and the timed events.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/navigation/progress.h"
#include "game/saved_flags.h"
#include "host/component.h"
#include "host/game_host.h"
#include "host/store.h"

namespace tobira::game {

struct LockRow;

class MoveManager : public Component, public Progress {
  TOBIRA_COMPONENT(MoveManager)

 public:
  MoveManager();

  // ---- Views, navigation, frame refresh, fades (navigation/, sequences/fades); the progress
  // flags are the Progress base, which devices and sequences read and write.

  // The view panel, whose cells are the views.
  SceneObject move;
  // Overlays, the button band, music, the input blocker and the objects of finished events.
  SceneObject Pyuki_Go, Pyuki_Go2, LeftRightBack, BGM, BGM2, No_Back;
  SceneObject Kori_Go, KoriHiki_Go, T9OPEN_Go, Haikei1_Go, Haikei2_Go;
  Array<SceneObject> Kura_Go{kKuraCount};
  SceneObject Coinpush_Go;
  // The fades' objects and pictures; entry 0 is the resting picture.
  SceneObject Fade_Go, Fade2_Go;
  Array<Picture> Fade_Sp{kFadePictures}, Fade2_Sp{kFadePictures};
  // Made here with their lengths; the sequences' steps use them.
  Array<Picture> DoorMove_Sp{kDoorMovePictures}, Book1_Sp{kBookPages}, ClockHari_Sp{kClockHands};

  Sound Isi_Oto, book_Oto, Ake_Oto, open, push1, unlock, Gi_Oto, Ki_Oto;

  static constexpr int kKuraCount = 4;
  static constexpr int kFadePictures = 14;
  static constexpr int kDoorMovePictures = 6;
  static constexpr int kBookPages = 10;
  static constexpr int kClockHands = 12;
  static constexpr int kClockHandsShown = 10;  // the sweeps show entries 0 ... 9 only

  void start() override;
  void update() override;

  void All();
  void Display();
  void AABgmOnOff();

  // Navigation handlers, bound to the views' buttons.
  void AHidari();
  void AMigi();
  void AKadan();
  void ATou();
  void ADesk();
  void ADeko();
  void ADekopass();
  void AAlfpass();
  void AAlfpassup();
  void AYuka();
  void AYukaopen();
  void AYukaopenup();
  void ABook();
  void ABookopen();
  void AHandle();
  void AYosumipass();
  void AYosumipassup();
  void AKori();
  void AKadanpass();
  void AKadanpassup();
  void ASandan();
  void ASandanpass1();
  void ASumi();
  void ASumipass();
  void ASumipassup();
  void AE();
  void AEup();
  void AEupopen();
  void AANakadesk();
  void AAWine();
  void AACake();
  void AASandanpass2();
  void AACandle();
  void AACandlepass();
  void AACandlepassopen();
  void AASandanpass3();
  void AACard();
  void AACardpass();
  void AACardpassup();
  void AAClock();
  void AAClockpass();
  void AAClockpassup();
  void AACoinset();
  void AANakayuka();
  void AANakayuka2();
  void AANakayuka3();
  void AAdoor1();
  void AAdoor2();
  void AAKabecoin();
  void AAAUra();
  void AAALastpass();
  void AAARenti();
  void AAARentiopen();
  void AAAYukamoyou();
  void AAAYukamoyouup();
  void AACoinset2();
  void AACoinset4();
  void AAKabecoin_set();
  void AANiwa();
  void PushButtonBack();
  void PushButtonLeft();
  void PushButtonRight();

  // The two fades.
  void AAAFADE_0();
  void AAAFADE2_0();

  // The current view's name.
  const std::string& view() const { return wallNo; }

  // ---- Lock openers (devices/)
  // Lock N's opener, bound under the lock table's name for it after its device's handlers on the
  // device's buttons: it reads the solved signal.
  template <int N>
  void openIfSolved();

 private:
  // The lock row's condition holds and its flag is still 0 (a missing ButtonPassManager or
  // ItemManager never matches).
  bool lockReady(const LockRow& row) const;
  // Marks the lock open and shows its opened view once its delay has passed.
  void openLock(const LockRow& row);

 public:
  // ---- Timed events: clock, book, ice, Kura, moving door, exit and ending, review (sequences/)
  SceneObject ClockSwich_Go, ClockHari_Go, Book1_Go, Mizu_Go, DoorMove_Go;
  SceneObject Clear_fadeout, Title_Clear, Clear_fadein, Congratulation, OPENURL_Gamen;
  Sound Mizu_Oto, lastunlock;
  std::string storePageAddress;  // the game's page in the application store

  void AAAClockSwich();
  void AAPush_Book1_1();
  void AAPush_Book1_2();
  void AKoriSeisei();
  void Kura_1();
  void Kura_2();
  void AButton_Move();
  void AApushButton_Door();
  void CLEAR_Display();
  void congratulation();
  void OPENURL();
  void AAPush_Review();
  void AAPush_Another();

 private:
  void CLOCK_0();
  void CLOCK_1();
  void CLOCK_2();
  void CLOCK_3();
  void CLOCK_4();
  void CLOCK_5();
  void CLOCK_6();
  void CLOCK_7();
  // CLOCKHARI1_1 ... CLOCKHARI1_10 (forward) and CLOCKHARI2_1 ... CLOCKHARI2_10 (backward).
  template <int K>
  void clockHandForward();
  template <int K>
  void clockHandBackward();
  void showClockHand(int entry);
  void KORI_1();
  void KORI_2();
  void MOVE_1();
  void MOVE_2();
  void MOVE_3();
  void MOVE_4();
  void MOVE_5();

 private:
  // ---- Navigation (private)
  std::string wallNo;
  SoundPlayer audioSource;  // the own object's player; set at start, not a scene field
  SceneObject conect2;      // "ItemManager"
  SceneObject conect3;      // "ButtonPassManager"

  void COINSET3();
  void COINSET5();
  void AAKabecoin_set_1();
  // FADE_1 ... FADE_26 and FADE2_1 ... FADE2_26, bound under those names.
  template <int K>
  void fadeStep();
  template <int K>
  void fade2Step();
  void showFade(SceneObject fade, Array<Picture>& pictures, int entry);

  void go(std::string_view view);
  bool enterLock(int n);
  template <int N>
  void enterLockHandler();  // bound under lock N's entrance name, where its row gives one
  void goIf(bool condition, std::string_view view);
  void saveProgress();
  static constexpr std::size_t kSavedFlags = 28;
  SavedFlags<MoveManager, kSavedFlags> saved_;

  // Each file binds the fields, handlers and steps it defines into the one descriptor.
  static void bindProgress(Binder<MoveManager>& b);
  static void bindViews(Binder<MoveManager>& b);
  static void bindNavigation(Binder<MoveManager>& b);
  static void bindBackButton(Binder<MoveManager>& b);
  static void bindCoinSteps(Binder<MoveManager>& b);
  static void bindFrame(Binder<MoveManager>& b);
  static void bindFades(Binder<MoveManager>& b);
  static void bindOpeners(Binder<MoveManager>& b);
  static void bindClock(Binder<MoveManager>& b);
  static void bindBook(Binder<MoveManager>& b);
  static void bindIce(Binder<MoveManager>& b);
  static void bindKura(Binder<MoveManager>& b);
  static void bindMovingDoor(Binder<MoveManager>& b);
  static void bindEnding(Binder<MoveManager>& b);
  static void bindReview(Binder<MoveManager>& b);
};

}  // namespace tobira::game
