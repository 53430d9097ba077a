// ButtonPassManager's arrays: the shipped scene with one device array cut short is refused at
// load, naming the field, before any tap could reach past its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/error.h"
#include "host/host.h"

namespace tobira::game {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(TOBIRA_SOURCE_DIR) / "content";

nlohmann::json& deviceFields(nlohmann::json& scene) {
  for (auto& o : scene["objects"])
    if (o["name"] == "ButtonPassManager")
      for (auto& c : o["components"])
        if (c["type"] == "ButtonPassManager") return c["fields"];
  throw std::runtime_error("no ButtonPassManager in the game scene");
}

// The loader's message for the shipped game scene with `field` cut to its first `length`
// entries, or empty when the scene loads.
std::string loadCut(const std::string& field, std::size_t length) {
  const fs::path dir = fs::temp_directory_path() / ("tobira_device_arrays_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  for (const char* assets : {"pictures", "sounds", "ads"})
    if (fs::exists(kContent / assets)) fs::create_directory_symlink(kContent / assets, dir / assets);
  std::ifstream in(kContent / "scenes" / "GameScene.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  nlohmann::json& array = deviceFields(scene)[field];
  array.erase(array.begin() + static_cast<long>(length), array.end());
  std::ofstream(dir / "scenes" / "GameScene.json") << scene.dump(1);

  std::string error;
  {
    HostOptions options;
    options.contentDir = dir.string();
    Host host(std::move(options));
    try {
      host.loadSceneNow("GameScene");
    } catch (const ContentError& e) {
      error = e.what();
    }
  }
  fs::remove_all(dir);
  return error;
}

TEST(DeviceArrays, SceneWithAShortDeviceArrayIsRefusedNamingTheField) {
  struct Case {
    const char* field;
    std::size_t length;
    std::size_t least;
  };
  // Dial set 4 turns through eight faces although its array is made with six.
  for (const Case& c : {Case{"Change4_Sp", 6, 8}, Case{"Change1_Go", 4, 5}, Case{"Gia_Sp", 11, 12},
                        Case{"Button3_Sp", 4, 5}, Case{"Tika1_Go", 3, 4}, Case{"Iroiro2_Go", 1, 2},
                        Case{"Iroiro1_4_Sp", 3, 4}, Case{"Tentou1_In", 6, 7}}) {
    SCOPED_TRACE(c.field);
    const std::string error = loadCut(c.field, c.length);
    EXPECT_NE(error.find(std::string("field ButtonPassManager.") + c.field), std::string::npos) << error;
    EXPECT_NE(error.find("the code uses at least " + std::to_string(c.least)), std::string::npos) << error;
  }
}

TEST(DeviceArrays, ArraysMayBeShorterThanBuiltWhenTheDeviceUsesLess) {
  // Dial set 2 turns through three faces, tile set 2 has two tiles.
  EXPECT_EQ(loadCut("Change2_Sp", 3), "");
  EXPECT_EQ(loadCut("Iroiro2_Go", 2), "");
}

}  // namespace
}  // namespace tobira::game
