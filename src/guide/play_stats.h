// Time played (game time, kept with the save) and the hints used, shown on the ending's card.
#pragma once
#include <string>

#include "host/component.h"
#include "host/game_host.h"

namespace tobira::guide {

class PlayStats : public Component {
  TOBIRA_COMPONENT(PlayStats)

 public:
  std::string timeLine = "Time played: {t}";
  std::string hintsLine = "Hints used: {n}";
  // Seconds of play between writes of the time when nothing else is saved: the time goes into
  // commits the game makes anyway, or after the player moved, never into an idle frame's.
  float saveEvery = 10;
  SceneObject Card_Go, Time_Text, Hints_Text;

  void start() override;
  void update() override;

  static std::string formatTime(int seconds);  // "4:05", "1:02:09"

 private:
  static constexpr int kMostSeconds = 359999;  // 99:59:59; a save's odd value is held to this

  double played_ = 0;  // seconds of this game, the ending not counted
  float played = 0;    // the same, for scripts
  int savedSeconds = 0;
  int filled = 0;
  std::string shownTime, shownHints;  // the card's lines, for scripts
  PreferenceStore::Key key_;
  SceneObject move_;
  std::string view_;
  bool moved_ = false;
};

}  // namespace tobira::guide
