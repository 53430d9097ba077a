// Whole-pixel placement: a picture made at exactly the size it is copied at is copied, not
// stretched, and a part that cannot be seen is never made.
#include "shell/placement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace tobira {
namespace {

// Parts are cut on this grid: moving a few pixels keeps the same part.
constexpr int kGrid = 32;
// A part this close to the whole is made whole: one texture whatever shows of it.
constexpr double kWholeShare = 0.85;

int floorTo(int v) {
  return v / kGrid * kGrid;
}
int ceilTo(int v) {
  return (v + kGrid - 1) / kGrid * kGrid;
}

}  // namespace

PixelBox PixelBox::intersect(const PixelBox& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelBox pixelBox(const Rect& r, const Viewport& v) {
  Viewport::PixelRect p = v.toPixels(r);
  // Far beyond any output: a rectangle this large cannot be drawn anyway.
  auto edge = [](float f) { return static_cast<int>(std::lround(std::clamp(f, -1.0e8f, 1.0e8f))); };
  int x0 = edge(p.x), y0 = edge(p.y), x1 = edge(p.x + p.w), y1 = edge(p.y + p.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

Placement placePicture(const Rect& rect, const Rect& clip, const Viewport& v) {
  Placement out;
  out.whole = pixelBox(rect, v);
  if (out.whole.empty()) return out;
  out.shown = out.whole.intersect(pixelBox(clip.intersect(v.canvasRect()), v))
                  .intersect(PixelBox{0, 0, v.outputWidth, v.outputHeight});
  if (out.shown.empty()) return out;
  const PixelBox& w = out.whole;
  int x0 = floorTo(out.shown.x - w.x), y0 = floorTo(out.shown.y - w.y);
  int x1 = std::min(w.w, ceilTo(out.shown.x + out.shown.w - w.x));
  int y1 = std::min(w.h, ceilTo(out.shown.y + out.shown.h - w.y));
  out.part = {x0, y0, x1 - x0, y1 - y0};
  if (static_cast<double>(out.part.w) * out.part.h >= kWholeShare * static_cast<double>(w.w) * w.h)
    out.part = {0, 0, w.w, w.h};
  return out;
}

bool isSvgPath(const std::string& path) {
  if (path.size() < 4) return false;
  const std::string_view end = std::string_view(path).substr(path.size() - 4);
  return std::equal(end.begin(), end.end(), ".svg",
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

PictureSize withinTextureLimit(PictureSize size, int maxSize) {
  size.part.w = std::min(size.part.w, maxSize);
  size.part.h = std::min(size.part.h, maxSize);
  return size;
}

}  // namespace tobira
