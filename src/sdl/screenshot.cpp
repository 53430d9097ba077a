// Screenshots: the software renderer draws into a surface, which is written as a PNG.
#include "sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "sdl/scene_drawer.h"
#include "sdl/sdl.h"

namespace tobira::sdl {

// Draws a host's current frame off screen, with no window: a software renderer paints straight
// into a surface, which is returned to the caller or saved as a PNG. The PNG path takes its size
// from the host's canvas and frees the surface itself.
SDL_Surface* renderToSurface(Host& host, int width, int height, bool overlay, std::string* error) {
  auto fail = [&](const std::string& what) -> SDL_Surface* {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("bad picture size " + std::to_string(width) + "x" + std::to_string(height));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return fail("cannot make a surface");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return fail("cannot make a software renderer");
  }
  {
    // The inner block destroys the drawer while the renderer it was given still exists.
    SceneDrawer drawer(renderer, host);
    drawer.draw(Viewport(host.canvasSize(), width, height), overlay);
    // SDL may queue draw calls, so they must reach the surface's pixels before the renderer goes.
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

bool renderToPng(Host& host, const std::string& pngPath, bool overlay, std::string* error) {
  Vec2 canvas = host.canvasSize();
  // Rounds to the nearest pixel: 719.6 gives 720, while 0.4 gives 0, which renderToSurface
  // refuses.
  int w = static_cast<int>(std::lround(canvas.x)), h = static_cast<int>(std::lround(canvas.y));
  SDL_Surface* surface = renderToSurface(host, w, h, overlay, error);
  if (!surface) return false;
  bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  if (!ok && error) *error = "cannot write " + pngPath + ": " + SDL_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace tobira::sdl
