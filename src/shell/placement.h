// Where a picture lands in the output, in whole pixels, and which part of it can be seen. The
// window and the lookahead both place pictures through here, so what one prepares is what the
// other draws.
#pragma once
#include <string>

#include "host/math.h"
#include "shell/viewport.h"

namespace tobira {

struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  PixelBox intersect(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

// A canvas rectangle in output pixels, its edges rounded to the nearest pixel.
PixelBox pixelBox(const Rect& canvasRect, const Viewport& v);

struct Placement {
  PixelBox whole;  // the picture at its full size, output pixels
  PixelBox shown;  // what of it lies inside its clip and the canvas, output pixels; empty: nothing
  // The part of the picture worth making, in the picture's own pixels (origin at its top left):
  // what shows, widened to a coarse grid so that a small move still finds it made.
  PixelBox part;
};

Placement placePicture(const Rect& rect, const Rect& clip, const Viewport& v);

// Which texture of a picture: the picture drawn at width x height, and the part of it made
// (its own pixels; the whole picture when left empty).
struct PictureSize {
  int width = 0, height = 0;
  PixelBox part;
  PictureSize() = default;
  PictureSize(int w, int h) : width(w), height(h), part{0, 0, w, h} {}
  PictureSize(int w, int h, PixelBox p) : width(w), height(h), part(p) {}
  bool operator==(const PictureSize&) const = default;
};

// True for a picture drawn from an SVG file, which is rasterized at the size it is drawn.
bool isSvgPath(const std::string& path);
// The size a part is made at within a texture side limit: a part beyond it keeps its top left,
// drawn cut, never refused.
PictureSize withinTextureLimit(PictureSize size, int maxSize);

}  // namespace tobira
