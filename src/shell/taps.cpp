// Taps from any pointer, and the back key.
#include "shell/taps.h"

#include <vector>

#include "shell/house_ads.h"

namespace tobira {
namespace {

void collectBackButtons(const Host& host, std::uint32_t index, std::vector<std::uint32_t>* out) {
  const ObjectData* d = host.data(host.handle(index));
  if (!d || !d->active) return;
  if (d->hasButton && d->backKey) out->push_back(index);
  for (std::uint32_t child : d->children) collectBackButtons(host, child, out);
}

}  // namespace

void TapTracker::press(std::int64_t pointer, Vec2 canvasPoint, bool onCanvas) {
  if (pressed_ || !onCanvas) return;
  pressed_ = Press{pointer, canvasPoint};
}

void TapTracker::release(std::int64_t pointer, Vec2 canvasPoint, bool onCanvas, Host& host, HouseAds* ads) {
  if (!pressed_ || pressed_->pointer != pointer) return;
  Vec2 start = pressed_->point;
  pressed_.reset();
  if (!onCanvas) return;
  if (ads && ads->takeTap(start, canvasPoint)) return;
  if (host.hitTest(start) == host.hitTest(canvasPoint)) host.queueTap(canvasPoint);
}

void TapTracker::cancel(std::int64_t pointer) {
  if (pressed_ && pressed_->pointer == pointer) pressed_.reset();
}

SceneObject findBackButton(const Host& host) {
  std::vector<std::uint32_t> buttons;
  for (std::uint32_t root : host.roots()) collectBackButtons(host, root, &buttons);
  const Rect canvas{-host.canvasSize().x / 2, -host.canvasSize().y / 2, host.canvasSize().x / 2,
                    host.canvasSize().y / 2};
  // Topmost first: the one the player would see.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    SceneObject o = host.handle(*it);
    Vec2 centre = host.worldRect(o).centre();
    if (canvas.contains(centre) && host.clipRect(o).contains(centre)) return o;
  }
  return {};
}

bool pressBack(Host& host, HouseAds* ads) {
  if (ads && ads->takeBack()) return true;
  SceneObject back = findBackButton(host);
  if (!back) return false;
  // Through the hit test: whatever covers the button (the input blocker) takes the tap instead,
  // and then nothing happens, just as for a finger.
  Vec2 centre = host.worldRect(back).centre();
  if (host.hitTest(centre) != back) return false;
  host.queueTap(centre);
  return true;
}

}  // namespace tobira
