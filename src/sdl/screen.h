// The window's picture: drawn only when what it shows changed, with the pictures one tap ahead
// rasterized before they are needed.
#pragma once
#include <cstdint>
#include <memory>

#include "host/host.h"
#include "sdl/lookahead.h"
#include "sdl/scene_drawer.h"
#include "shell/viewport.h"

struct SDL_Renderer;
struct SDL_Window;

namespace tobira::sdl {

// Pixel buffers of a few megabytes come and go with every view: give each its own mapping, so
// that freeing one returns it to the system instead of leaving the heap at its peak; and one heap
// for all threads, so the raster threads' freed memory is not held once per thread. Call before
// any thread starts.
void keepTheHeapSmall();

// The renderer for a game window: SDL's software renderer unless SDL_RENDER_DRIVER names another.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

class Screen {
 public:
  // With `lookahead`, a worker prepares the pictures of the next taps; `wake` is called from it
  // when some are ready (the loop then calls adoptPrepared).
  Screen(SDL_Renderer* renderer, Host& host, bool lookahead, std::function<void()> wake);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Between frames: makes textures of pictures rasterized ahead, at most `most` of them. True
  // when more are waiting.
  bool adoptPrepared(int most);
  // After a frame: draws and presents when what is seen moved, or when `force` (expose, resize).
  // True when it drew. The first frame drawn after a tap or in a new scene also looks ahead:
  // what they started may move for a while yet, and the next tap can come before it stops.
  bool show(const Viewport& v, bool force);
  // A tap reached the game.
  void tapped() { lookSoon_ = true; }
  // The game stands still: looks one tap ahead from here, unless that was done for this state.
  // False when there is nothing to look from yet (a scene that has not started).
  bool lookAhead(const Viewport& v);
  bool preparing() const { return lookahead_ && lookahead_->busy(); }

  SceneDrawer& drawer() { return drawer_; }

 private:
  // What the window shows: the host's drawn changes and the adverts on screen.
  struct Seen {
    std::uint64_t changes = 0;
    bool banner = false;
    AdService::Id interstitial = 0;
    bool operator==(const Seen&) const = default;
  };
  Seen seen() const;

  SDL_Renderer* renderer_;
  Host& host_;
  SceneDrawer drawer_;
  std::unique_ptr<Lookahead> lookahead_;
  Seen drawn_;
  bool everDrawn_ = false;
  bool lookSoon_ = false;
  int drawnScene_ = -1;                         // the scene serial of the last frame drawn
  std::uint64_t lookedAt_ = ~std::uint64_t{0};  // drawn changes when the lookahead last started
  float lookedScale_ = 0;
};

}  // namespace tobira::sdl
