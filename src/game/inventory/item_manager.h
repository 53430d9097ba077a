// ItemManager: the items held, the states their uses leave, the inventory bar, the locks and the
// inspection panel.
#pragma once
#include <array>

#include "game/saved_flags.h"
#include "host/component.h"
#include "host/game_host.h"
#include "host/store.h"

namespace tobira::game {

struct Progress;

class ItemManager : public Component {
  TOBIRA_COMPONENT(ItemManager)

 public:
  ItemManager();

  static constexpr int kItems = 30;
  static constexpr int kSlots = 10;
  static constexpr int kCoinPlaces = 3;      // the three-slot coin lock
  static constexpr int kLastPlaces = 6;      // the six-slot item lock
  static constexpr int kSlotPictures = 5;    // empty, three tiers, item 12 combined (slot 2 only)
  static constexpr int kAboutPictures = 40;  // items 1 ... 30, then 37, 38, 39
  static constexpr int kSavedKeys = 58;

  // ---- State (inventory_state.cpp)
  // Held items: 0 not picked up, 1 picked up. haveItem21 alone is not saved.
  int haveItem1 = 0, haveItem2 = 0, haveItem3 = 0, haveItem4 = 0, haveItem5 = 0;
  int haveItem6 = 0, haveItem7 = 0, haveItem8 = 0, haveItem9 = 0, haveItem10 = 0;
  int haveItem11 = 0, haveItem12 = 0, haveItem13 = 0, haveItem14 = 0, haveItem15 = 0;
  int haveItem16 = 0, haveItem17 = 0, haveItem18 = 0, haveItem19 = 0, haveItem20 = 0;
  int haveItem21 = 0, haveItem22 = 0, haveItem23 = 0, haveItem24 = 0, haveItem25 = 0;
  int haveItem26 = 0, haveItem27 = 0, haveItem28 = 0, haveItem29 = 0, haveItem30 = 0;

  // Item states, saved; All() clears tanaopen_In ... cake_In.
  int tanaopen_In = 0, tanaopen2_In = 0, key_In = 0, key2_In = 0, candle_In = 0;
  int fire_In = 0, fire2_In = 0, water_In = 0, water2_In = 0, yogore_In = 0;
  int totte_In = 0, totte2_In = 0, tama_In = 0, tama2_In = 0, tama3_In = 0;
  int panel1_In = 0, panel2_In = 0, panel3_In = 0, panel2_1_In = 0, panel2_2_In = 0, panel2_3_In = 0;
  int rakugaki_In = 0, nezi_In = 0, nezi2_In = 0, wine_In = 0, penti_In = 0, kami_In = 0;
  int cake_In = 0;
  // Not saved, except awase_In.
  int coinmodosi_In = 0;  // item 9 has been given back and counts as used up
  int NoBack_In = 0;      // the inspection panel cannot be closed while set; distinct from MoveManager's
  int kabecoin_In = 0;    // item 9 is in the wall coin slot
  int awase_In = 0;       // items 12 and 13 have been combined
  int kabekori_In = 0;    // item 21 is in the wall coin slot

  // The selected inventory slot, 0 for none. Not saved.
  int item_Flame_Set = 0;

  // The locks' places: 0 empty, 1 ... 3 the coin from inventory slot 4, 6 or 8. Not saved.
  Array<int> Coin_In{kCoinPlaces}, Last_In{kLastPlaces};
  Array<SceneObject> Coin_Go{kCoinPlaces}, Last_Go{kLastPlaces};

  // Pickup objects, shown in the world while their item is not held.
  SceneObject Item1_Ari, Item2_Ari, Item3_Ari, Item4_Ari, Item5_Ari;
  SceneObject Item6_Ari, Item7_Ari, Item8_Ari, Item9_Ari, Item10_Ari;
  SceneObject Item11_Ari, Item12_Ari, Item13_Ari, Item14_Ari, Item15_Ari;
  SceneObject Item16_Ari, Item17_Ari, Item18_Ari, Item19_Ari, Item20_Ari;
  SceneObject Item21_Ari, Item22_Ari, Item23_Ari, Item24_Ari, Item25_Ari;
  SceneObject Item26_Ari, Item27_Ari, Item28_Ari, Item29_Ari, Item30_Ari;

  // The bar: the slot icons, their used-up marks (entry k - 1 for slot k) and the selection frame.
  SceneObject Item1_Icon, Item2_Icon, Item3_Icon, Item4_Icon, Item5_Icon;
  SceneObject Item6_Icon, Item7_Icon, Item8_Icon, Item9_Icon, Item10_Icon;
  Array<SceneObject> Item_Kesi{kSlots};
  SceneObject Item_Flame;
  // Per slot: entry 0 empty, 1 ... 3 the tiers; entry 4 of item2 is item 12 combined.
  Array<Picture> item1{kSlotPictures}, item2{kSlotPictures}, item3{kSlotPictures};
  Array<Picture> item4{kSlotPictures}, item5{kSlotPictures}, item6{kSlotPictures};
  Array<Picture> item7{kSlotPictures}, item8{kSlotPictures}, item9{kSlotPictures};
  Array<Picture> item10{kSlotPictures};

  // World objects that follow the item states.
  SceneObject Key_Go, KeyHiki_Go, Fire_Go, FireHiki_Go, Fire2_Go, Fire2Hiki_Go;
  SceneObject Yogore_Go, YogoreHiki_Go, Totte_Go, TotteHiki_Go, Totte2_Go, Totte2Hiki_Go;
  SceneObject Tama_Go, TamaHiki_Go, Tama2_Go, Tama2Hiki_Go, Tama3_Go, Tama3Hiki_Go;
  SceneObject Panel1_Go, Panel1Hiki_Go, Panel2_Go, Panel2Hiki_Go, Panel3_Go, Panel3Hiki_Go;
  SceneObject Panel2_1_Go, Panel2_1Hiki_Go, Panel2_2_Go, Panel2_2Hiki_Go, Panel2_3_Go, Panel2_3Hiki_Go;
  SceneObject Rakugaki_Go, Nezi_Go, NeziHiki_Go, Nezi2_Go, Nezi2Hiki_Go;
  SceneObject Wine_Go, WineHiki_Go, Penti_Go, PentiHiki_Go, Cake_Go, CakeHiki_Go;
  SceneObject kabecoin_Go, kabecoinHiki_Go, kabecoinHiki2_Go;
  SceneObject kabekori_Go, kabekoriHiki1_Go, kabekoriHiki2_Go;
  SceneObject dooropen_Go, dooropenhiki_Go, doorclose_Go, doorclosehiki_Go;
  SceneObject FireTenka_Go;  // the candle's flame, shown from the tap on

  Sound ItemGet, unlock, push1, fire_Oto, yogore_Oto, Kami_Oto;

  void start() override;
  void update() override;
  void All();

  // Which item flag has number n (1 ... 30); a bad number is a FatalError.
  int& held(int n);
  int held(int n) const;

  // ---- Slots and selection (item_slots.cpp)
  // Push_Item1Get ... Push_Item30Get and PushItem1sentaku ... PushItem10sentaku, bound under
  // those names.
  template <int N>
  void pushItemGet();
  template <int K>
  void pushItemSentaku();
  // The slot picture index the slot shows now: 0 empty, 1 ... 3 the tier, 4 item 12 combined.
  int slotEntry(int slot) const;

  // ---- Item uses and locks (item_uses.cpp)
  void AACandle_ari();
  void AAEmeraru_ari();
  void AKey_ari();
  void AKabe_ari();
  void AACake_ari();
  void AACoinnezi_ari();
  void AGia_ari();
  void AYogore_ari();
  void ARenti_ari();
  void ACoinmodosi_ari();
  void AAka_ari();
  void AKabecoin_ari();
  void ACoin_1();
  void ACoin_2();
  void ACoin_3();
  void ALast_1();
  void ALast_2();
  void ALast_3();
  void ALast_4();
  void ALast_5();
  void ALast_6();
  void CoinMiss();

  // ---- Inspection (item_inspection.cpp)
  SceneObject Item_Panel, About_Item, About_Item_Modori;
  Array<Picture> about_Item{kAboutPictures};

  void Push_About_Item();
  void Push_About_Item_Change();
  void Push_About_Item_End();

 private:
  // ---- State
  SoundPlayer audioSource;  // the own object's player; set at start, not a scene field
  SceneObject conect;       // "MoveManager"
  SavedFlags<ItemManager, kSavedKeys> saved_;

  void showWorldObjects();
  void saveState();
  // MoveManager's field, 0 while there is no MoveManager.
  int moveState(int Progress::*field) const;

  // ---- Slots
  void Flame_Display();
  void pickUp(int n);
  void selectSlot(int slot);
  void showMarks();
  void showSlotPictures();
  void showPickups();
  bool usedUp(int slot) const;
  bool tierUsedUp(int slot, int tier) const;
  bool coinInAnyLock(int kind) const;
  SceneObject& icon(int slot);
  Array<Picture>& slotPictures(int slot);
  SceneObject& pickupObject(int n);
  // Clears the selection, as the uses that consume the selected item do.
  void consumeSelection();

  // ---- Uses
  void CANDLE();
  void COIN(int coinNo);
  void LAST(int lastNo);
  void putOrTakeCoin(Array<int>& places, int place);
  // Sets a one-off state when `slot` is selected and the state is still 0; true when it did.
  bool useOnce(int& state, int slot, Sound sound);
  void showLockContents();

  static void bindState(Binder<ItemManager>& b);
  static void bindSlots(Binder<ItemManager>& b);
  static void bindUses(Binder<ItemManager>& b);
  static void bindInspection(Binder<ItemManager>& b);
};

}  // namespace tobira::game
