// PlayStats: counting game time until the ending starts, and filling the ending's card.
#include "guide/play_stats.h"

#include <algorithm>

#include "game/navigation/move_manager.h"
#include "guide/hint_panel.h"
#include "guide/lines.h"

namespace tobira::guide {
namespace {

// Adds up game seconds, keeps the whole seconds in the preference store and writes the total on
// the ending's card. start() loads the stored total, and each update() then takes one of two
// paths. Until Clear_fadeout is active it counts the frame and perhaps stores the time; afterwards
// it stops counting, waits for the card, fills it once and follows its fade.
constexpr const char* kTimeKey = "GUIDE_TIME_PLAYED";

}  // namespace

TOBIRA_REGISTER_COMPONENT(PlayStats)

void PlayStats::bind(Binder<PlayStats>& b) {
  using P = PlayStats;
  TOBIRA_FIELD(b, P, timeLine);
  TOBIRA_FIELD(b, P, hintsLine);
  TOBIRA_FIELD(b, P, saveEvery);
  TOBIRA_FIELD(b, P, Card_Go);
  TOBIRA_FIELD(b, P, Time_Text);
  TOBIRA_FIELD(b, P, Hints_Text);
  TOBIRA_PRIVATE_FIELD(b, P, played);
  TOBIRA_PRIVATE_FIELD(b, P, filled);
  TOBIRA_PRIVATE_FIELD(b, P, shownTime);
  TOBIRA_PRIVATE_FIELD(b, P, shownHints);
}

// 3729 seconds give h = 1, m = 62 % 60 = 2 and s = 9, so "1:02:09"; with h = 0 the minutes go
// unpadded, as in "4:05" for 245.
std::string PlayStats::formatTime(int seconds) {
  if (seconds < 0) seconds = 0;
  int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}

void PlayStats::start() {
  move_ = host().find("MoveManager");
  key_ = host().store().key(kTimeKey);
  savedSeconds = std::clamp(host().store().getInt(key_, 0), 0, kMostSeconds);
  played_ = savedSeconds;
  played = static_cast<float>(played_);
  host().store().setInt(key_, savedSeconds);
}

void PlayStats::update() {
  const game::MoveManager* mm = move_.component<game::MoveManager>();
  bool ending = mm && mm->Clear_fadeout.activeInHierarchy();
  // Counting leaves played equal to played_ cast to float, so a difference means played was set
  // from outside. The sum itself stays a double: near 300000 seconds floats lie 1/32 s apart, too
  // coarse for adding 1/60 s frames.
  if (played != static_cast<float>(played_))
    played_ = std::clamp<double>(played, 0, kMostSeconds);  // set by a script
  if (!ending) {
    played_ = std::min(played_ + frameTime(), static_cast<double>(kMostSeconds));
    played = static_cast<float>(played_);
    int seconds = static_cast<int>(played_);
    if (mm && view_ != mm->view()) {
      moved_ = !view_.empty();  // the first view is where the game starts, not a move
      view_ = mm->view();
    }
    PreferenceStore& store = host().store();
    // With 120 saved and saveEvery at 10, a move gets the time stored at 130, but a dirty store
    // takes it at 121.
    if (seconds != savedSeconds &&
        (store.dirty() || (moved_ && seconds - savedSeconds >= static_cast<int>(saveEvery)))) {
      savedSeconds = seconds;
      moved_ = false;
      store.setInt(key_, seconds);
    }
    return;
  }
  if (!Card_Go.activeInHierarchy()) return;
  // The final time is stored here without waiting for either condition above; a scene with no hint
  // panel shows 0 hints.
  if (!filled) {
    filled = 1;
    host().store().setInt(key_, static_cast<int>(played_));
    const HintPanel* hints = host().find("HintPanel").component<HintPanel>();
    shownTime = filledIn(timeLine, "{t}", formatTime(static_cast<int>(played_)));
    shownHints = filledIn(hintsLine, "{n}", std::to_string(hints ? hints->hintsUsed() : 0));
    Time_Text.setText(shownTime);
    Hints_Text.setText(shownHints);
  }
  // The lines fade in with their card.
  float a = std::min(Card_Go.color().a, 1.0f);
  for (SceneObject line : {Time_Text, Hints_Text}) {
    Color c = line.textColor();
    if (c.a != a) {
      c.a = a;
      line.setTextColor(c);
    }
  }
}

}  // namespace tobira::guide
