// Shared helpers of the front end tests: the fixture content and pixels of drawn frames.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "host/host.h"
#include "shell/viewport.h"

namespace tobira::sdl::testing {

inline const std::string kContent = std::string(TOBIRA_SOURCE_DIR) + "/tests/sdl/content";

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool near(Rgb o, int tolerance) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};
inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb pixelAt(SDL_Surface* s, int x, int y) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1};
  SDL_LockSurface(s);
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
  std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

// The pixel under a canvas point, for a frame drawn at the viewport's output size.
inline Rgb canvasPixel(SDL_Surface* s, const Viewport& v, Vec2 canvasPoint) {
  Vec2 p = v.toPixels(canvasPoint);
  return pixelAt(s, static_cast<int>(p.x), static_cast<int>(p.y));
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A host on the fixture content with one scene loaded; warnings are kept for checks.
struct FixtureHost {
  explicit FixtureHost(const std::string& scene = "") {
    HostOptions o;
    o.contentDir = kContent;
    o.warnings = &warnings;
    host = std::make_unique<Host>(std::move(o));
    if (!scene.empty()) host->loadSceneNow(scene);
  }
  std::ostringstream warnings;
  std::unique_ptr<Host> host;
};

}  // namespace tobira::sdl::testing
