// Drawing on change, and handing the lookahead's pictures to the picture cache.
#include "sdl/screen.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "shell/house_ads.h"

namespace tobira::sdl {

void keepTheHeapSmall() {
#if defined(__GLIBC__)
  // glibc raises its threshold after the first large free; fixing it keeps it at 256 KiB.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // A heap per thread holds each raster thread's freed memory apart (2-3 MB more at the peak at
  // 1080x1920) and saved no measurable time: each thread's cache of small blocks takes most of
  // the locking away.
  mallopt(M_ARENA_MAX, 1);
#endif
}

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
  // The window is redrawn only when something changed, so drawing speed matters little; making
  // a GL context (100-200 ms on a software rasterizer) would be most of the launch. The software
  // renderer into the window system's own framebuffer starts at once.
  SDL_Renderer* r = nullptr;
  if (!SDL_getenv("SDL_RENDER_DRIVER")) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return r;
}

Screen::Screen(SDL_Renderer* renderer, Host& host, bool lookahead, std::function<void()> wake)
    : renderer_(renderer), host_(host), drawer_(renderer, host) {
  if (lookahead) lookahead_ = std::make_unique<Lookahead>(host.assets().contentDir(), std::move(wake));
}

Screen::Seen Screen::seen() const {
  const AdService& ads = host_.ads();
  return Seen{host_.drawnChanges(), bannerOnScreen(ads), interstitialOnScreen(ads)};
}

bool Screen::adoptPrepared(int most) {
  if (!lookahead_) return false;
  Lookahead::Ready r;
  // Keeping a texture costs nothing: only those made count against `most`.
  for (int made = 0; made < most;) {
    if (!lookahead_->take(&r)) return false;
    if (r.listStarts) drawer_.pictures().beginLookahead();
    // A picture of a scene not loaded yet (the game's first view during the title) is known
    // from here on.
    AssetLibrary& assets = host_.assets();
    Picture p = assets.check(r.picture).empty() ? assets.picture(r.picture) : Picture();
    if (p.none() || lookedScale_ != drawer_.scale()) {
      if (r.raster.surface) SDL_FreeSurface(r.raster.surface);  // made for another size of the window
      continue;
    }
    if (r.made) {
      drawer_.pictures().adopt(p, r.size, r.raster, r.rank);
      ++made;
    } else {
      drawer_.pictures().keep(p, r.size, r.rank);
    }
  }
  return lookahead_->busy();
}

bool Screen::show(const Viewport& v, bool force) {
  Seen now = seen();
  if (everDrawn_ && !force && now == drawn_) return false;
  drawer_.draw(v);
  SDL_RenderPresent(renderer_);
  drawn_ = now;
  everDrawn_ = true;
  if (host_.sceneSerial() != drawnScene_) {
    drawnScene_ = host_.sceneSerial();
    lookSoon_ = true;
  }
  if (lookSoon_ && lookAhead(v)) lookSoon_ = false;
  return true;
}

bool Screen::lookAhead(const Viewport& v) {
  if (!lookahead_ || (host_.drawnChanges() == lookedAt_ && v.scale == lookedScale_)) return true;
  GameSnapshot s;
  if (!takeSnapshot(host_, v, drawer_.pictures(), &s)) return false;
  lookedAt_ = host_.drawnChanges();
  lookedScale_ = v.scale;
  if (!s.worthLooking()) return true;
  lookahead_->lookFrom(std::move(s));
  return true;
}

}  // namespace tobira::sdl
