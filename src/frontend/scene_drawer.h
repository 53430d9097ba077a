// Draws a host's object tree, its adverts and (for screenshots) the button overlay.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/picture_cache.h"
#include "frontend/text_cache.h"
#include "frontend/viewport.h"
#include "host/host.h"

struct SDL_Renderer;

namespace tobira::frontend {

class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, Host& host);
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // One frame into the renderer's current target: background, the scene inside the canvas (in
  // scene order, clipped by masks), the adverts, and with `overlay` the outline of every shown
  // button with its object name and first handler.
  void draw(const Viewport& viewport, bool overlay = false);

  const PictureCache& pictures() const { return pictures_; }
  const TextCache& texts() const { return texts_; }

 private:
  void drawObject(std::uint32_t index, Rect clip, const Viewport& v);
  void drawImage(const ObjectData& d, const Rect& rect, const Viewport& v);
  void drawText(std::uint32_t index, const ObjectData& d, const Rect& rect, const Viewport& v);
  void drawAdverts(const Viewport& v);
  void drawPicture(Picture p, const Rect& rect, Color fallback, const Viewport& v);
  void drawOverlay(std::uint32_t index, const Viewport& v);
  bool setClip(const Rect& clip, const Viewport& v);
  void lookUpAdPictures();

  SDL_Renderer* renderer_;
  Host& host_;
  PictureCache pictures_;
  TextCache texts_;
  TextCache overlayTexts_;
  Picture banner_, interstitial_, close_;
  bool adPicturesLooked_ = false;
  float lastScale_ = 0;
};

}  // namespace tobira::frontend
