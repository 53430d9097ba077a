// ItemManager's arrays: the shipped scene with one array cut short is refused, naming the field,
// and the numbered items and slots are reached only through checked lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cut_scene.h"
#include "game/inventory/item_manager.h"
#include "host/error.h"
#include "host/host.h"

namespace tobira::game {
namespace {

TEST(InventoryArrays, SceneWithAShortArrayIsRefusedNamingTheField) {
  struct Case {
    const char* field;
    std::size_t length;
    std::size_t least;
  };
  for (const Case& c : {Case{"item2", 4, 5}, Case{"item7", 3, 4}, Case{"about_Item", 39, 40},
                        Case{"Coin_Go", 2, 3}, Case{"Last_Go", 5, 6}, Case{"Item_Kesi", 9, 10}}) {
    SCOPED_TRACE(c.field);
    const std::string error = CutScene("ItemManager", c.field, c.length).load();
    EXPECT_NE(error.find(std::string("field ItemManager.") + c.field), std::string::npos) << error;
    EXPECT_NE(error.find("the code uses at least " + std::to_string(c.least)), std::string::npos) << error;
  }
}

TEST(InventoryArrays, SlotsOtherThanTheSecondNeedNoFifthPicture) {
  EXPECT_EQ(CutScene("ItemManager", "item1", 4).load(), "");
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
