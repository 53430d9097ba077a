// Where a picture lands in the output, in whole pixels, and which part of it can be seen. The
// window and the lookahead both place pictures through here, so what one prepares is what the
// other draws.
#pragma once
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

}  // namespace tobira
