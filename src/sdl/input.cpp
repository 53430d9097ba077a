// Taps from SDL's mouse and touch events.
#include "sdl/input.h"

#include <SDL.h>

namespace tobira::sdl {
namespace {
// Shares the id space of SDL's finger ids; being fixed, it pairs a mouse release with its press.
constexpr std::int64_t kMousePointer = -1;
}

void PointerEvents::handle(const SDL_Event& e, const Viewport& v, int windowWidth, int windowHeight,
                           Host& host, HouseAds* ads) {
  // Window units can be larger than output pixels: with a window 800 wide and an output of 1600, x
  // = 10 gives (10 + 0.5) * 2 = 21, the middle of that unit. An empty window scales by 1 rather
  // than dividing by zero.
  auto windowToPixels = [&](int x, int y) {
    float sx = windowWidth > 0 ? static_cast<float>(v.outputWidth) / static_cast<float>(windowWidth) : 1;
    float sy = windowHeight > 0 ? static_cast<float>(v.outputHeight) / static_cast<float>(windowHeight) : 1;
    return Vec2{(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy};
  };
  // SDL gives finger positions as fractions of the window, so 0.5 on a 1600 wide output is pixel
  // 800.
  auto fingerToPixels = [&](float x, float y) {
    return Vec2{x * static_cast<float>(v.outputWidth), y * static_cast<float>(v.outputHeight)};
  };
  auto press = [&](std::int64_t pointer, Vec2 px) {
    taps_.press(pointer, v.toCanvas(px), v.insideCanvas(px));
  };
  // Only a release is handed the host and the ads; a press reaches neither.
  auto release = [&](std::int64_t pointer, Vec2 px) {
    taps_.release(pointer, v.toCanvas(px), v.insideCanvas(px), host, ads);
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; their synthetic mouse copies are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      press(kMousePointer, windowToPixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // Must match the press filter, or a right button's release would be taken for the left's.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      release(kMousePointer, windowToPixels(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
      press(static_cast<std::int64_t>(e.tfinger.fingerId), fingerToPixels(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      release(static_cast<std::int64_t>(e.tfinger.fingerId), fingerToPixels(e.tfinger.x, e.tfinger.y));
      break;
    // Motion is ignored, so a drag is known only by its two ends.
    default:
      break;
  }
}

}  // namespace tobira::sdl
