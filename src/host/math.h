// Small value types of the scene: positions, sizes, colours, rectangles.
#pragma once

namespace tobira {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

// Red, green, blue and opacity. Opacity is stored unclamped; drawing clamps it to 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct Rect {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
  Rect intersect(const Rect& o) const {
    Rect r{left > o.left ? left : o.left, bottom > o.bottom ? bottom : o.bottom,
           right < o.right ? right : o.right, top < o.top ? top : o.top};
    return r;
  }
  bool empty() const { return right < left || top < bottom; }
  Vec2 centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
};

}  // namespace tobira
