/*
 * Keeps the opacity of a button's picture and text in step with one stored integer: start resolves
 * the key and remembers the scene's colours, and update redraws from those.
 */
#include "game/title/saved_game_look.h"

#include "host/error.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(SavedGameLook)

void SavedGameLook::bind(Binder<SavedGameLook>& b) {
  using T = SavedGameLook;
  TOBIRA_FIELD(b, T, Button_Go);
  TOBIRA_FIELD(b, T, savedKey);
  TOBIRA_FIELD(b, T, dimmed);
  TOBIRA_PRIVATE_FIELD(b, T, live);
}

void SavedGameLook::create() {
  if (savedKey.empty()) throw ContentError(fieldPlace("savedKey") + ": no store key");
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(dimmed >= 0.0f && dimmed <= 1.0f))
    throw ContentError(fieldPlace("dimmed") + ": " + std::to_string(dimmed) +
                       " is not an opacity from 0 to 1");
}

void SavedGameLook::start() {
  key_ = host().store().key(savedKey);
  picture_ = Button_Go.color();
  label_ = Button_Go.textColor();
  update();
}

// One read of a resolved key a frame; the button is touched only when the answer changes.
void SavedGameLook::update() {
  bool saved = host().store().getInt(key_, 0) == 1;
  if (live == (saved ? 1 : 0)) return;
  apply(saved);
}

void SavedGameLook::apply(bool saved) {
  live = saved ? 1 : 0;
  // Starts from the remembered colours, so dimming never compounds: alpha 0.5 with dimmed 0.4
  // gives 0.2, and 0.5 again once saved.
  Color p = picture_, l = label_;
  if (!saved) {
    p.a *= dimmed;
    l.a *= dimmed;
  }
  Button_Go.setColor(p);
  Button_Go.setTextColor(l);
}

}  // namespace tobira::game
