// A content folder sharing the shipped assets, whose game scene keeps only the first `length`
// entries of one array field of a controller (the object and its component share the name):
// the arrays' least lengths are checked against the shipped scene cut short.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "host/error.h"
#include "host/host.h"

namespace tobira::game {

class CutScene {
 public:
  CutScene(const std::string& controller, const std::string& field, std::size_t length) {
    namespace fs = std::filesystem;
    static int made = 0;
    const fs::path content = fs::path(TOBIRA_SOURCE_DIR) / "content";
    dir_ = fs::temp_directory_path() /
           ("tobira_cut_scene_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    for (const char* assets : {"pictures", "sounds", "ads"})
      if (fs::exists(content / assets)) fs::create_directory_symlink(content / assets, dir_ / assets);
    std::ifstream in(content / "scenes" / "GameScene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json& array = fieldsOf(scene, controller)[field];
    array.erase(array.begin() + static_cast<long>(length), array.end());
    std::ofstream(dir_ / "scenes" / "GameScene.json") << scene.dump(1);
  }
  ~CutScene() { std::filesystem::remove_all(dir_); }
  CutScene(const CutScene&) = delete;
  CutScene& operator=(const CutScene&) = delete;

  HostOptions options() const {
    HostOptions o;
    o.contentDir = dir_.string();
    return o;
  }

  // The loader's message, or empty when the scene loads.
  std::string load() const {
    Host host(options());
    try {
      host.loadSceneNow("GameScene");
    } catch (const ContentError& e) {
      return e.what();
    }
    return {};
  }

 private:
  static nlohmann::json& fieldsOf(nlohmann::json& scene, const std::string& controller) {
    for (auto& o : scene["objects"])
      if (o["name"] == controller)
        for (auto& c : o["components"])
          if (c["type"] == controller) return c["fields"];
    throw std::runtime_error("no " + controller + " in the game scene");
  }

  std::filesystem::path dir_;
};

}  // namespace tobira::game
