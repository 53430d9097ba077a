// Using the selected item on the world: one-off uses, the coin and item locks, the wall coin slot
// and the candle.
#include "game/inventory/item_manager.h"
#include "game/navigation/progress.h"

namespace tobira::game {
namespace {

using IM = ItemManager;

constexpr double kCandleDelay = 1.0;

// The inventory slots whose coins fit the locks, and the kind each puts in.
constexpr int kCoinKind1Slot = 4;
constexpr int kCoinKind2Slot = 6;
constexpr int kCoinKind3Slot = 8;
constexpr int kWallCoinSlot = 9;  // item 9, the coin that can be taken back out
constexpr int kWallIceSlot = 1;   // item 21, which stays in once put in
constexpr int kWallIceItem = 21;

}  // namespace

void ItemManager::bindUses(Binder<ItemManager>& b) {
  TOBIRA_FIELD(b, IM, Coin_In, kCoinPlaces);
  TOBIRA_FIELD(b, IM, Last_In, kLastPlaces);
  TOBIRA_FIELD(b, IM, Coin_Go, kCoinPlaces);
  TOBIRA_FIELD(b, IM, Last_Go, kLastPlaces);

  TOBIRA_HANDLER(b, IM, AACandle_ari);
  TOBIRA_HANDLER(b, IM, AAEmeraru_ari);
  TOBIRA_HANDLER(b, IM, AKey_ari);
  TOBIRA_HANDLER(b, IM, AKabe_ari);
  TOBIRA_HANDLER(b, IM, AACake_ari);
  TOBIRA_HANDLER(b, IM, AACoinnezi_ari);
  TOBIRA_HANDLER(b, IM, AGia_ari);
  TOBIRA_HANDLER(b, IM, AYogore_ari);
  TOBIRA_HANDLER(b, IM, ARenti_ari);
  TOBIRA_HANDLER(b, IM, ACoinmodosi_ari);
  TOBIRA_HANDLER(b, IM, AAka_ari);
  TOBIRA_HANDLER(b, IM, AKabecoin_ari);
  TOBIRA_HANDLER(b, IM, ACoin_1);
  TOBIRA_HANDLER(b, IM, ACoin_2);
  TOBIRA_HANDLER(b, IM, ACoin_3);
  TOBIRA_HANDLER(b, IM, ALast_1);
  TOBIRA_HANDLER(b, IM, ALast_2);
  TOBIRA_HANDLER(b, IM, ALast_3);
  TOBIRA_HANDLER(b, IM, ALast_4);
  TOBIRA_HANDLER(b, IM, ALast_5);
  TOBIRA_HANDLER(b, IM, ALast_6);
  TOBIRA_HANDLER(b, IM, CoinMiss);
  TOBIRA_STEP(b, IM, CANDLE);
}

// Each use is a one-off: once its state is set, further taps do nothing.
bool ItemManager::useOnce(int& state, int slot, Sound sound) {
  if (state != 0 || item_Flame_Set != slot) return false;
  state = 1;
  if (sound) audioSource.playOneShot(sound);
  consumeSelection();
  return true;
}

void ItemManager::AACandle_ari() {
  if (fire_In != 0 || item_Flame_Set != 1) return;
  FireTenka_Go.show();
  // The flame shows at once; the lit state follows a second later.
  schedule<&ItemManager::CANDLE>(kCandleDelay);
  consumeSelection();
  audioSource.playOneShot(fire_Oto);
}

void ItemManager::CANDLE() {
  fire_In = 1;
}

void ItemManager::AAEmeraru_ari() {
  useOnce(tama3_In, 2, push1);
}

void ItemManager::AKey_ari() {
  if (awase_In != 1) return;
  useOnce(key_In, 2, unlock);
}

void ItemManager::AKabe_ari() {
  // Slot 2, not slot 1 where item 21 shows; the wall coin is not looked at.
  if (haveItem21 != 1) return;
  useOnce(kabekori_In, 2, push1);
}

void ItemManager::AACake_ari() {
  useOnce(cake_In, 3, Sound{});
}

void ItemManager::AACoinnezi_ari() {
  useOnce(nezi_In, 4, push1);
}

void ItemManager::AGia_ari() {
  useOnce(tama_In, 5, push1);
}

void ItemManager::AYogore_ari() {
  useOnce(yogore_In, 5, yogore_Oto);
}

void ItemManager::ARenti_ari() {
  if (haveItem17 != 1) return;
  useOnce(nezi2_In, 7, push1);
}

void ItemManager::ACoinmodosi_ari() {
  useOnce(coinmodosi_In, kWallCoinSlot, push1);
}

void ItemManager::AAka_ari() {
  useOnce(tama2_In, 10, push1);
}

void ItemManager::putOrTakeCoin(Array<int>& places, int place) {
  int& v = places[place];
  if (item_Flame_Set == kCoinKind1Slot && v == 0) {
    v = 1;
  } else if (item_Flame_Set == kCoinKind2Slot && v == 0) {
    v = 2;
  } else if (item_Flame_Set == kCoinKind3Slot && v == 0) {
    v = 3;
  } else if (v != 0) {
    v = 0;  // the coin comes back out, whatever is selected
  } else {
    return;
  }
  audioSource.playOneShot(push1);
  // The frame moves with the next frame step.
  item_Flame_Set = 0;
}

void ItemManager::COIN(int coinNo) {
  putOrTakeCoin(Coin_In, coinNo);
}
void ItemManager::LAST(int lastNo) {
  putOrTakeCoin(Last_In, lastNo);
}

void ItemManager::ACoin_1() {
  COIN(0);
}
void ItemManager::ACoin_2() {
  COIN(1);
}
void ItemManager::ACoin_3() {
  COIN(2);
}
void ItemManager::ALast_1() {
  LAST(0);
}
void ItemManager::ALast_2() {
  LAST(1);
}
void ItemManager::ALast_3() {
  LAST(2);
}
void ItemManager::ALast_4() {
  LAST(3);
}
void ItemManager::ALast_5() {
  LAST(4);
}
void ItemManager::ALast_6() {
  LAST(5);
}

void ItemManager::CoinMiss() {
  for (int i = 0; i < kCoinPlaces; ++i) Coin_In[i] = 0;
}

void ItemManager::AKabecoin_ari() {
  if (kabecoin_In == 1) {
    // Taking item 9 back empties the whole slot, item 21 with it.
    kabecoin_In = 0;
    kabekori_In = 0;
    audioSource.playOneShot(push1);
  } else if (kabecoin_In != 0 || kabekori_In != 0) {
    return;  // item 21 cannot be taken back out
  } else if (item_Flame_Set == kWallCoinSlot) {
    kabecoin_In = 1;
    audioSource.playOneShot(push1);
    consumeSelection();
  } else if (item_Flame_Set == kWallIceSlot && held(kWallIceItem) == 1) {
    kabekori_In = 1;
    audioSource.playOneShot(push1);
  } else {
    return;
  }
  // MoveManager's handler on the same button sees this and brings the view back to the door.
  if (Progress* mm = progressOn(conect)) mm->NoBack_In = 1;
}

void ItemManager::showLockContents() {
  for (int i = 0; i < kCoinPlaces; ++i) Coin_Go[i].setActive(Coin_In[i] != 0);
  for (int i = 0; i < kLastPlaces; ++i) Last_Go[i].setActive(Last_In[i] != 0);
}

}  // namespace tobira::game
