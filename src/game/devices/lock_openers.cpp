// MoveManager's thirteen lock openers: a solved device or a filled lock opens its view.
#include "game/devices/button_pass_manager.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {

void MoveManager::bindOpeners(Binder<MoveManager>& b) {
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open1);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open2);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open3);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open4);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open5);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open6);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open7);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open8);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open9);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open10);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open11);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open12);
  TOBIRA_HANDLER(b, MoveManager, AButton_Pass_Open13);
}

bool MoveManager::lockReady(int signal, int flag) const {
  const ButtonPassManager* bp = conect3.component<ButtonPassManager>();
  return bp && bp->buttonNo == signal && flag == 0;
}

// The screen changes only when the scheduled Display runs; the flag is set at once, so the next
// frame saves it. Input is not blocked in between.
void MoveManager::openLock(int& flag, const char* view, double delay, Sound clip) {
  wallNo = view;
  schedule<&MoveManager::Display>(delay);
  audioSource.playOneShot(clip);
  flag = 1;
  if (ButtonPassManager* bp = conect3.component<ButtonPassManager>()) bp->buttonNo = 0;
}

namespace {

bool itemSet(SceneObject items, int ItemManager::*field) {
  return itemState(items, field) == 1;
}

}  // namespace

void MoveManager::AButton_Pass_Open1() {
  if (!lockReady(1, t1open)) return;
  openLock(t1open, "DEKOBOKOPASSOPEN", kOpenDelay, unlock);
}

void MoveManager::AButton_Pass_Open2() {
  if (!lockReady(1, t2open) || t1open != 1 || !itemSet(conect2, &ItemManager::haveItem11)) return;
  openLock(t2open, "ALFPASSOPEN", kOpenDelay, unlock);
}

void MoveManager::AButton_Pass_Open3() {
  if (!lockReady(6, t3open) || !itemSet(conect2, &ItemManager::nezi2_In)) return;
  openLock(t3open, "YUKAPASSOPEN", kGearOpenDelay, unlock);
}

void MoveManager::AButton_Pass_Open4() {
  if (!lockReady(6, t4open) || !itemSet(conect2, &ItemManager::key_In)) return;
  openLock(t4open, "YOSUMIPASSOPEN", kOpenDelay, unlock);
}

void MoveManager::AButton_Pass_Open5() {
  if (!lockReady(6, t5open)) return;
  openLock(t5open, "KADANPASSOPEN", kOpenDelay, unlock);
}

void MoveManager::AButton_Pass_Open6() {
  if (!lockReady(7, t6open)) return;
  openLock(t6open, "SANDANPASS1OPEN", kOpenDelay, Ake_Oto);
}

void MoveManager::AButton_Pass_Open7() {
  if (!lockReady(1, t7open)) return;
  openLock(t7open, "SUMIPASSOPEN", kOpenDelay, unlock);
}

void MoveManager::AButton_Pass_Open8() {
  if (!lockReady(1, t8open) || !itemSet(conect2, &ItemManager::cake_In)) return;
  openLock(t8open, "SANDANPASS2OPEN", kOpenDelay, Ake_Oto);
}

// Lock 9 darkens the room rather than opening a view of its own.
void MoveManager::AButton_Pass_Open9() {
  if (!lockReady(4, t9open) || !itemSet(conect2, &ItemManager::fire_In)) return;
  openLock(t9open, "MAE", kOpenDelay, unlock);
  kura_In = 1;
}

void MoveManager::AButton_Pass_Open10() {
  if (!lockReady(1, t10open) || t9open != 1) return;
  openLock(t10open, "SANDANPASS3OPEN", kOpenDelay, Ake_Oto);
}

void MoveManager::AButton_Pass_Open11() {
  if (!lockReady(1, t11open)) return;
  openLock(t11open, "CARDPASSOPEN", kOpenDelay, unlock);
}

void MoveManager::AButton_Pass_Open12() {
  if (!lockReady(1, t12open) || !itemSet(conect2, &ItemManager::yogore_In)) return;
  openLock(t12open, "CLOCKPASSOPEN", kOpenDelay, unlock);
}

// The item lock: holes 1, 2 and 5 must hold a coin, whichever; the signal is not read, but the
// opener clears it like the others.
void MoveManager::AButton_Pass_Open13() {
  if (t13open != 0) return;
  const ItemManager* im = conect2.component<ItemManager>();
  if (!im || im->Last_In[0] == 0 || im->Last_In[1] == 0 || im->Last_In[4] == 0) return;
  openLock(t13open, "LASTPASSOPEN", kOpenDelay, unlock);
}

}  // namespace tobira::game
