// Player input from SDL: mouse clicks and touches become presses and releases for the core's tap
// tracker.
#pragma once
#include "host/host.h"
#include "shell/taps.h"
#include "shell/viewport.h"

union SDL_Event;

namespace tobira::sdl {

class PointerEvents {
 public:
  // Feeds one event; `windowWidth`/`windowHeight` are in the window's coordinates (mouse events),
  // the viewport in output pixels. Taps go to `ads` first, then to the host's queue.
  void handle(const SDL_Event& event, const Viewport& viewport, int windowWidth, int windowHeight, Host& host,
              HouseAds* ads);

 private:
  TapTracker taps_;
};

}  // namespace tobira::sdl
