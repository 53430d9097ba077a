// The inspection panel: a large picture of the selected item, its second pictures and combining.
#include "game/inventory/item_manager.h"

namespace tobira::game {
namespace {

using IM = ItemManager;

constexpr Vec3 kPanelOpen{0, 40, 0};
constexpr Vec3 kPanelClosed{-500, 0, 0};

// Entries of about_Item besides items 1 ... 30.
constexpr int kItem11Second = 37;
constexpr int kItem7Second = 38;
constexpr int kCombined = 39;
constexpr int kCombineA = 12, kCombineB = 13;  // combined with the other one's slot selected

constexpr int slotOf(int item) {
  return (item - 1) % ItemManager::kSlots + 1;
}

}  // namespace

void ItemManager::bindInspection(Binder<ItemManager>& b) {
  TOBIRA_FIELD(b, IM, Item_Panel);
  TOBIRA_FIELD(b, IM, About_Item);
  TOBIRA_FIELD(b, IM, About_Item_Modori);
  TOBIRA_FIELD(b, IM, about_Item, kAboutPictures);
  TOBIRA_HANDLER(b, IM, Push_About_Item);
  TOBIRA_HANDLER(b, IM, Push_About_Item_Change);
  TOBIRA_HANDLER(b, IM, Push_About_Item_End);
}

void ItemManager::Push_About_Item() {
  Item_Panel.setLocalPosition(kPanelOpen);
  About_Item_Modori.show();
  const int k = item_Flame_Set;
  if (k < 1 || k > kSlots) return;  // nothing selected: the panel keeps its last picture
  // The item the slot shows: its highest tier held.
  switch (slotEntry(k)) {
    case 3:
      About_Item.setPicture(about_Item[k + 20]);
      break;
    case 4:
      About_Item.setPicture(about_Item[kCombined]);
      break;
    case 2:
      About_Item.setPicture(about_Item[k + 10]);
      break;
    case 1:
      About_Item.setPicture(about_Item[k]);
      break;
    default:
      break;
  }
}

void ItemManager::Push_About_Item_Change() {
  const Picture shown = About_Item.picture();
  // Only the other item's slot number is checked, not what that slot shows.
  if ((shown == about_Item[kCombineA] && item_Flame_Set == slotOf(kCombineB)) ||
      (shown == about_Item[kCombineB] && item_Flame_Set == slotOf(kCombineA))) {
    About_Item.setPicture(about_Item[kCombined]);
    audioSource.playOneShot(ItemGet);
    awase_In = 1;
  } else if (shown == about_Item[7]) {
    About_Item.setPicture(about_Item[kItem7Second]);
    audioSource.playOneShot(Kami_Oto);
  } else if (shown == about_Item[11]) {
    About_Item.setPicture(about_Item[kItem11Second]);
  }
}

void ItemManager::Push_About_Item_End() {
  if (NoBack_In != 0) return;
  Item_Panel.setLocalPosition(kPanelClosed);
  About_Item_Modori.hide();
}

}  // namespace tobira::game
