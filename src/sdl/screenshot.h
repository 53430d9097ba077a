// Headless drawing of a host's current frame into a surface, with SDL's software renderer.
#pragma once
#include <string>

#include "host/host.h"

struct SDL_Surface;

namespace tobira::sdl {

// The frame drawn at an output of `width` x `height` pixels (letterboxed when not the canvas's
// shape). The caller frees the surface with SDL_FreeSurface. Null with a reason in `error`.
SDL_Surface* renderToSurface(Host& host, int width, int height, bool overlay, std::string* error);

}  // namespace tobira::sdl
