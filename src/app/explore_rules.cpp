// The search's rules read from their JSON form: a content folder's own `explore.json`, else the
// shipped game's, which the game gives in the same form.
#include "game/explore_rules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/explore.h"

namespace tobira::explore {

namespace {

// Builds the search's Rules from JSON, checking as it reads so that a mistake ends in an exception
// and not in a weaker search. rulesFor picks the source, rulesFrom turns the parsed value into
// Rules, and the small helpers treat keys alike: optional lists come back empty when absent,
// required ones throw. Errors gain context on the way out, first the place within the rules and
// then the file or the game's own rules.
std::vector<std::string> strings(const nlohmann::json& j, const char* key) {
  std::vector<std::string> out;
  if (!j.contains(key)) return out;
  for (const auto& v : j.at(key)) out.push_back(v.get<std::string>());
  return out;
}

// A misspelt key would otherwise be a rule silently left out.
void knownKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    // The comparison is between a std::string and a C string, so it goes by content and not by
    // pointer.
    if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) == keys.end())
      throw std::runtime_error("unknown key \"" + key + "\"" + where);
  }
}

std::string required(const nlohmann::json& j, const char* key, const char* where = "") {
  // The check comes before at() so that the message names the key and its place in plain words.
  if (!j.contains(key)) throw std::runtime_error(std::string("no \"") + key + "\"" + where);
  return j.at(key).get<std::string>();
}

Rules rulesFrom(const nlohmann::json& j) {
  // A new rule must be added to this list as well as read below, or every file that uses it is
  // rejected.
  knownKeys(j,
            {"scene", "view", "selected", "blocked", "endedShown", "endedField", "endedValue", "ambientSteps",
             "skipButtons", "cosmeticTypes", "cosmeticFields", "cosmeticKeys", "cosmeticObjects", "devices",
             "deviceReads", "locks", "hints"},
            "");
  Rules r;
  r.scene = required(j, "scene");
  r.viewField = required(j, "view");
  r.selectedField = required(j, "selected");
  r.blockedFields = strings(j, "blocked");
  r.endedShown = j.value("endedShown", std::string());
  r.endedField = j.value("endedField", std::string());
  r.endedValue = j.value("endedValue", 1);
  // The two are equal when both are empty or both are given, and either case is refused. scriptFor
  // relies on exactly one being set.
  if (r.endedShown.empty() == r.endedField.empty())
    throw std::runtime_error("give one of endedShown and endedField");
  r.ambientSteps = strings(j, "ambientSteps");
  r.skipButtons = strings(j, "skipButtons");
  r.cosmeticTypes = strings(j, "cosmeticTypes");
  r.cosmeticFields = strings(j, "cosmeticFields");
  r.cosmeticKeys = strings(j, "cosmeticKeys");
  r.cosmeticObjects = strings(j, "cosmeticObjects");
  if (j.contains("devices"))
    for (const auto& d : j.at("devices")) {
      // Nested objects have their own key lists, and the suffix tells the reader which kind of
      // entry was wrong.
      knownKeys(d, {"name", "fields", "handlers"}, " in a device");
      r.devices.push_back(
          Rules::Device{required(d, "name", " in a device"), strings(d, "fields"), strings(d, "handlers")});
    }
  if (j.contains("locks"))
    for (const auto& l : j.at("locks")) {
      knownKeys(l, {"name", "flag", "clueViews", "clueWhen"}, " in a lock");
      r.locks.push_back(Rules::Lock{required(l, "name", " in a lock"), required(l, "flag", " in a lock"),
                                    strings(l, "clueViews"), l.value("clueWhen", std::string())});
    }
  r.deviceReads = strings(j, "deviceReads");
  r.hints = j.value("hints", false);
  return r;
}

}  // namespace

Rules rulesFor(const std::string& contentDir) {
  const std::filesystem::path file = std::filesystem::path(contentDir) / "explore.json";
  std::error_code ec;
  // This overload reports trouble through ec instead of throwing, and ec is not looked at: a path
  // that cannot be checked counts as absent, and the game's rules are used.
  if (!std::filesystem::exists(file, ec)) {
    try {
      return rulesFrom(game::exploreRules());
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("the game's rules: ") + e.what());
    }
  }
  std::ifstream in(file);
  // Parsing is inside the try along with the reading of the rules, so a syntax error and a missing
  // key both come out with the file's path in front.
  try {
    return rulesFrom(nlohmann::json::parse(in));
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace tobira::explore
