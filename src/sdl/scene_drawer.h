// Draws a host's object tree, its adverts and (for screenshots) the button overlay.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/host.h"
#include "sdl/picture_cache.h"
#include "sdl/text_cache.h"
#include "shell/draw_list.h"
#include "shell/placement.h"
#include "shell/viewport.h"

struct SDL_Renderer;
struct SDL_Rect;

namespace tobira::sdl {

class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, Host& host);
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // One frame into the renderer's current target: background, the scene inside the canvas (in
  // scene order, clipped by masks), the adverts, and with `overlay` the outline of every shown
  // button with its object name and first handler.
  void draw(const Viewport& viewport, bool overlay = false);
  // Makes at once, on threads, the pictures the next draw lacks; draw() does this itself.
  void prepare(const Viewport& viewport);

  const PictureCache& pictures() const { return pictures_; }
  PictureCache& pictures() { return pictures_; }
  float scale() const { return lastScale_; }  // of the last frame drawn
  const TextCache& texts() const { return texts_; }

 private:
  void drawRecord(const DrawRecord& r, const Viewport& v);
  void drawImage(const DrawRecord& r, const Viewport& v);
  void drawText(const DrawRecord& r, const Viewport& v);
  void drawPicture(Picture p, const Rect& rect, Color fallback, const Viewport& v);
  void drawOverlay(std::uint32_t index, const Viewport& v);
  void fill(const PictureCache::Made& m, const Color& tint, unsigned char alpha, const SDL_Rect& to);
  // A made SVG picture whose top left is at `x`, `y`: what of it lies in `shown`, pixel for pixel.
  void drawMade(const PictureCache::Made& m, int x, int y, const PixelBox& shown, const Color& tint,
                unsigned char alpha);
  bool setClip(const Rect& clip, const Viewport& v);

  SDL_Renderer* renderer_;
  Host& host_;
  PictureCache pictures_;
  TextCache texts_;
  TextCache overlayTexts_;
  TextCache noticeTexts_;
  DrawList list_;
  std::vector<PictureCache::Missing> missing_;
  float lastScale_ = 0;
  int lastScene_ = -1;
};

}  // namespace tobira::sdl
