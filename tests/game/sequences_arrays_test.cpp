// MoveManager's picture arrays of the timed events: a game scene giving exactly the entries the
// steps show loads and plays them, one entry fewer is refused naming the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/navigation/move_manager.h"
#include "host/error.h"
#include "host/host.h"

namespace tobira::game {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(TOBIRA_SOURCE_DIR) / "content";

// A content folder sharing the shipped assets, whose game scene keeps only the first `length`
// entries of MoveManager's `field`.
class CutScene {
 public:
  CutScene(const std::string& field, std::size_t length) {
    dir_ = fs::temp_directory_path() / ("tobira_sequences_arrays_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    for (const char* assets : {"pictures", "sounds", "ads"})
      if (fs::exists(kContent / assets)) fs::create_directory_symlink(kContent / assets, dir_ / assets);
    std::ifstream in(kContent / "scenes" / "GameScene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& o : scene["objects"])
      if (o["name"] == "MoveManager")
        for (auto& c : o["components"])
          if (c["type"] == "MoveManager") {
            nlohmann::json& array = c["fields"][field];
            array.erase(array.begin() + static_cast<long>(length), array.end());
          }
    std::ofstream(dir_ / "scenes" / "GameScene.json") << scene.dump(1);
  }
  ~CutScene() { fs::remove_all(dir_); }

  HostOptions options() const {
    HostOptions o;
    o.contentDir = dir_.string();
    return o;
  }

 private:
  fs::path dir_;
};

TEST(SequencesArrays, TheEntriesTheStepsShowAreEnough) {
  struct Case {
    const char* field;
    std::size_t least;
    void (MoveManager::*start)();
    double seconds;  // long enough for the chain to show every entry
  };
  for (const Case& c : {Case{"ClockHari_Sp", 10, &MoveManager::AAAClockSwich, 14.0},
                        Case{"Book1_Sp", 10, &MoveManager::AAPush_Book1_1, 0.0},
                        Case{"DoorMove_Sp", 6, &MoveManager::AButton_Move, 1.5}}) {
    SCOPED_TRACE(c.field);
    {
      CutScene cut(c.field, c.least);
      Host host(cut.options());
      ASSERT_NO_THROW(host.loadSceneNow("GameScene"));
      host.frame();
      MoveManager* mm = host.find("MoveManager").component<MoveManager>();
      ASSERT_NE(mm, nullptr);
      EXPECT_NO_THROW({
        (mm->*c.start)();
        for (int f = 0; f < static_cast<int>(c.seconds * 60) + 2; ++f) host.frame();
      });
    }
    CutScene shorter(c.field, c.least - 1);
    Host host(shorter.options());
    try {
      host.loadSceneNow("GameScene");
      ADD_FAILURE() << "a scene with " << c.least - 1 << " entries loaded";
    } catch (const ContentError& e) {
      const std::string error = e.what();
      EXPECT_NE(error.find(std::string("field MoveManager.") + c.field), std::string::npos) << error;
      EXPECT_NE(error.find("the code uses at least " + std::to_string(c.least)), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace tobira::game
