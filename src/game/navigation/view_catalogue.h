// The view catalogue: each view's name and the panel position that puts its cell on screen.
#pragma once
#include <span>
#include <string_view>

#include "host/math.h"

namespace tobira::game {

struct ViewPlace {
  std::string_view name;
  Vec3 panel;  // local position of the view panel that shows this view
};

// Every view (the room's and the locks'), row by row: x = -700 per column, y 0, 716, 1316,
// 1916 by row.
std::span<const ViewPlace> viewCatalogue();
// Exact, case-sensitive lookup; null for a name that is not a view.
const ViewPlace* findView(std::string_view name);

}  // namespace tobira::game
