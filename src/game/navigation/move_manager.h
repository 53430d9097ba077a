// MoveManager: progress and save, views and navigation, lock openers and the timed events.
#pragma once
#include <string>

#include "host/component.h"
#include "host/host.h"
#include "host/store.h"

namespace tobira::game {

class MoveManager : public Component {
  TOBIRA_COMPONENT(MoveManager)

 public:
  MoveManager();

  // ---- Progress flags, save, views, navigation, frame refresh, fades (navigation/, sequences/fades)

  // ---- Lock openers (devices/)

  // ---- Timed events: clock, book, ice, Kura, moving door, exit and ending, review (sequences/)

 private:
  // Each subsystem binds its own fields, handlers and steps into the one descriptor.
  static void bindNavigation(Binder<MoveManager>& b);
  static void bindFades(Binder<MoveManager>& b);
  static void bindOpeners(Binder<MoveManager>& b);
  static void bindTimedEvents(Binder<MoveManager>& b);
};

}  // namespace tobira::game
