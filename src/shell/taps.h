// Taps and the back key for every front end: a press and a release over the same target make a
// tap; the back key finds the scene's back button.
#pragma once
#include <cstdint>
#include <optional>

#include "host/host.h"

namespace tobira {

class HouseAds;

// Pairs presses with releases: a tap is a press and a release over the same target, so a press
// dragged off a button does not press it (as on a touch screen). Points are in canvas units; the
// front end says whether a point lies on the canvas (not in its letterbox bars).
class TapTracker {
 public:
  // One pointer at a time, as the game expects single taps; a press off the canvas is no press.
  void press(std::int64_t pointer, Vec2 canvasPoint, bool onCanvas);
  // Taps go to `ads` first (may be null), then to the host's queue for the next frame.
  void release(std::int64_t pointer, Vec2 canvasPoint, bool onCanvas, Host& host, HouseAds* ads);
  // The pointer left without a release (a cancelled touch): no tap.
  void cancel(std::int64_t pointer);
  bool pressed() const { return pressed_.has_value(); }

 private:
  struct Press {
    std::int64_t pointer = 0;
    Vec2 point;
  };
  std::optional<Press> pressed_;
};

// The topmost shown back button: a button the scene marks `backKey`, with its centre on the
// canvas and inside its masks. Absent when none.
SceneObject findBackButton(const Host& host);

// The back key: closes an open advert, or taps the back button at its centre (in the next
// frame, through the hit test, so that an input blocker over it stops it). True when it acted.
bool pressBack(Host& host, HouseAds* ads);

}  // namespace tobira
