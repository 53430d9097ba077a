// MoveManager's picture arrays of the timed events: a game scene giving exactly the entries the
// steps show loads and plays them, one entry fewer is refused naming the field.
#include <gtest/gtest.h>

#include <string>

#include "cut_scene.h"
#include "game/navigation/move_manager.h"
#include "host/error.h"
#include "host/host.h"

namespace tobira::game {
namespace {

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
      CutScene cut("MoveManager", c.field, c.least);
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
    CutScene shorter("MoveManager", c.field, c.least - 1);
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
