// Fits the portrait canvas into an output of any size and maps points between the two.
#pragma once
#include "host/math.h"

namespace tobira {

// The canvas (origin at its centre, y up) scaled uniformly to fit the output (pixels, origin at
// the top left, y down) and centred; what is left over is bars on two sides.
struct Viewport {
  // The host's default canvas drawn at its own size.
  Viewport();
  Viewport(Vec2 canvas, int outputWidth, int outputHeight);

  Vec2 canvas;
  int outputWidth = 0, outputHeight = 0;
  float scale = 1;                 // pixels per canvas unit
  float offsetX = 0, offsetY = 0;  // top-left pixel of the canvas

  Vec2 toPixels(Vec2 canvasPoint) const;
  Vec2 toCanvas(Vec2 pixel) const;
  // The pixel rectangle of a canvas rectangle: x, y of the top-left corner, width, height.
  struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
  };
  PixelRect toPixels(const Rect& canvasRect) const;
  // The canvas in canvas units.
  Rect canvasRect() const;
  // False for points in the bars or outside the output.
  bool insideCanvas(Vec2 pixel) const;
  bool operator==(const Viewport&) const = default;
};

}  // namespace tobira
