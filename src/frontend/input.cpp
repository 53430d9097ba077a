// Taps from mouse and touch events, and the back key.
#include "frontend/input.h"

#include <SDL.h>

#include <string_view>
#include <vector>

#include "frontend/ad_layer.h"

namespace tobira::frontend {
namespace {

constexpr std::int64_t kMousePointer = -1;

// The binding as written in the scene: "MoveManager.PushButtonBack" or "Object/MoveManager...".
bool runsBack(const ObjectData& d) {
  static constexpr std::string_view kBack = "MoveManager.PushButtonBack";
  for (const Binding& b : d.button.bindings) {
    std::string_view label = b.label;
    if (label == kBack) return true;
    if (label.size() > kBack.size() && label.ends_with(kBack) &&
        label[label.size() - kBack.size() - 1] == '/')
      return true;
  }
  return false;
}

void collectBackButtons(const Host& host, std::uint32_t index, std::vector<std::uint32_t>* out) {
  const ObjectData* d = host.data(host.handle(index));
  if (!d || !d->active) return;
  if (d->hasButton && runsBack(*d)) out->push_back(index);
  for (std::uint32_t child : d->children) collectBackButtons(host, child, out);
}

}  // namespace

void TapTracker::handle(const SDL_Event& e, const Viewport& v, int windowWidth, int windowHeight, Host& host,
                        HouseAds* ads) {
  auto windowToPixels = [&](int x, int y) {
    float sx = windowWidth > 0 ? static_cast<float>(v.outputWidth) / static_cast<float>(windowWidth) : 1;
    float sy = windowHeight > 0 ? static_cast<float>(v.outputHeight) / static_cast<float>(windowHeight) : 1;
    return Vec2{(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy};
  };
  auto fingerToPixels = [&](float x, float y) {
    return Vec2{x * static_cast<float>(v.outputWidth), y * static_cast<float>(v.outputHeight)};
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; their synthetic mouse copies are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      press(kMousePointer, windowToPixels(e.button.x, e.button.y), v);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      release(kMousePointer, windowToPixels(e.button.x, e.button.y), v, host, ads);
      break;
    case SDL_FINGERDOWN:
      press(static_cast<std::int64_t>(e.tfinger.fingerId), fingerToPixels(e.tfinger.x, e.tfinger.y), v);
      break;
    case SDL_FINGERUP:
      release(static_cast<std::int64_t>(e.tfinger.fingerId), fingerToPixels(e.tfinger.x, e.tfinger.y), v,
              host, ads);
      break;
    default:
      break;
  }
}

void TapTracker::press(std::int64_t pointer, Vec2 pixel, const Viewport& v) {
  // One pointer at a time, as the game expects single taps; a press in the bars is no press.
  if (pressed_) return;
  if (!v.insideCanvas(pixel)) return;
  pressed_ = Press{pointer, v.toCanvas(pixel)};
}

void TapTracker::release(std::int64_t pointer, Vec2 pixel, const Viewport& v, Host& host, HouseAds* ads) {
  if (!pressed_ || pressed_->pointer != pointer) return;
  Vec2 start = pressed_->point;
  pressed_.reset();
  if (!v.insideCanvas(pixel)) return;
  Vec2 end = v.toCanvas(pixel);
  if (ads && ads->takeTap(start, end)) return;
  if (host.hitTest(start) == host.hitTest(end)) host.queueTap(end);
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

}  // namespace tobira::frontend
