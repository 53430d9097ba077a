// The inventory bar: pickups, the slot pictures, the used-up marks, the selection and its frame.
#include <iterator>
#include <string>
#include <utility>

#include "game/inventory/item_manager.h"
#include "game/navigation/progress.h"

namespace tobira::game {
namespace {

using IM = ItemManager;

constexpr int kTierItems = 10;  // item k, k + 10 and k + 20 share slot k
// This is the one item that can be picked up again while its flag is still 1; pickUp and
// showPickups both treat it apart.
constexpr int kReturnedCoinItem = 9;

// Order matters in these three tables, as the position is the only link to a number: entry 0 is
// slot 1 or item 1.
constexpr SceneObject IM::*kIcons[] = {
    &IM::Item1_Icon, &IM::Item2_Icon, &IM::Item3_Icon, &IM::Item4_Icon, &IM::Item5_Icon,
    &IM::Item6_Icon, &IM::Item7_Icon, &IM::Item8_Icon, &IM::Item9_Icon, &IM::Item10_Icon,
};
constexpr Array<Picture> IM::*kSlotPictureArrays[] = {
    &IM::item1, &IM::item2, &IM::item3, &IM::item4, &IM::item5,
    &IM::item6, &IM::item7, &IM::item8, &IM::item9, &IM::item10,
};
constexpr SceneObject IM::*kPickups[] = {
    &IM::Item1_Ari,  &IM::Item2_Ari,  &IM::Item3_Ari,  &IM::Item4_Ari,  &IM::Item5_Ari,  &IM::Item6_Ari,
    &IM::Item7_Ari,  &IM::Item8_Ari,  &IM::Item9_Ari,  &IM::Item10_Ari, &IM::Item11_Ari, &IM::Item12_Ari,
    &IM::Item13_Ari, &IM::Item14_Ari, &IM::Item15_Ari, &IM::Item16_Ari, &IM::Item17_Ari, &IM::Item18_Ari,
    &IM::Item19_Ari, &IM::Item20_Ari, &IM::Item21_Ari, &IM::Item22_Ari, &IM::Item23_Ari, &IM::Item24_Ari,
    &IM::Item25_Ari, &IM::Item26_Ari, &IM::Item27_Ari, &IM::Item28_Ari, &IM::Item29_Ari, &IM::Item30_Ari,
};
// These checks compare lengths, so a missing entry stops the build but two swapped entries do not.
static_assert(std::size(kIcons) == IM::kSlots && std::size(kSlotPictureArrays) == IM::kSlots);
static_assert(std::size(kPickups) == IM::kItems);

// Where the selection frame sits for item_Flame_Set 0 ... 10: parked right of the bar for none,
// then two rows of five.
constexpr Vec3 kFramePositions[] = {
    {300, -252, 0},  {-143, -264, 0}, {-72, -264, 0}, {0, -264, 0},  {72, -264, 0},  {143, -264, 0},
    {-143, -339, 0}, {-72, -339, 0},  {0, -339, 0},   {72, -339, 0}, {143, -339, 0},
};
// One more than the slots, because entry 0 is the place for no selection.
static_assert(std::size(kFramePositions) == IM::kSlots + 1);

[[noreturn]] void badSlot(int slot) {
  throw FatalError("ItemManager: no inventory slot " + std::to_string(slot) + " (slots are 1 ... 10)");
}

template <std::size_t... I>
void bindPickups(Binder<IM>& b, std::index_sequence<I...>) {
  (b.template handler<&IM::pushItemGet<int(I) + 1>>(("Push_Item" + std::to_string(I + 1) + "Get").c_str()),
   ...);
}

template <std::size_t... I>
void bindSelection(Binder<IM>& b, std::index_sequence<I...>) {
  (b.template handler<&IM::pushItemSentaku<int(I) + 1>>(
       ("PushItem" + std::to_string(I + 1) + "sentaku").c_str()),
   ...);
}

}  // namespace

void ItemManager::bindSlots(Binder<ItemManager>& b) {
  TOBIRA_FIELD(b, IM, Item1_Ari);
  TOBIRA_FIELD(b, IM, Item2_Ari);
  TOBIRA_FIELD(b, IM, Item3_Ari);
  TOBIRA_FIELD(b, IM, Item4_Ari);
  TOBIRA_FIELD(b, IM, Item5_Ari);
  TOBIRA_FIELD(b, IM, Item6_Ari);
  TOBIRA_FIELD(b, IM, Item7_Ari);
  TOBIRA_FIELD(b, IM, Item8_Ari);
  TOBIRA_FIELD(b, IM, Item9_Ari);
  TOBIRA_FIELD(b, IM, Item10_Ari);
  TOBIRA_FIELD(b, IM, Item11_Ari);
  TOBIRA_FIELD(b, IM, Item12_Ari);
  TOBIRA_FIELD(b, IM, Item13_Ari);
  TOBIRA_FIELD(b, IM, Item14_Ari);
  TOBIRA_FIELD(b, IM, Item15_Ari);
  TOBIRA_FIELD(b, IM, Item16_Ari);
  TOBIRA_FIELD(b, IM, Item17_Ari);
  TOBIRA_FIELD(b, IM, Item18_Ari);
  TOBIRA_FIELD(b, IM, Item19_Ari);
  TOBIRA_FIELD(b, IM, Item20_Ari);
  TOBIRA_FIELD(b, IM, Item21_Ari);
  TOBIRA_FIELD(b, IM, Item22_Ari);
  TOBIRA_FIELD(b, IM, Item23_Ari);
  TOBIRA_FIELD(b, IM, Item24_Ari);
  TOBIRA_FIELD(b, IM, Item25_Ari);
  TOBIRA_FIELD(b, IM, Item26_Ari);
  TOBIRA_FIELD(b, IM, Item27_Ari);
  TOBIRA_FIELD(b, IM, Item28_Ari);
  TOBIRA_FIELD(b, IM, Item29_Ari);
  TOBIRA_FIELD(b, IM, Item30_Ari);

  TOBIRA_FIELD(b, IM, Item1_Icon);
  TOBIRA_FIELD(b, IM, Item2_Icon);
  TOBIRA_FIELD(b, IM, Item3_Icon);
  TOBIRA_FIELD(b, IM, Item4_Icon);
  TOBIRA_FIELD(b, IM, Item5_Icon);
  TOBIRA_FIELD(b, IM, Item6_Icon);
  TOBIRA_FIELD(b, IM, Item7_Icon);
  TOBIRA_FIELD(b, IM, Item8_Icon);
  TOBIRA_FIELD(b, IM, Item9_Icon);
  TOBIRA_FIELD(b, IM, Item10_Icon);
  TOBIRA_FIELD(b, IM, Item_Kesi, kSlots);
  TOBIRA_FIELD(b, IM, Item_Flame);

  // Entries 0 ... 3 of every slot; entry 4 of slot 2 alone.
  TOBIRA_FIELD(b, IM, item1, 4);
  TOBIRA_FIELD(b, IM, item2, 5);
  TOBIRA_FIELD(b, IM, item3, 4);
  TOBIRA_FIELD(b, IM, item4, 4);
  TOBIRA_FIELD(b, IM, item5, 4);
  TOBIRA_FIELD(b, IM, item6, 4);
  TOBIRA_FIELD(b, IM, item7, 4);
  TOBIRA_FIELD(b, IM, item8, 4);
  TOBIRA_FIELD(b, IM, item9, 4);
  TOBIRA_FIELD(b, IM, item10, 4);

  bindPickups(b, std::make_index_sequence<kItems>{});
  bindSelection(b, std::make_index_sequence<kSlots>{});
  // putOrTakeCoin clears item_Flame_Set without moving the frame, so it relies on this step to
  // park it.
  TOBIRA_STEP(b, IM, Flame_Display);
}

// Slots count from 1 and the table from 0, so slot 10 reads entry 9. The check comes first because
// 0 would index before the table.
SceneObject& ItemManager::icon(int slot) {
  if (slot < 1 || slot > kSlots) badSlot(slot);
  return this->*kIcons[slot - 1];
}

Array<Picture>& ItemManager::slotPictures(int slot) {
  if (slot < 1 || slot > kSlots) badSlot(slot);
  return this->*kSlotPictureArrays[slot - 1];
}

// The result of held is dropped on purpose: the call is there to throw on a number outside 1 ...
// 30 before the table is indexed.
SceneObject& ItemManager::pickupObject(int n) {
  held(n);  // checks the number
  return this->*kPickups[n - 1];
}

template <int N>
void ItemManager::pushItemGet() {
  static_assert(N >= 1 && N <= kItems);
  pickUp(N);
}

template <int K>
void ItemManager::pushItemSentaku() {
  static_assert(K >= 1 && K <= kSlots);
  selectSlot(K);
}

// The flag is taken by reference, so the write lands in the haveItem field itself. The pickup
// object and the slot picture are not touched here; showPickups and showSlotPictures derive them
// from the flags.
void ItemManager::pickUp(int n) {
  int& flag = held(n);
  if (n == kReturnedCoinItem) {
    // Taking item 9 again, even while held, makes a given-back coin usable again.
    if (flag == 0) flag = 1;
    audioSource.playOneShot(ItemGet);
    // Undoes ACoinmodosi_ari: the slot 9 mark goes, unless the coin is in the wall slot, and
    // showPickups hides the world object again.
    coinmodosi_In = 0;
    return;
  }
  // A repeated tap on an item already held stays silent.
  if (flag != 0) return;
  flag = 1;
  audioSource.playOneShot(ItemGet);
}

// Tapping an empty slot keeps the earlier selection. Used-up marks are not consulted, so a marked
// slot can still be selected. A newly picked up item becomes selectable once showSlotPictures has
// replaced the empty picture.
void ItemManager::selectSlot(int slot) {
  // Only the picture tells an empty slot: entry 0 of its array.
  if (!(icon(slot).picture() == slotPictures(slot)[0])) item_Flame_Set = slot;
  Flame_Display();
}

void ItemManager::Flame_Display() {
  // An out-of-range selection leaves the frame where it is instead of reading past the position
  // table.
  if (item_Flame_Set < 0 || item_Flame_Set > kSlots) return;
  Item_Flame.setLocalPosition(kFramePositions[item_Flame_Set]);
}

void ItemManager::consumeSelection() {
  item_Flame_Set = 0;
  Flame_Display();
}

// Tests run from the highest tier down, so the first hit wins. With items 2 and 12 held, slot 2
// gives 2, or 4 once awase_In is 1; with item 22 held too it gives 3 whatever awase_In says.
// Push_About_Item switches on the same numbers.
int ItemManager::slotEntry(int slot) const {
  if (slot < 1 || slot > kSlots) badSlot(slot);
  if (held(slot + 2 * kTierItems) == 1) return 3;
  if (held(slot + kTierItems) == 1) return slot == 2 && awase_In == 1 ? 4 : 2;
  if (held(slot) == 1) return 1;
  return 0;
}

// Expects kind 1 ... 3; 0 would match an empty place. Both locks are searched because they draw on
// the same coins.
bool ItemManager::coinInAnyLock(int kind) const {
  for (int i = 0; i < kCoinPlaces; ++i)
    if (Coin_In[i] == kind) return true;
  for (int i = 0; i < kLastPlaces; ++i)
    if (Last_In[i] == kind) return true;
  return false;
}

// The condition under which slot `slot` marks its item of `tier` as used up.
bool ItemManager::tierUsedUp(int slot, int tier) const {
  // Slots 4, 6 and 8 pass kinds 1, 2 and 3, matching what putOrTakeCoin stores. Those marks vanish
  // when the coin is taken out, since nothing is remembered here.
  if (tier == 1) {
    switch (slot) {
      case 1:
        return fire_In == 1;
      case 2:
        return tama3_In == 1;
      case 3:
        return cake_In == 1;
      case 4:
        return coinInAnyLock(1);
      case 5:
        return yogore_In == 1;
      case 6:
        return coinInAnyLock(2);
      case 7:
        // Item 7 has no state of its own here; holding item 8 is what marks it as used.
        return haveItem8 == 1;
      case 8:
        return coinInAnyLock(3);
      case 9:
        return coinmodosi_In == 1 || kabecoin_In == 1;
      case 10:
        return tama2_In == 1;
    }
  } else if (tier == 2) {
    switch (slot) {
      case 1:
        // moveState gives 0 while there is no MoveManager, so the mark stays off then.
        return moveState(&Progress::t2open) == 1;
      case 2:
        return key_In == 1;
      case 3:
        // Combining spends item 13, while item 12 stays unmarked until key_In is set.
        return awase_In == 1;
      case 5:
        return tama_In == 1;
      case 7:
        return nezi2_In == 1;
      case 10:
        return moveState(&Progress::kori_In) == 1;
    }
  } else if (tier == 3) {
    switch (slot) {
      case 1:
        return kabekori_In == 1;
      case 2:
        return moveState(&Progress::door) == 1;
    }
  }
  // Slot and tier pairs without a case, such as slot 4 in tier 2 (item 14), never get a mark.
  return false;
}

bool ItemManager::usedUp(int slot) const {
  // With items 1 and 21 held but not 11, either fire_In or kabekori_In marks slot 1; once 11 is
  // held as well, kabekori_In alone decides. Tier 1 is not checked for being held.
  const bool tier2 = held(slot + kTierItems) == 1;
  const bool tier3 = held(slot + 2 * kTierItems) == 1;
  // A tier 3 item without the tier 2 one still lets the tier 1 condition show the mark.
  return (!tier2 && tierUsedUp(slot, 1)) || (tier2 && !tier3 && tierUsedUp(slot, 2)) ||
         (tier3 && tierUsedUp(slot, 3));
}

void ItemManager::showMarks() {
  for (int k = 1; k <= kSlots; ++k) Item_Kesi[k - 1].setActive(usedUp(k));
}

// Writes the pictures that selectSlot later compares with entry 0. Entry 4 can come up for slot 2
// alone, the one array bound with five entries.
void ItemManager::showSlotPictures() {
  for (int k = 1; k <= kSlots; ++k) icon(k).setPicture(slotPictures(k)[slotEntry(k)]);
}

void ItemManager::showPickups() {
  for (int n = 1; n <= kItems; ++n) {
    bool shown = held(n) != 1;
    // A given-back item 9 keeps its flag at 1, so the flag alone would leave its object hidden and
    // the coin could not be taken again.
    if (n == kReturnedCoinItem && coinmodosi_In != 0) shown = true;
    pickupObject(n).setActive(shown);
  }
}

}  // namespace tobira::game
