// Player input: mouse clicks and touches become taps on the canvas; the back key finds the
// scene's back button.
#pragma once
#include <cstdint>
#include <optional>

#include "frontend/viewport.h"
#include "host/host.h"

union SDL_Event;

namespace tobira::frontend {

class HouseAds;

// Pairs presses with releases: a tap is a press and a release over the same target, so a
// press dragged off a button does not press it (as on a touch screen).
class TapTracker {
 public:
  // Feeds one event; `windowWidth`/`windowHeight` are in the window's coordinates (mouse events),
  // the viewport in output pixels. Taps go to `ads` first, then to the host's queue.
  void handle(const SDL_Event& event, const Viewport& viewport, int windowWidth, int windowHeight, Host& host,
              HouseAds* ads);

 private:
  struct Press {
    std::int64_t pointer = 0;
    Vec2 point;
  };
  void press(std::int64_t pointer, Vec2 pixel, const Viewport& v);
  void release(std::int64_t pointer, Vec2 pixel, const Viewport& v, Host& host, HouseAds* ads);
  std::optional<Press> pressed_;
};

// The topmost shown back button: an object whose button runs MoveManager.PushButtonBack, with
// its centre on the canvas and inside its masks. Absent when none.
SceneObject findBackButton(const Host& host);

// The back key: closes an open advert, or taps the back button at its centre (in the next
// frame, through the hit test, so that an input blocker over it stops it). True when it acted.
bool pressBack(Host& host, HouseAds* ads);

}  // namespace tobira::frontend
