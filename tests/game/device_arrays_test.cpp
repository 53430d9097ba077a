// ButtonPassManager's arrays: the shipped scene with one device array cut short is refused at
// load, naming the field, before any tap could reach past its end.
#include <gtest/gtest.h>

#include <string>

#include "cut_scene.h"

namespace tobira::game {
namespace {

std::string loadCut(const std::string& field, std::size_t length) {
  return CutScene("ButtonPassManager", field, length).load();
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
