// Binds MoveManager's timed events: clock, book, ice, Kura objects, moving door, ending.
#include "game/navigation/move_manager.h"

namespace tobira::game {

// Registers the fields, handlers and steps of the timed sequences with one binder, under their
// member names. Methods started from outside are bound as handlers, while those that the sequences
// pass to schedule are bound as steps.
void MoveManager::bindTimedEvents(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, ClockSwich_Go);
  TOBIRA_FIELD(b, M, ClockHari_Go);
  TOBIRA_FIELD(b, M, Book1_Go);
  TOBIRA_FIELD(b, M, Mizu_Go);
  TOBIRA_FIELD(b, M, Mizu_Oto);
  TOBIRA_FIELD(b, M, DoorMove_Go);
  TOBIRA_FIELD(b, M, lastunlock);
  TOBIRA_FIELD(b, M, Clear_fadeout);
  TOBIRA_FIELD(b, M, Title_Clear);
  TOBIRA_FIELD(b, M, Clear_fadein);
  TOBIRA_FIELD(b, M, Congratulation);
  TOBIRA_FIELD(b, M, OPENURL_Gamen);
  TOBIRA_FIELD(b, M, storePageAddress);

  // The hand sweeps are instances of templates whose bodies sit in clock.cpp, so they are
  // registered there, ten per direction, as CLOCKHARI1_1 to CLOCKHARI1_10 and CLOCKHARI2_1 to
  // CLOCKHARI2_10.
  bindClock(b);

  TOBIRA_HANDLER(b, M, AAPush_Book1_1);
  TOBIRA_HANDLER(b, M, AAPush_Book1_2);

  TOBIRA_HANDLER(b, M, AKoriSeisei);
  TOBIRA_STEP(b, M, KORI_1);
  TOBIRA_STEP(b, M, KORI_2);

  TOBIRA_HANDLER(b, M, Kura_1);
  TOBIRA_HANDLER(b, M, Kura_2);

  TOBIRA_HANDLER(b, M, AButton_Move);
  TOBIRA_STEP(b, M, MOVE_1);
  TOBIRA_STEP(b, M, MOVE_2);
  TOBIRA_STEP(b, M, MOVE_3);
  TOBIRA_STEP(b, M, MOVE_4);
  TOBIRA_STEP(b, M, MOVE_5);

  TOBIRA_HANDLER(b, M, AApushButton_Door);
  // Bound twice because it is both a handler and the step that AApushButton_Door schedules.
  TOBIRA_HANDLER(b, M, CLEAR_Display);
  TOBIRA_STEP(b, M, CLEAR_Display);
  TOBIRA_HANDLER(b, M, congratulation);
  TOBIRA_STEP(b, M, congratulation);
  TOBIRA_HANDLER(b, M, OPENURL);
  TOBIRA_STEP(b, M, OPENURL);
  TOBIRA_HANDLER(b, M, AAPush_Review);
  TOBIRA_HANDLER(b, M, AAPush_Another);
}

}  // namespace tobira::game
