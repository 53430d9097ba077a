// The view catalogue and Display, which moves the view panel to the current view's cell.
#include "game/navigation/view_catalogue.h"

#include <algorithm>
#include <array>

#include "game/navigation/lock_table.h"
#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

// Maps each view name to the position the one large panel must take for that view to be on screen.
// Navigation code calls go() or goIf(), which update wallNo; Display() then looks the name up with
// findView() and moves the panel. The table is constant, so wallNo is the only state that decides
// what is shown.
constexpr float kColumn = -700;
constexpr float kRowY[] = {0, 716, 1316, 1916};

struct Cell {
  std::string_view name;
  int row, column;
};

constexpr Cell cell(std::string_view name, int row, int column) {
  return {name, row, column};
}

// The views no lock owns; the locks' views and their cells are in the lock table.
constexpr std::array kRoomViews = {
    cell("NIWA", 0, 1),      cell("HIDARI", 0, 2),      cell("MIGI", 0, 3),     cell("KADAN", 0, 4),
    cell("TOU", 0, 5),       cell("DESK", 0, 6),        cell("DEKOBOKO", 0, 7), cell("YUKA", 0, 13),

    cell("BOOK", 1, 2),      cell("BOOKKEY", 1, 3),     cell("BOOKOPEN", 1, 4), cell("HANDLE", 1, 5),
    cell("KORI", 1, 9),      cell("MAE", 1, 13),        cell("USIRO", 1, 14),   cell("SANDAN", 1, 15),
    cell("NAKADESK", 1, 18), cell("WINE", 1, 19),       cell("CAKE", 1, 20),

    cell("SUMI", 2, 1),      cell("E", 2, 5),           cell("EUP", 2, 6),      cell("EOPEN", 2, 7),
    cell("CANDLE", 2, 10),   cell("CARD", 2, 15),

    cell("CLOCK", 3, 1),     cell("COINSET", 3, 5),     cell("COINSET3", 3, 7), cell("NAKAYUKA", 3, 8),
    cell("NAKAYUKA2", 3, 9), cell("NAKAYUKA3", 3, 10),  cell("DOOR1", 3, 11),   cell("DOOR2", 3, 12),
    cell("KABECOIN", 3, 13), cell("URA", 3, 14),        cell("RENTI", 3, 17),   cell("RENTIOPEN", 3, 18),
    cell("YUKAMOZI", 3, 19), cell("YUKAMOZIUP", 3, 20),
};

constexpr std::size_t lockViewCount() {
  std::size_t n = 0;
  for (const LockRow& r : kLockRows) n += r.ownViews().size();
  return n;
}

// Both lists merged, row by row and column by column: the panel's order.
constexpr auto kViews = [] {
  std::array<Cell, kRoomViews.size() + lockViewCount()> cells{};
  std::size_t n = 0;
  for (const Cell& c : kRoomViews) cells[n++] = c;
  for (const LockRow& r : kLockRows)
    for (const LockView& v : r.ownViews()) cells[n++] = {v.name, v.row, v.column};
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  std::array<ViewPlace, cells.size()> out{};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    if (c.row < 0 || c.row >= static_cast<int>(std::size(kRowY)) || c.column < 1)
      throw "a cell off the panel";
    out[i] = {c.name, {kColumn * static_cast<float>(c.column), kRowY[c.row], 0}};
    if (i > 0 && cells[i - 1].row == c.row && cells[i - 1].column == c.column) throw "two views in one cell";
    for (std::size_t j = 0; j < i; ++j)
      if (cells[j].name == c.name) throw "a view named twice";
  }
  return out;
}();

}  // namespace

std::span<const ViewPlace> viewCatalogue() {
  return kViews;
}

// The match is exact, and the result points into the constant table, so it stays valid; callers
// must test for null.
const ViewPlace* findView(std::string_view name) {
  for (const ViewPlace& v : kViews)
    if (v.name == name) return &v;
  return nullptr;
}

// A name that is not a view leaves the panel where it is.
void MoveManager::Display() {
  if (const ViewPlace* v = findView(wallNo)) move.setLocalPosition(v->panel);
}

void MoveManager::go(std::string_view view) {
  // Stored first because Display() reads wallNo. The text is copied into the string, so the
  // argument need not outlive the call.
  wallNo = view;
  Display();
}

// Where the condition fails the current view is shown again.
void MoveManager::goIf(bool condition, std::string_view view) {
  if (condition) wallNo = view;
  Display();
}

void MoveManager::bindViews(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, move);
  TOBIRA_HANDLER(b, M, Display);
  TOBIRA_STEP(b, M, Display);
}

}  // namespace tobira::game
