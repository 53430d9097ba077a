// MoveManager's one descriptor, gathered from the subsystems that define its members.
#include "game/navigation/move_manager.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(MoveManager)

void MoveManager::bind(Binder<MoveManager>& b) {
  bindNavigation(b);
  bindFades(b);
  bindOpeners(b);
  bindTimedEvents(b);
}

MoveManager::MoveManager() {}

void MoveManager::bindNavigation(Binder<MoveManager>& b) {
  using M = MoveManager;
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

  TOBIRA_PRIVATE_FIELD(b, M, wallNo);
  TOBIRA_PRIVATE_FIELD(b, M, conect2);
  TOBIRA_PRIVATE_FIELD(b, M, conect3);

  TOBIRA_FIELD(b, M, move);
  TOBIRA_FIELD(b, M, Pyuki_Go);
  TOBIRA_FIELD(b, M, Pyuki_Go2);
  TOBIRA_FIELD(b, M, LeftRightBack);
  TOBIRA_FIELD(b, M, BGM);
  TOBIRA_FIELD(b, M, BGM2);
  TOBIRA_FIELD(b, M, No_Back);
  TOBIRA_FIELD(b, M, Kori_Go);
  TOBIRA_FIELD(b, M, KoriHiki_Go);
  TOBIRA_FIELD(b, M, T9OPEN_Go);
  TOBIRA_FIELD(b, M, Haikei1_Go);
  TOBIRA_FIELD(b, M, Haikei2_Go);
  TOBIRA_FIELD(b, M, Kura_Go, kKuraCount);
  TOBIRA_FIELD(b, M, Coinpush_Go);
  TOBIRA_FIELD(b, M, DoorMove_Sp, kDoorMovePictures);
  TOBIRA_FIELD(b, M, Book1_Sp, kBookPages);
  TOBIRA_FIELD(b, M, ClockHari_Sp, kClockHandsShown);

  TOBIRA_FIELD(b, M, Isi_Oto);
  TOBIRA_FIELD(b, M, book_Oto);
  TOBIRA_FIELD(b, M, Ake_Oto);
  TOBIRA_FIELD(b, M, open);
  TOBIRA_FIELD(b, M, push1);
  TOBIRA_FIELD(b, M, unlock);
  TOBIRA_FIELD(b, M, Gi_Oto);
  TOBIRA_FIELD(b, M, Ki_Oto);

  TOBIRA_HANDLER(b, M, All);
  TOBIRA_HANDLER(b, M, Display);
  TOBIRA_STEP(b, M, Display);
  TOBIRA_HANDLER(b, M, AABgmOnOff);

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
  TOBIRA_HANDLER(b, M, AACoinset2);
  TOBIRA_HANDLER(b, M, AACoinset4);
  TOBIRA_HANDLER(b, M, AAKabecoin_set);
  TOBIRA_HANDLER(b, M, AANiwa);
  TOBIRA_HANDLER(b, M, PushButtonBack);
  TOBIRA_HANDLER(b, M, PushButtonLeft);
  TOBIRA_HANDLER(b, M, PushButtonRight);

  TOBIRA_STEP(b, M, COINSET3);
  TOBIRA_STEP(b, M, COINSET5);
  TOBIRA_STEP(b, M, AAKabecoin_set_1);
}

}  // namespace tobira::game
