// The coin machine's push and return, the wall coin slot and the garden door: short chains that
// hold the input blocker until they end.
#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {
namespace {

constexpr double kCoinPushDelay = 0.2;
constexpr double kCoinReturnDelay = 0.18;
constexpr double kWallSlotDelay = 0.18;

// All three places of the coin machine hold a coin, of any kind.
bool coinMachineFull(SceneObject items) {
  const ItemManager* im = items.component<ItemManager>();
  if (!im) return false;
  for (int i = 0; i < 3; ++i)
    if (im->Coin_In[i] == 0) return false;
  return true;
}

}  // namespace

void MoveManager::AACoinset2() {
  Coinpush_Go.show();
  Display();
  audioSource.playOneShot(push1);
  schedule<&MoveManager::COINSET3>(kCoinPushDelay);
  NoBack_In = 1;
}

void MoveManager::COINSET3() {
  if (coinMachineFull(conect2)) {
    wallNo = "COINSET3";
    audioSource.playOneShot(unlock);
    bigcoin_In = 1;
    bigcoinSyojo_In = 1;
  }
  Coinpush_Go.hide();
  Display();
  NoBack_In = 0;
}

void MoveManager::AACoinset4() {
  if (itemState(conect2, &ItemManager::coinmodosi_In) != 1) return;
  NoBack_In = 1;
  schedule<&MoveManager::COINSET5>(kCoinReturnDelay);
  bigcoin_In = 0;
}

void MoveManager::COINSET5() {
  wallNo = "COINSET";
  Display();
  NoBack_In = 0;
  audioSource.playOneShot(unlock);
}

// Runs after the inventory's wall-slot handler on the same tap, which raises NoBack_In whenever it
// changed the slot.
void MoveManager::AAKabecoin_set() {
  if (NoBack_In == 1) schedule<&MoveManager::AAKabecoin_set_1>(kWallSlotDelay);
}

void MoveManager::AAKabecoin_set_1() {
  wallNo = "DOOR2";
  Display();
  NoBack_In = 0;
  audioSource.playOneShot(Gi_Oto);
}

// The garden door leads out only while a coin holds it open.
void MoveManager::AANiwa() {
  if (itemState(conect2, &ItemManager::kabekori_In) == 1 ||
      itemState(conect2, &ItemManager::kabecoin_In) == 1)
    AAAFADE_0();
}

void MoveManager::bindCoinSteps(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, Coinpush_Go);
  TOBIRA_HANDLER(b, M, AACoinset2);
  TOBIRA_HANDLER(b, M, AACoinset4);
  TOBIRA_HANDLER(b, M, AAKabecoin_set);
  TOBIRA_HANDLER(b, M, AANiwa);
  TOBIRA_STEP(b, M, COINSET3);
  TOBIRA_STEP(b, M, COINSET5);
  TOBIRA_STEP(b, M, AAKabecoin_set_1);
}

}  // namespace tobira::game
