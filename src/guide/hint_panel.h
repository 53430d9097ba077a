// The hint panel: the current goal, chosen from the progress by the content's hint table, and its
// three steps (a nudge, the clue, the answer), each shown by a further tap; the locks opened so far.
#pragma once
#include <string>
#include <vector>

#include "guide/conditions.h"
#include "host/component.h"
#include "host/game_host.h"

namespace tobira::guide {

class HintPanel : public Component {
  TOBIRA_COMPONENT(HintPanel)

 public:
  static constexpr int kSteps = 3;
  static constexpr int kMostHints = 99999;

  // The hint table, one entry per goal in the order of play. An entry is the goal when it is
  // available and not done and no earlier entry is.
  Array<std::string> goals, nudges, clues, answers, doneWhen, availableWhen;
  Array<std::string> prompts{kSteps};  // what a step's button says before it is shown
  // {all}: the locks in the lock table.
  std::string progressLine = "Locks opened: {n} of {all}";
  std::string usedLine = "Hints used: {n}";
  std::string noGoalLine;
  SceneObject Panel_Go, Goal_Text, Progress_Text, Used_Text;
  Array<SceneObject> Step_Go{kSteps};

  void create() override;
  void start() override;
  void update() override;

  void Open();
  void Close();
  // Step k's button; shows step k when the steps before it are shown.
  void Reveal1();
  void Reveal2();
  void Reveal3();
  // Chooses the goal from the progress now, without opening the panel.
  void Refresh();

  // The entry shown, -1 for none; how many of its steps are shown; hints used in this game.
  int goal() const { return goal_; }
  int hintsUsed() const { return used; }
  int locksOpened() const;
  // For a search of the game's states: whether entry k is done, and the entry a hint would show
  // (-1 for none), from the progress as it stands, without choosing it.
  bool goalDone(std::size_t k) const;
  int goalNow() const { return chooseGoal(); }

 private:
  int goal_ = -1;
  int locksShown = -1;
  int hasGoal = 0;
  int shownSteps = 0;
  int used = 0;
  std::string shownGoal;  // the goal's text, for scripts and the panel
  std::vector<Condition> done_, available_;
  SceneObject move_, items_;
  PreferenceStore::Key usedKey_, goalKey_, stepsKey_;

  int chooseGoal() const;
  void reveal(int step);
  void showPanel();
  void save();
  const std::string& stepText(int step) const;
};

}  // namespace tobira::guide
