// Letterbox fitting of the canvas into the output.
#include "shell/viewport.h"

#include <algorithm>

#include "host/host.h"

namespace tobira {

// The output equals the canvas here, so both ratios are 1: scale comes out as 1 and both offsets
// as 0.
Viewport::Viewport()
    : Viewport(kDefaultCanvas, static_cast<int>(kDefaultCanvas.x), static_cast<int>(kDefaultCanvas.y)) {}

Viewport::Viewport(Vec2 c, int w, int h) : canvas(c), outputWidth(w), outputHeight(h) {
  // A zero or negative size gets scale 0, which toCanvas and insideCanvas test for before they do
  // anything else.
  if (canvas.x <= 0 || canvas.y <= 0 || w <= 0 || h <= 0) {
    scale = 0;
    return;
  }
  // The smaller ratio lets both sides fit. A 100 x 200 canvas in 300 x 400 pixels: min(3, 2) = 2,
  // so it covers 200 x 400 with offsetX 50 and offsetY 0.
  scale = std::min(static_cast<float>(w) / canvas.x, static_cast<float>(h) / canvas.y);
  offsetX = (static_cast<float>(w) - canvas.x * scale) / 2;
  offsetY = (static_cast<float>(h) - canvas.y * scale) / 2;
}

Vec2 Viewport::toPixels(Vec2 p) const {
  return {offsetX + (p.x + canvas.x / 2) * scale, offsetY + (canvas.y / 2 - p.y) * scale};
}

Vec2 Viewport::toCanvas(Vec2 px) const {
  // Guards the divisions below against scale 0.
  if (scale <= 0) return {};
  return {(px.x - offsetX) / scale - canvas.x / 2, canvas.y / 2 - (px.y - offsetY) / scale};
}

Viewport::PixelRect Viewport::toPixels(const Rect& r) const {
  Vec2 topLeft = toPixels(Vec2{r.left, r.top});
  return {topLeft.x, topLeft.y, (r.right - r.left) * scale, (r.top - r.bottom) * scale};
}

Rect Viewport::canvasRect() const {
  return {-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2};
}

bool Viewport::insideCanvas(Vec2 px) const {
  if (scale <= 0) return false;
  // Half-open on the far edges so a pixel on the boundary belongs to one side only.
  float right = offsetX + canvas.x * scale, bottom = offsetY + canvas.y * scale;
  return px.x >= offsetX && px.x < right && px.y >= offsetY && px.y < bottom;
}

}  // namespace tobira
