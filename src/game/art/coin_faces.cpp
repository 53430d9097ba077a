// CoinFaces: the coins sitting in the coin machine's slots and the chest's holes show which coin
// each is. The inventory only shows or hides one picture per place; this picks the place's face.
#include "game/inventory/item_manager.h"
#include "host/component.h"
#include "host/game_host.h"

namespace tobira::game {

class CoinFaces : public Component {
  TOBIRA_COMPONENT(CoinFaces)

 public:
  static constexpr int kKinds = 3;  // the coins from inventory slots 4, 6 and 8

  SceneObject items;             // the object with the ItemManager
  Array<Picture> faces{kKinds};  // copper, silver, gold: the kinds 1 ... 3 a place holds

  void update() override;

 private:
  void show(const Array<int>& kinds, const Array<SceneObject>& places, int count) const;
};

TOBIRA_REGISTER_COMPONENT(CoinFaces)

void CoinFaces::bind(Binder<CoinFaces>& b) {
  TOBIRA_FIELD(b, CoinFaces, items);
  TOBIRA_FIELD(b, CoinFaces, faces, kKinds);
}

// An empty place keeps its picture: the inventory hides it.
void CoinFaces::show(const Array<int>& kinds, const Array<SceneObject>& places, int count) const {
  for (int i = 0; i < count; ++i) {
    const int kind = kinds[i];
    if (kind >= 1 && kind <= kKinds) places[i].setPicture(faces[kind - 1]);
  }
}

void CoinFaces::update() {
  const ItemManager* im = items.component<ItemManager>();
  if (!im) return;
  show(im->Coin_In, im->Coin_Go, ItemManager::kCoinPlaces);
  show(im->Last_In, im->Last_Go, ItemManager::kLastPlaces);
}

}  // namespace tobira::game
