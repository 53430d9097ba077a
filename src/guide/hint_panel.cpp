// HintPanel: the hint table's checks at load, the goal's choice and the steps shown.
#include "guide/hint_panel.h"

#include <algorithm>
#include <utility>

#include "game/inventory/item_manager.h"
#include "game/navigation/lock_table.h"
#include "game/navigation/move_manager.h"
#include "guide/lines.h"
#include "host/error.h"

namespace tobira::guide {
namespace {

using game::MoveManager;

// Kept with the saved game, so a new game starts from none; the shown steps stay shown across a
// quit, so they are not counted twice.
constexpr const char* kUsedKey = "GUIDE_HINTS_USED";
constexpr const char* kGoalKey = "GUIDE_HINT_GOAL";
constexpr const char* kStepsKey = "GUIDE_HINT_STEPS";

}  // namespace

TOBIRA_REGISTER_COMPONENT(HintPanel)

void HintPanel::bind(Binder<HintPanel>& b) {
  using H = HintPanel;
  TOBIRA_FIELD(b, H, goals);
  TOBIRA_FIELD(b, H, nudges);
  TOBIRA_FIELD(b, H, clues);
  TOBIRA_FIELD(b, H, answers);
  TOBIRA_FIELD(b, H, doneWhen);
  TOBIRA_FIELD(b, H, availableWhen);
  TOBIRA_FIELD(b, H, prompts, kSteps);
  TOBIRA_FIELD(b, H, progressLine);
  TOBIRA_FIELD(b, H, usedLine);
  TOBIRA_FIELD(b, H, noGoalLine);
  TOBIRA_FIELD(b, H, Panel_Go);
  TOBIRA_FIELD(b, H, Goal_Text);
  TOBIRA_FIELD(b, H, Progress_Text);
  TOBIRA_FIELD(b, H, Used_Text);
  TOBIRA_FIELD(b, H, Step_Go, kSteps);
  TOBIRA_PRIVATE_FIELD(b, H, hasGoal);
  TOBIRA_PRIVATE_FIELD(b, H, shownSteps);
  TOBIRA_PRIVATE_FIELD(b, H, used);
  TOBIRA_PRIVATE_FIELD(b, H, shownGoal);
  TOBIRA_PRIVATE_FIELD(b, H, locksShown);
  TOBIRA_HANDLER(b, H, Open);
  TOBIRA_HANDLER(b, H, Close);
  TOBIRA_HANDLER(b, H, Reveal1);
  TOBIRA_HANDLER(b, H, Reveal2);
  TOBIRA_HANDLER(b, H, Reveal3);
  TOBIRA_HANDLER(b, H, Refresh);
}

// The table's columns must line up and every condition must name real fields: a broken table
// fails the scene load, not a hint in play.
void HintPanel::create() {
  std::size_t n = goals.size();
  if (n == 0) throw ContentError(fieldPlace("goals") + ": the hint table is empty");
  const std::pair<const char*, const Array<std::string>*> columns[] = {{"nudges", &nudges},
                                                                       {"clues", &clues},
                                                                       {"answers", &answers},
                                                                       {"doneWhen", &doneWhen},
                                                                       {"availableWhen", &availableWhen}};
  for (const auto& [name, column] : columns)
    if (column->size() != n)
      throw ContentError(fieldPlace(name) + ": " + std::to_string(column->size()) + " entries, but " +
                         std::to_string(n) + " goals");
  // Resolved here, not at start: a tap may open the panel before the first frame.
  PreferenceStore& store = host().store();
  usedKey_ = store.key(kUsedKey);
  goalKey_ = store.key(kGoalKey);
  stepsKey_ = store.key(kStepsKey);
  done_ = parseConditions(*this, "doneWhen", doneWhen);
  available_ = parseConditions(*this, "availableWhen", availableWhen);
  for (std::size_t k = 0; k < n; ++k)
    if (available_[k].empty())
      throw ContentError(fieldPlace("availableWhen") + "[" + std::to_string(k) +
                         "]: empty, so the goal could never be shown");
}

void HintPanel::start() {
  move_ = host().find("MoveManager");
  items_ = host().find("ItemManager");
  PreferenceStore& store = host().store();
  // A save's odd values are held to what the table can mean.
  used = std::clamp(store.getInt(usedKey_, 0), 0, kMostHints);
  goal_ = store.getInt(goalKey_, -1);
  shownSteps = std::clamp(store.getInt(stepsKey_, 0), 0, kSteps);
  if (goal_ < -1 || goal_ >= static_cast<int>(goals.size())) goal_ = -1;
  if (goal_ < 0) shownSteps = 0;
  // Written from the first frame on, as the controllers write theirs: every game's save has them.
  save();
  Panel_Go.hide();
}

void HintPanel::update() {
  // Only an open panel follows the progress; a closed one costs nothing.
  if (!Panel_Go.activeSelf()) return;
  if (chooseGoal() != goal_ || locksOpened() != locksShown) showPanel();
}

int HintPanel::chooseGoal() const {
  Component* mm = move_.component<MoveManager>();
  Component* im = items_.component<game::ItemManager>();
  for (std::size_t k = 0; k < done_.size(); ++k)
    if (available_[k].holds(mm, im) && !done_[k].holds(mm, im)) return static_cast<int>(k);
  return -1;
}

bool HintPanel::goalDone(std::size_t k) const {
  return done_.at(k).holds(move_.component<MoveManager>(), items_.component<game::ItemManager>());
}

int HintPanel::locksOpened() const {
  const MoveManager* mm = move_.component<MoveManager>();
  int n = 0;
  if (mm)  // the front door is not one of the counted locks
    for (int k = 1; k <= game::kLockCount; ++k) n += mm->*game::openedFlag(k) == 1 ? 1 : 0;
  return n;
}

void HintPanel::Refresh() {
  int g = chooseGoal();
  if (g != goal_) {
    goal_ = g;
    shownSteps = 0;
    save();
  }
  hasGoal = goal_ >= 0 ? 1 : 0;
  shownGoal = goal_ >= 0 ? goals[goal_] : noGoalLine;
}

void HintPanel::Open() {
  Panel_Go.show();
  showPanel();
}

void HintPanel::Close() {
  Panel_Go.hide();
}

void HintPanel::Reveal1() {
  reveal(1);
}

void HintPanel::Reveal2() {
  reveal(2);
}

void HintPanel::Reveal3() {
  reveal(3);
}

void HintPanel::reveal(int step) {
  if (!Panel_Go.activeInHierarchy() || goal_ < 0 || step != shownSteps + 1) return;
  shownSteps = step;
  used = std::min(used + 1, kMostHints);
  save();
  showPanel();
}

const std::string& HintPanel::stepText(int step) const {
  const Array<std::string>& column = step == 1 ? nudges : step == 2 ? clues : answers;
  return column[goal_];
}

void HintPanel::showPanel() {
  Refresh();
  Goal_Text.setText(shownGoal);
  locksShown = locksOpened();
  Progress_Text.setText(filledIn(filledIn(progressLine, "{n}", std::to_string(locksShown)), "{all}",
                                 std::to_string(game::kLockCount)));
  Used_Text.setText(filledIn(usedLine, "{n}", std::to_string(used)));
  for (int k = 0; k < kSteps; ++k) {
    SceneObject step = Step_Go[k];
    // Shown steps read as text; the next one is a prompt to tap; later ones wait.
    step.setActive(goal_ >= 0 && k <= shownSteps);
    if (goal_ >= 0 && k < shownSteps)
      step.setText(stepText(k + 1));
    else if (goal_ >= 0 && k == shownSteps)
      step.setText(prompts[k]);
  }
}

void HintPanel::save() {
  PreferenceStore& store = host().store();
  store.setInt(usedKey_, used);
  store.setInt(goalKey_, goal_);
  store.setInt(stepsKey_, shownSteps);
}

}  // namespace tobira::guide
