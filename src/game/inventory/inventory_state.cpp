// ItemManager's descriptor, start step, frame step, save and reset: the inventory's state.
#include <iterator>
#include <string>
#include <string_view>

#include "game/inventory/item_manager.h"
#include "game/navigation/progress.h"

namespace tobira::game {
namespace {

using IM = ItemManager;

// Position is meaning here: held(n) reads entry n - 1, so haveItem1 has to stay first and no entry
// may be moved.
constexpr int IM::*kHeld[] = {
    &IM::haveItem1,  &IM::haveItem2,  &IM::haveItem3,  &IM::haveItem4,  &IM::haveItem5,  &IM::haveItem6,
    &IM::haveItem7,  &IM::haveItem8,  &IM::haveItem9,  &IM::haveItem10, &IM::haveItem11, &IM::haveItem12,
    &IM::haveItem13, &IM::haveItem14, &IM::haveItem15, &IM::haveItem16, &IM::haveItem17, &IM::haveItem18,
    &IM::haveItem19, &IM::haveItem20, &IM::haveItem21, &IM::haveItem22, &IM::haveItem23, &IM::haveItem24,
    &IM::haveItem25, &IM::haveItem26, &IM::haveItem27, &IM::haveItem28, &IM::haveItem29, &IM::haveItem30,
};
// Catches a missing or extra entry, but not two entries in the wrong order.
static_assert(std::size(kHeld) == IM::kItems);

// Load and save order. Item 21 is not saved.
constexpr SavedFlag<IM> kSaved[] = {
    {"KEY_HAVEITEM1", &IM::haveItem1},    {"KEY_HAVEITEM2", &IM::haveItem2},
    {"KEY_HAVEITEM3", &IM::haveItem3},    {"KEY_HAVEITEM4", &IM::haveItem4},
    {"KEY_HAVEITEM5", &IM::haveItem5},    {"KEY_HAVEITEM6", &IM::haveItem6},
    {"KEY_HAVEITEM7", &IM::haveItem7},    {"KEY_HAVEITEM8", &IM::haveItem8},
    {"KEY_HAVEITEM9", &IM::haveItem9},    {"KEY_HAVEITEM10", &IM::haveItem10},
    {"KEY_HAVEITEM11", &IM::haveItem11},  {"KEY_HAVEITEM12", &IM::haveItem12},
    {"KEY_HAVEITEM13", &IM::haveItem13},  {"KEY_HAVEITEM14", &IM::haveItem14},
    {"KEY_HAVEITEM15", &IM::haveItem15},  {"KEY_HAVEITEM16", &IM::haveItem16},
    {"KEY_HAVEITEM17", &IM::haveItem17},  {"KEY_HAVEITEM18", &IM::haveItem18},
    {"KEY_HAVEITEM19", &IM::haveItem19},  {"KEY_HAVEITEM20", &IM::haveItem20},
    {"KEY_HAVEITEM22", &IM::haveItem22},  {"KEY_HAVEITEM23", &IM::haveItem23},
    {"KEY_HAVEITEM24", &IM::haveItem24},  {"KEY_HAVEITEM25", &IM::haveItem25},
    {"KEY_HAVEITEM26", &IM::haveItem26},  {"KEY_HAVEITEM27", &IM::haveItem27},
    {"KEY_HAVEITEM28", &IM::haveItem28},  {"KEY_HAVEITEM29", &IM::haveItem29},
    {"KEY_HAVEITEM30", &IM::haveItem30},  {"KEY_TANAOPEN", &IM::tanaopen_In},
    {"KEY_TANAOPEN2", &IM::tanaopen2_In}, {"KEY_KEY", &IM::key_In},
    {"KEY_KEY2", &IM::key2_In},           {"KEY_FIRE", &IM::fire_In},
    {"KEY_FIRE2", &IM::fire2_In},         {"KEY_WATER", &IM::water_In},
    {"KEY_WATER2", &IM::water2_In},       {"KEY_YOGORE", &IM::yogore_In},
    {"KEY_TOTTE", &IM::totte_In},         {"KEY_TOTTE2", &IM::totte2_In},
    {"KEY_CANDLE", &IM::candle_In},       {"KEY_TAMA", &IM::tama_In},
    {"KEY_TAMA2", &IM::tama2_In},         {"KEY_TAMA3", &IM::tama3_In},
    {"KEY_PANEL1", &IM::panel1_In},       {"KEY_PANEL2", &IM::panel2_In},
    {"KEY_PANEL3", &IM::panel3_In},       {"KEY_PANEL2_1", &IM::panel2_1_In},
    {"KEY_PANEL2_2", &IM::panel2_2_In},   {"KEY_PANEL2_3", &IM::panel2_3_In},
    {"KEY_RAKUGAKI", &IM::rakugaki_In},   {"KEY_NEZI", &IM::nezi_In},
    {"KEY_NEZI2", &IM::nezi2_In},         {"KEY_WINE", &IM::wine_In},
    {"KEY_PENTI", &IM::penti_In},         {"KEY_KAMI", &IM::kami_In},
    {"KEY_CAKE", &IM::cake_In},           {"KEY_AWASE", &IM::awase_In},
};
// Guards the number of rows only; a key paired with the wrong field would still compile. Renaming
// a key cuts the link to values already stored under the old name.
static_assert(std::size(kSaved) == IM::kSavedKeys);

// The item states All clears besides the held items: tanaopen_In ... cake_In, awase_In, kabekori_In.
constexpr int IM::*kResetByAll[] = {
    &IM::tanaopen_In, &IM::tanaopen2_In, &IM::key_In,      &IM::key2_In,     &IM::candle_In, &IM::fire_In,
    &IM::fire2_In,    &IM::water_In,     &IM::water2_In,   &IM::yogore_In,   &IM::totte_In,  &IM::totte2_In,
    &IM::tama_In,     &IM::tama2_In,     &IM::tama3_In,    &IM::panel1_In,   &IM::panel2_In, &IM::panel3_In,
    &IM::panel2_1_In, &IM::panel2_2_In,  &IM::panel2_3_In, &IM::rakugaki_In, &IM::nezi_In,   &IM::nezi2_In,
    &IM::wine_In,     &IM::penti_In,     &IM::kami_In,     &IM::cake_In,     &IM::awase_In,  &IM::kabekori_In,
};

// A world object pair shown while its state is exactly 1; `second` may be absent.
struct WorldPair {
  // Compared with exactly 1, so 0, 2 or any other value hides the pair.
  int IM::*state;
  SceneObject IM::*first;
  // Null in the rakugaki_In row, so it has to be tested before use.
  SceneObject IM::*second;
};

// Each row has its own state and objects, so the order of rows does not matter. kabecoin_In and
// kabekori_In are left out because they drive three objects each and share the door;
// showWorldObjects() handles them after the table.
constexpr WorldPair kWorld[] = {
    {&IM::key_In, &IM::Key_Go, &IM::KeyHiki_Go},
    {&IM::fire_In, &IM::Fire_Go, &IM::FireHiki_Go},
    {&IM::fire2_In, &IM::Fire2_Go, &IM::Fire2Hiki_Go},
    {&IM::yogore_In, &IM::Yogore_Go, &IM::YogoreHiki_Go},
    {&IM::totte_In, &IM::Totte_Go, &IM::TotteHiki_Go},
    {&IM::totte2_In, &IM::Totte2_Go, &IM::Totte2Hiki_Go},
    {&IM::tama_In, &IM::Tama_Go, &IM::TamaHiki_Go},
    {&IM::tama2_In, &IM::Tama2_Go, &IM::Tama2Hiki_Go},
    {&IM::tama3_In, &IM::Tama3_Go, &IM::Tama3Hiki_Go},
    {&IM::panel1_In, &IM::Panel1_Go, &IM::Panel1Hiki_Go},
    {&IM::panel2_In, &IM::Panel2_Go, &IM::Panel2Hiki_Go},
    {&IM::panel3_In, &IM::Panel3_Go, &IM::Panel3Hiki_Go},
    {&IM::panel2_1_In, &IM::Panel2_1_Go, &IM::Panel2_1Hiki_Go},
    {&IM::panel2_2_In, &IM::Panel2_2_Go, &IM::Panel2_2Hiki_Go},
    {&IM::panel2_3_In, &IM::Panel2_3_Go, &IM::Panel2_3Hiki_Go},
    {&IM::rakugaki_In, &IM::Rakugaki_Go, nullptr},
    {&IM::nezi_In, &IM::Nezi_Go, &IM::NeziHiki_Go},
    {&IM::nezi2_In, &IM::Nezi2_Go, &IM::Nezi2Hiki_Go},
    {&IM::wine_In, &IM::Wine_Go, &IM::WineHiki_Go},
    {&IM::penti_In, &IM::Penti_Go, &IM::PentiHiki_Go},
    {&IM::cake_In, &IM::Cake_Go, &IM::CakeHiki_Go},
};

void showIf(SceneObject o, bool shown) {
  o.setActive(shown);
}

}  // namespace

TOBIRA_REGISTER_COMPONENT(ItemManager)

ItemManager::ItemManager() {}

void ItemManager::bind(Binder<ItemManager>& b) {
  bindState(b);
  bindSlots(b);
  bindUses(b);
  bindInspection(b);
}

// Binds the item states, the world objects they control, the sounds, and the All handler.
void ItemManager::bindState(Binder<ItemManager>& b) {
  TOBIRA_FIELD(b, IM, haveItem1);
  TOBIRA_FIELD(b, IM, haveItem2);
  TOBIRA_FIELD(b, IM, haveItem3);
  TOBIRA_FIELD(b, IM, haveItem4);
  TOBIRA_FIELD(b, IM, haveItem5);
  TOBIRA_FIELD(b, IM, haveItem6);
  TOBIRA_FIELD(b, IM, haveItem7);
  TOBIRA_FIELD(b, IM, haveItem8);
  TOBIRA_FIELD(b, IM, haveItem9);
  TOBIRA_FIELD(b, IM, haveItem10);
  TOBIRA_FIELD(b, IM, haveItem11);
  TOBIRA_FIELD(b, IM, haveItem12);
  TOBIRA_FIELD(b, IM, haveItem13);
  TOBIRA_FIELD(b, IM, haveItem14);
  TOBIRA_FIELD(b, IM, haveItem15);
  TOBIRA_FIELD(b, IM, haveItem16);
  TOBIRA_FIELD(b, IM, haveItem17);
  TOBIRA_FIELD(b, IM, haveItem18);
  TOBIRA_FIELD(b, IM, haveItem19);
  TOBIRA_FIELD(b, IM, haveItem20);
  // Bound and cleared like the other items, but the load in start() has no key for it, so a held
  // item 21 does not come back from the store.
  TOBIRA_FIELD(b, IM, haveItem21);
  TOBIRA_FIELD(b, IM, haveItem22);
  TOBIRA_FIELD(b, IM, haveItem23);
  TOBIRA_FIELD(b, IM, haveItem24);
  TOBIRA_FIELD(b, IM, haveItem25);
  TOBIRA_FIELD(b, IM, haveItem26);
  TOBIRA_FIELD(b, IM, haveItem27);
  TOBIRA_FIELD(b, IM, haveItem28);
  TOBIRA_FIELD(b, IM, haveItem29);
  TOBIRA_FIELD(b, IM, haveItem30);

  TOBIRA_FIELD(b, IM, tanaopen_In);
  TOBIRA_FIELD(b, IM, tanaopen2_In);
  TOBIRA_FIELD(b, IM, key_In);
  TOBIRA_FIELD(b, IM, key2_In);
  TOBIRA_FIELD(b, IM, candle_In);
  TOBIRA_FIELD(b, IM, fire_In);
  TOBIRA_FIELD(b, IM, fire2_In);
  TOBIRA_FIELD(b, IM, water_In);
  TOBIRA_FIELD(b, IM, water2_In);
  TOBIRA_FIELD(b, IM, yogore_In);
  TOBIRA_FIELD(b, IM, totte_In);
  TOBIRA_FIELD(b, IM, totte2_In);
  TOBIRA_FIELD(b, IM, tama_In);
  TOBIRA_FIELD(b, IM, tama2_In);
  TOBIRA_FIELD(b, IM, tama3_In);
  TOBIRA_FIELD(b, IM, panel1_In);
  TOBIRA_FIELD(b, IM, panel2_In);
  TOBIRA_FIELD(b, IM, panel3_In);
  TOBIRA_FIELD(b, IM, panel2_1_In);
  TOBIRA_FIELD(b, IM, panel2_2_In);
  TOBIRA_FIELD(b, IM, panel2_3_In);
  TOBIRA_FIELD(b, IM, rakugaki_In);
  TOBIRA_FIELD(b, IM, nezi_In);
  TOBIRA_FIELD(b, IM, nezi2_In);
  TOBIRA_FIELD(b, IM, wine_In);
  TOBIRA_FIELD(b, IM, penti_In);
  TOBIRA_FIELD(b, IM, kami_In);
  TOBIRA_FIELD(b, IM, cake_In);
  // Has no key in kSaved; start() derives it from haveItem9 instead. All() does not clear it.
  TOBIRA_FIELD(b, IM, coinmodosi_In);
  TOBIRA_FIELD(b, IM, NoBack_In);
  // Neither saved through kSaved nor cleared by All().
  TOBIRA_FIELD(b, IM, kabecoin_In);
  TOBIRA_FIELD(b, IM, awase_In);
  // Cleared by All() but has no key in kSaved, so it is not carried over by the store.
  TOBIRA_FIELD(b, IM, kabekori_In);
  // start() sets this to 0, whatever value was bound.
  TOBIRA_FIELD(b, IM, item_Flame_Set);

  TOBIRA_FIELD(b, IM, Key_Go);
  TOBIRA_FIELD(b, IM, KeyHiki_Go);
  TOBIRA_FIELD(b, IM, Fire_Go);
  TOBIRA_FIELD(b, IM, FireHiki_Go);
  TOBIRA_FIELD(b, IM, Fire2_Go);
  TOBIRA_FIELD(b, IM, Fire2Hiki_Go);
  TOBIRA_FIELD(b, IM, Yogore_Go);
  TOBIRA_FIELD(b, IM, YogoreHiki_Go);
  TOBIRA_FIELD(b, IM, Totte_Go);
  TOBIRA_FIELD(b, IM, TotteHiki_Go);
  TOBIRA_FIELD(b, IM, Totte2_Go);
  TOBIRA_FIELD(b, IM, Totte2Hiki_Go);
  TOBIRA_FIELD(b, IM, Tama_Go);
  TOBIRA_FIELD(b, IM, TamaHiki_Go);
  TOBIRA_FIELD(b, IM, Tama2_Go);
  TOBIRA_FIELD(b, IM, Tama2Hiki_Go);
  TOBIRA_FIELD(b, IM, Tama3_Go);
  TOBIRA_FIELD(b, IM, Tama3Hiki_Go);
  TOBIRA_FIELD(b, IM, Panel1_Go);
  TOBIRA_FIELD(b, IM, Panel1Hiki_Go);
  TOBIRA_FIELD(b, IM, Panel2_Go);
  TOBIRA_FIELD(b, IM, Panel2Hiki_Go);
  TOBIRA_FIELD(b, IM, Panel3_Go);
  TOBIRA_FIELD(b, IM, Panel3Hiki_Go);
  TOBIRA_FIELD(b, IM, Panel2_1_Go);
  TOBIRA_FIELD(b, IM, Panel2_1Hiki_Go);
  TOBIRA_FIELD(b, IM, Panel2_2_Go);
  TOBIRA_FIELD(b, IM, Panel2_2Hiki_Go);
  TOBIRA_FIELD(b, IM, Panel2_3_Go);
  TOBIRA_FIELD(b, IM, Panel2_3Hiki_Go);
  // Has no second object, which is why its row in kWorld ends with nullptr.
  TOBIRA_FIELD(b, IM, Rakugaki_Go);
  TOBIRA_FIELD(b, IM, Nezi_Go);
  TOBIRA_FIELD(b, IM, NeziHiki_Go);
  TOBIRA_FIELD(b, IM, Nezi2_Go);
  TOBIRA_FIELD(b, IM, Nezi2Hiki_Go);
  TOBIRA_FIELD(b, IM, Wine_Go);
  TOBIRA_FIELD(b, IM, WineHiki_Go);
  TOBIRA_FIELD(b, IM, Penti_Go);
  TOBIRA_FIELD(b, IM, PentiHiki_Go);
  TOBIRA_FIELD(b, IM, Cake_Go);
  TOBIRA_FIELD(b, IM, CakeHiki_Go);
  // These three follow kabecoin_In together, and the next three follow kabekori_In in the same
  // way.
  TOBIRA_FIELD(b, IM, kabecoin_Go);
  TOBIRA_FIELD(b, IM, kabecoinHiki_Go);
  TOBIRA_FIELD(b, IM, kabecoinHiki2_Go);
  TOBIRA_FIELD(b, IM, kabekori_Go);
  TOBIRA_FIELD(b, IM, kabekoriHiki1_Go);
  TOBIRA_FIELD(b, IM, kabekoriHiki2_Go);
  // The open pair and the closed pair are shown in turn, so exactly one of them is active after
  // showWorldObjects().
  TOBIRA_FIELD(b, IM, dooropen_Go);
  TOBIRA_FIELD(b, IM, dooropenhiki_Go);
  TOBIRA_FIELD(b, IM, doorclose_Go);
  TOBIRA_FIELD(b, IM, doorclosehiki_Go);
  TOBIRA_FIELD(b, IM, FireTenka_Go);

  TOBIRA_FIELD(b, IM, ItemGet);
  TOBIRA_FIELD(b, IM, unlock);
  TOBIRA_FIELD(b, IM, push1);
  TOBIRA_FIELD(b, IM, fire_Oto);
  TOBIRA_FIELD(b, IM, yogore_Oto);
  TOBIRA_FIELD(b, IM, Kami_Oto);

  // start() replaces this with the object found under the name MoveManager.
  TOBIRA_PRIVATE_FIELD(b, IM, conect);

  TOBIRA_HANDLER(b, IM, All);
}

// Gives a reference to the item's own field, so a caller can change the state as well as read it.
// Numbers run from 1 to kItems: held(1) is haveItem1 and held(30) is haveItem30, while 0 and 31
// throw.
int& ItemManager::held(int n) {
  // Tested before the table is used, because n - 1 would otherwise index outside kHeld. The
  // message spells out 30 and has to be edited if kItems changes.
  if (n < 1 || n > kItems)
    throw FatalError("ItemManager: no item " + std::to_string(n) + " (items are 1 ... 30)");
  return this->*kHeld[n - 1];
}

int ItemManager::held(int n) const {
  // Reuses the range check of the other overload. Dropping const does no harm here: that overload
  // writes nothing, and the result is returned as a copy.
  return const_cast<ItemManager*>(this)->held(n);
}

// Reads a field of Progress through the object held in conect. Without a Progress there it returns
// 0, which a caller cannot tell from a field that is really 0.
int ItemManager::moveState(int Progress::*field) const {
  const Progress* mm = progressOn(conect);
  return mm ? mm->*field : 0;
}

// Restores the saved states and sets up what the frame step relies on. The load has to come before
// the test of haveItem9, which would otherwise see the value from before the restore.
void ItemManager::start() {
  // Hands kSaved to saved_; the later saves pass no list of their own.
  saved_.load(host().store(), *this, kSaved);
  item_Flame_Set = 0;
  audioSource = SoundPlayer(object());
  // moveState() reads through this object, so before this line it depends on whatever conect was
  // bound to.
  conect = host().find("MoveManager");
  // The wall slot is empty again after a reload, so a held item 9 counts as given back.
  if (haveItem9 == 1) coinmodosi_In = 1;
}

// Redraws the inventory from its state every frame and then saves. Code that changes a state
// therefore needs no redraw or save call of its own: the next update() does both.
// showLockContents() runs after the save.
void ItemManager::update() {
  Flame_Display();
  showMarks();
  showSlotPictures();
  showPickups();
  showWorldObjects();
  saveState();
  showLockContents();
}

// Works from the current states alone and remembers nothing between frames, so activating one of
// these objects elsewhere lasts until the next frame at most.
void ItemManager::showWorldObjects() {
  for (const WorldPair& w : kWorld) {
    const bool shown = this->*w.state == 1;
    showIf(this->*w.first, shown);
    // Following a null member pointer is undefined behaviour, so the row without a second object
    // must be skipped here.
    if (w.second) showIf(this->*w.second, shown);
  }
  const bool coin = kabecoin_In == 1;
  showIf(kabecoin_Go, coin);
  showIf(kabecoinHiki_Go, coin);
  showIf(kabecoinHiki2_Go, coin);
  const bool ice = kabekori_In == 1;
  showIf(kabekori_Go, ice);
  showIf(kabekoriHiki1_Go, ice);
  showIf(kabekoriHiki2_Go, ice);
  // Either state opens the door. With kabecoin_In 0 and kabekori_In 1, the open pair is shown and
  // the closed pair hidden; only when neither is 1 does the closed pair return.
  const bool open = coin || ice;
  showIf(dooropen_Go, open);
  showIf(dooropenhiki_Go, open);
  showIf(doorclose_Go, !open);
  showIf(doorclosehiki_Go, !open);
}

// Called from update() in every frame. start() has to have run first, since that is where saved_
// receives the list of keys and fields.
void ItemManager::saveState() {
  saved_.save(host().store(), *this);
}

// Clears the item states in memory and does not touch the store or the scene itself. The next
// update() hides the objects of the cleared states and saves the new values. kabecoin_In is in
// neither list, so if it is 1 the door still shows as open afterwards.
void ItemManager::All() {
  // Goes through all thirty items, including item 21, which kSaved leaves out.
  clearFlags(*this, kHeld);
  clearFlags(*this, kResetByAll);
}

}  // namespace tobira::game
