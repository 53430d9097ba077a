// What the search knows of the shipped game, and the rules a content folder may bring instead.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/explore.h"
#include "game/navigation/lock_table.h"

namespace tobira::explore {

Rules gameRules() {
  Rules r;
  r.scene = "GameScene";
  r.viewField = "MoveManager.wallNo";
  r.selectedField = "ItemManager.item_Flame_Set";
  r.blockedFields = {"MoveManager.NoBack_In", "MoveManager.NoBack2_In", "ItemManager.NoBack_In"};
  r.endedShown = "Clear_fadeout";
  // The clock, once started, swings its hand for ever; nothing reads where the hand is.
  r.ambientSteps = {"MoveManager.CLOCK_2",          "MoveManager.CLOCK_3",          "MoveManager.CLOCK_4",
                    "MoveManager.CLOCK_5",          "MoveManager.CLOCK_6",          "MoveManager.CLOCK_7",
                    "MoveManager.clockHandForward", "MoveManager.clockHandBackward"};
  // A new game, the sound row (the settings store, beside the save) and the two-second outline
  // change nothing the game's progress reads.
  r.skipButtons = {"Btn_Reset_Yes", "Btn_Settings_Sound", "Btn_Settings_Spots", "Btn_Guide_Hint",
                   "Btn_Guide_Settings"};
  r.cosmeticTypes = {"MessageStrip", "PlayStats", "GuideSettings"};
  r.cosmeticFields = {"MoveManager.BGM_In", "HintPanel.used",      "HintPanel.shownSteps",
                      "HintPanel.hasGoal",  "HintPanel.shownGoal", "HintPanel.locksShown",
                      "fadein.time",        "fadeout.time"};
  r.cosmeticKeys = {"KEY_BGM", "GUIDE_HINTS_USED", "GUIDE_HINT_GOAL", "GUIDE_HINT_STEPS",
                    "GUIDE_TIME_PLAYED"};
  r.cosmeticObjects = {"ClockHari_Go", "BGM", "BGM2"};
  const char* B = "ButtonPassManager.";
  auto dev = [&](std::string name, std::vector<std::string> fields, std::vector<std::string> handlers) {
    for (auto& f : fields) f = B + f;
    r.devices.push_back(Rules::Device{std::move(name), std::move(fields), std::move(handlers)});
  };
  dev("dial set 1", {"Change1_Go"}, {"Change1_"});
  dev("dial set 2", {"Change2_Go"}, {"Change2_"});
  dev("dial set 3", {"Change3_Go"}, {"Change3_"});
  dev("dial set 4", {"Change4_Go"}, {"Change4_"});
  dev("dial set 5", {"Change5_Go"}, {"Change5_"});
  dev("tile set 1", {"Iroiro1_Go"}, {"Iroiro1_"});
  dev("tile set 2", {"Iroiro2_Go"}, {"Iroiro2_"});
  dev("tile set 3", {"Iroiro3_Go"}, {"Iroiro3_"});
  dev("light panel 1", {"Tentou1_In", "Tentou1_Go"}, {"Tentou1_"});
  dev("light panel 2", {"Tentou2_In", "Tentou2_Go"}, {"Tentou2_"});
  dev("light panel 3", {"Tentou3_In", "Tentou3_Go"}, {"Tentou3_"});
  dev("light panel 4", {"Tentou4_In", "Tentou4_Go"}, {"Tentou4_"});
  // The devices' handlers turn their own dials, tiles and lights and check whether their lock is
  // open; the openers they call read the progress, the solved signal and the items held (never
  // the selection, the inspection panel or another object).
  r.deviceReads = {"ButtonPassManager", "MoveManager", "ItemManager"};
  // Where each lock's clue is seen (the views and overlays the pictures draw it in): the lock table's.
  for (const game::LockRow& l : game::kLockRows) {
    std::vector<std::string> views(l.clueViews.begin(), l.clueViews.begin() + l.clueViewCount);
    r.locks.push_back(Rules::Lock{"lock " + std::to_string(l.lock), "MoveManager." + std::string(l.flagName),
                                  std::move(views), std::string(l.clueWhen)});
  }
  r.hints = true;
  return r;
}

namespace {

std::vector<std::string> strings(const nlohmann::json& j, const char* key) {
  std::vector<std::string> out;
  if (!j.contains(key)) return out;
  for (const auto& v : j.at(key)) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace

Rules rulesFor(const std::string& contentDir) {
  const std::filesystem::path file = std::filesystem::path(contentDir) / "explore.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return gameRules();
  std::ifstream in(file);
  try {
    nlohmann::json j = nlohmann::json::parse(in);
    Rules r;
    r.scene = j.value("scene", r.scene);
    r.viewField = j.at("view").get<std::string>();
    r.selectedField = j.at("selected").get<std::string>();
    r.blockedFields = strings(j, "blocked");
    r.endedShown = j.value("endedShown", std::string());
    r.endedField = j.value("endedField", std::string());
    r.endedValue = j.value("endedValue", 1);
    if (r.endedShown.empty() == r.endedField.empty())
      throw std::runtime_error("give one of endedShown and endedField");
    r.ambientSteps = strings(j, "ambientSteps");
    r.skipButtons = strings(j, "skipButtons");
    r.cosmeticTypes = strings(j, "cosmeticTypes");
    r.cosmeticFields = strings(j, "cosmeticFields");
    r.cosmeticKeys = strings(j, "cosmeticKeys");
    r.cosmeticObjects = strings(j, "cosmeticObjects");
    if (j.contains("devices"))
      for (const auto& d : j.at("devices"))
        r.devices.push_back(
            Rules::Device{d.at("name").get<std::string>(), strings(d, "fields"), strings(d, "handlers")});
    if (j.contains("locks"))
      for (const auto& l : j.at("locks"))
        r.locks.push_back(Rules::Lock{l.at("name").get<std::string>(), l.at("flag").get<std::string>(),
                                      strings(l, "clueViews"), l.value("clueWhen", std::string())});
    r.deviceReads = strings(j, "deviceReads");
    r.hints = j.value("hints", false);
    return r;
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace tobira::explore
