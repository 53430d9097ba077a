// Absent-safe reads of the other controllers' fields, through the objects found at start.
#pragma once
#include "game/devices/button_pass_manager.h"
#include "game/inventory/item_manager.h"
#include "host/object.h"

namespace tobira::game {

// A missing ItemManager reads as "not set".
inline int itemState(SceneObject items, int ItemManager::*field) {
  const ItemManager* im = items.component<ItemManager>();
  return im ? im->*field : 0;
}

}  // namespace tobira::game
