#include "game/explore_rules.h"

#include <string>

#include "game/navigation/lock_table.h"
#include "game/title/title_manager.h"

namespace tobira::game {

namespace {

using nlohmann::json;

// Lists spelt out as arrays: a braced pair of texts would otherwise read as an object's member.
json list(std::initializer_list<const char*> items) {
  json out = json::array();
  for (const char* item : items) out.push_back(item);
  return out;
}

// The devices, in the order the search takes them: a set's position fields (objects whose
// pictures are the positions) and the words of its buttons' handler names.
json devices() {
  json out = json::array();
  auto sets = [&](const char* name, const char* prefix, int count, bool lit) {
    for (int i = 1; i <= count; ++i) {
      const std::string p = std::string(prefix) + std::to_string(i) + "_";
      json fields = json::array();
      if (lit) fields.push_back("ButtonPassManager." + p + "In");
      fields.push_back("ButtonPassManager." + p + "Go");
      out.push_back(json::object({{"name", std::string(name) + " " + std::to_string(i)},
                                  {"fields", fields},
                                  {"handlers", json::array({p})}}));
    }
  };
  sets("dial set", "Change", 5, false);
  sets("tile set", "Iroiro", 3, false);
  sets("light panel", "Tentou", 4, true);
  return out;
}

// Where each lock's clue is seen (the views and overlays the pictures draw it in): the lock table's.
json locks() {
  json out = json::array();
  for (const LockRow& l : kLockRows) {
    json views = json::array();
    for (int k = 0; k < l.clueViewCount; ++k) views.push_back(std::string(l.clueViews[k]));
    out.push_back(json::object({{"name", "lock " + std::to_string(l.lock)},
                                {"flag", "MoveManager." + std::string(l.flagName)},
                                {"clueViews", views},
                                {"clueWhen", std::string(l.clueWhen)}}));
  }
  return out;
}

}  // namespace

nlohmann::json exploreRules() {
  return json::object({
      {"scene", TitleManager::kGameScene},
      {"view", "MoveManager.wallNo"},
      {"selected", "ItemManager.item_Flame_Set"},
      {"blocked", list({"MoveManager.NoBack_In", "MoveManager.NoBack2_In", "ItemManager.NoBack_In"})},
      {"endedShown", "Clear_fadeout"},
      // The clock, once started, swings its hand for ever; nothing reads where the hand is.
      {"ambientSteps", list({"MoveManager.CLOCK_2", "MoveManager.CLOCK_3", "MoveManager.CLOCK_4",
                             "MoveManager.CLOCK_5", "MoveManager.CLOCK_6", "MoveManager.CLOCK_7",
                             "MoveManager.clockHandForward", "MoveManager.clockHandBackward"})},
      // A new game, the sound row (the settings store, beside the save) and the two-second outline
      // change nothing the game's progress reads; nor do the hint and settings panels.
      {"skipButtons", list({"Btn_Reset_Yes", "Btn_Settings_Sound", "Btn_Settings_Spots", "Btn_Guide_Hint",
                            "Btn_Guide_Settings"})},
      {"cosmeticTypes", list({"MessageStrip", "PlayStats", "GuideSettings"})},
      {"cosmeticFields",
       list({"MoveManager.BGM_In", "HintPanel.used", "HintPanel.shownSteps", "HintPanel.hasGoal",
             "HintPanel.shownGoal", "HintPanel.locksShown", "fadein.time", "fadeout.time"})},
      {"cosmeticKeys",
       list({"KEY_BGM", "GUIDE_HINTS_USED", "GUIDE_HINT_GOAL", "GUIDE_HINT_STEPS", "GUIDE_TIME_PLAYED"})},
      {"cosmeticObjects", list({"ClockHari_Go", "BGM", "BGM2"})},
      {"devices", devices()},
      // The devices' handlers turn their own dials, tiles and lights and check whether their lock is
      // open; the openers they call read the progress, the solved signal and the items held (never
      // the selection, the inspection panel or another object).
      {"deviceReads", list({"ButtonPassManager", "MoveManager", "ItemManager"})},
      {"locks", locks()},
      {"hints", true},
  });
}

}  // namespace tobira::game
