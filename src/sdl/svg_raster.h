// SVG pictures rasterized to surfaces, whole or any part, in bands on several threads.
#pragma once
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <string>
#include <string_view>

struct SDL_Surface;

namespace tobira::sdl {

// The region `part` of the document when the whole is drawn to fill exactly fullW x fullH pixels
// (stretched as an image stretches its picture), as a part.w x part.h surface in `format`
// (SDL_PIXELFORMAT_RGBA32, the rasterizer's own, or ARGB8888, the renderers'). `part` must lie inside the
// picture. The part is cut in horizontal bands at fixed rows of the whole picture, drawn at once by the
// calling thread and a small pool shared by the process (`threads` 1: by the calling thread alone); the
// pixels are the same however many threads draw them. Any thread may call it, the pool's own included. Null
// with SDL's error set on failure; never a partly drawn surface.
SDL_Surface* rasterizeSvg(std::string_view doc, int fullW, int fullH, SDL_Rect part, int threads = 0,
                          Uint32 format = SDL_PIXELFORMAT_RGBA32);

// The same of an SVG file.
SDL_Surface* rasterizeSvgFile(const std::string& file, int fullW, int fullH, SDL_Rect part,
                              Uint32 format = SDL_PIXELFORMAT_RGBA32);
// The whole SVG file drawn to fill exactly w x h pixels.
SDL_Surface* rasterizeSvgFile(const std::string& file, int w, int h);

// How many threads draw one picture's bands at most: the pool's and the caller.
int rasterThreads();

// Marks what the calling thread rasterizes from now on as work ahead of need: the pool helps it
// only while no other caller's bands wait, so a picture wanted now never queues behind it.
void lowerRasterPriorityOfThisThread();

}  // namespace tobira::sdl
