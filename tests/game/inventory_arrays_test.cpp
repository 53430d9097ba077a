// ItemManager's arrays: the shipped scene with one array cut short is refused, naming the field,
// and the numbered items and slots are reached only through checked lookups.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/inventory/item_manager.h"
#include "host/error.h"
#include "host/host.h"

namespace tobira::game {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(TOBIRA_SOURCE_DIR) / "content";

nlohmann::json& itemManagerFields(nlohmann::json& scene) {
  for (auto& o : scene["objects"])
    if (o["name"] == "ItemManager")
      for (auto& c : o["components"])
        if (c["type"] == "ItemManager") return c["fields"];
  throw std::runtime_error("no ItemManager in the game scene");
}

// A content folder sharing the shipped assets, with a game scene whose `field` keeps only its
// first `length` entries.
class CutScene {
 public:
  CutScene(const std::string& field, std::size_t length) {
    dir_ = fs::temp_directory_path() / ("tobira_inventory_arrays_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    for (const char* assets : {"pictures", "sounds", "ads"})
      if (fs::exists(kContent / assets)) fs::create_directory_symlink(kContent / assets, dir_ / assets);
    std::ifstream in(kContent / "scenes" / "GameScene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json& array = itemManagerFields(scene)[field];
    array.erase(array.begin() + static_cast<long>(length), array.end());
    std::ofstream(dir_ / "scenes" / "GameScene.json") << scene.dump(1);
  }
  ~CutScene() { fs::remove_all(dir_); }

  // The loader's message, or empty when the scene loads.
  std::string load() const {
    HostOptions options;
    options.contentDir = dir_.string();
    Host host(std::move(options));
    try {
      host.loadSceneNow("GameScene");
    } catch (const ContentError& e) {
      return e.what();
    }
    return {};
  }

 private:
  fs::path dir_;
};

TEST(InventoryArrays, SceneWithAShortArrayIsRefusedNamingTheField) {
  struct Case {
    const char* field;
    std::size_t length;
    std::size_t least;
  };
  for (const Case& c : {Case{"item2", 4, 5}, Case{"item7", 3, 4}, Case{"about_Item", 39, 40},
                        Case{"Coin_Go", 2, 3}, Case{"Last_Go", 5, 6}, Case{"Item_Kesi", 9, 10}}) {
    SCOPED_TRACE(c.field);
    const std::string error = CutScene(c.field, c.length).load();
    EXPECT_NE(error.find(std::string("field ItemManager.") + c.field), std::string::npos) << error;
    EXPECT_NE(error.find("the code uses at least " + std::to_string(c.least)), std::string::npos) << error;
  }
}

TEST(InventoryArrays, SlotsOtherThanTheSecondNeedNoFifthPicture) {
  EXPECT_EQ(CutScene("item1", 4).load(), "");
}

TEST(InventoryArrays, ItemAndSlotNumbersAreChecked) {
  ItemManager im;
  im.haveItem30 = 1;
  EXPECT_EQ(im.held(30), 1);
  EXPECT_THROW(im.held(0), FatalError);
  EXPECT_THROW(im.held(31), FatalError);
  EXPECT_THROW(im.slotEntry(0), FatalError);
  EXPECT_THROW(im.slotEntry(11), FatalError);
}

}  // namespace
}  // namespace tobira::game
