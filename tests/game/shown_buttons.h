// The buttons a random player may aim at: every active button whose hit test can hit.
#pragma once
#include <vector>

#include "host/host.h"

namespace tobira::game {

inline void collectButtons(const Host& host, std::uint32_t index, std::vector<SceneObject>& out) {
  const SceneObject o = host.handle(index);
  const ObjectData* d = host.data(o);
  if (!d || !d->active) return;
  if (d->hasButton && d->button.hitTest == HitTest::Rect) out.push_back(o);
  for (std::uint32_t c : d->children) collectButtons(host, c, out);
}

inline std::vector<SceneObject> shownButtons(const Host& host) {
  std::vector<SceneObject> out;
  for (std::uint32_t r : host.roots()) collectButtons(host, r, out);
  return out;
}

}  // namespace tobira::game
