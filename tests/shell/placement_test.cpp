// Placing a picture: whole pixels, what of it shows, and the part worth making.
#include "shell/placement.h"

#include <gtest/gtest.h>

namespace tobira {
namespace {

TEST(Placement, WhatShowsAndThePartMade) {
  const Viewport v(Vec2{720, 1280}, 720, 1280);
  const Rect canvas = v.canvasRect();
  struct Case {
    const char* what;
    Rect rect, clip;
    PixelBox whole, shown, part;
  };
  const Case cases[] = {
      {"inside", {-350, -300, 350, 300}, canvas, {10, 340, 700, 600}, {10, 340, 700, 600}, {0, 0, 700, 600}},
      {"edges rounded, not the size",
       {-86.4f, 0, 86.4f, 46.8f},
       canvas,
       {274, 593, 172, 47},
       {274, 593, 172, 47},
       {0, 0, 172, 47}},
      {"beyond the canvas", {400, 0, 500, 100}, canvas, {760, 540, 100, 100}, {}, {}},
      {"hidden by its mask", {-100, -100, 100, 100}, {200, 200, 300, 300}, {260, 540, 200, 200}, {}, {}},
      // A background larger than the canvas: the canvas's part, widened to the grid.
      {"larger than the canvas",
       {-400, -900, 400, 900},
       canvas,
       {-40, -260, 800, 1800},
       {0, 0, 720, 1280},
       {32, 256, 736, 1312}},
      {"nearly all shows: made whole",
       {-380, -300, 340, 300},
       canvas,
       {-20, 340, 720, 600},
       {0, 340, 700, 600},
       {0, 0, 720, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Placement p = placePicture(c.rect, c.clip, v);
    EXPECT_EQ(p.whole, c.whole);
    EXPECT_EQ(p.shown, c.shown);
    if (!c.shown.empty()) {
      EXPECT_EQ(p.part, c.part);
    }
  }
}

}  // namespace
}  // namespace tobira
