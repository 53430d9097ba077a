// The view catalogue and Display, which moves the view panel to the current view's cell.
#include "game/navigation/view_catalogue.h"

#include <array>

#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

// Maps each view name to the position the one large panel must take for that view to be on screen.
// Navigation code calls go() or goIf(), which update wallNo; Display() then looks the name up with
// findView() and moves the panel. The table is constant, so wallNo is the only state that decides
// what is shown.
constexpr float kColumn = -700;
constexpr float kRowY[] = {0, 716, 1316, 1916};

// The panel moves left as the column grows: DOOR2 at row 3, column 12 gives x = -700 * 12 = -8400
// and y = 1916. As kViews is constexpr, a row outside 0 to 3 stops the build.
constexpr ViewPlace cell(std::string_view name, int row, int column) {
  return {name, {kColumn * static_cast<float>(column), kRowY[row], 0}};
}

// Columns count from 1, and row 3 has no column 6. The order of entries does not affect the lookup
// as long as names stay unique.
constexpr std::array kViews = {
    cell("NIWA", 0, 1),
    cell("HIDARI", 0, 2),
    cell("MIGI", 0, 3),
    cell("KADAN", 0, 4),
    cell("TOU", 0, 5),
    cell("DESK", 0, 6),
    cell("DEKOBOKO", 0, 7),
    cell("DEKOBOKOPASS", 0, 8),
    cell("DEKOBOKOPASSOPEN", 0, 9),
    cell("ALFPASS", 0, 10),
    cell("ALFPASSUP", 0, 11),
    cell("ALFPASSOPEN", 0, 12),
    cell("YUKA", 0, 13),
    cell("YUKAPASS", 0, 14),
    cell("YUKAPASSOPEN", 0, 15),

    cell("YUKAPASSUP", 1, 1),
    cell("BOOK", 1, 2),
    cell("BOOKKEY", 1, 3),
    cell("BOOKOPEN", 1, 4),
    cell("HANDLE", 1, 5),
    cell("YOSUMIPASS", 1, 6),
    cell("YOSUMIPASSUP", 1, 7),
    cell("YOSUMIPASSOPEN", 1, 8),
    cell("KORI", 1, 9),
    cell("KADANPASS", 1, 10),
    cell("KADANPASSUP", 1, 11),
    cell("KADANPASSOPEN", 1, 12),
    cell("MAE", 1, 13),
    cell("USIRO", 1, 14),
    cell("SANDAN", 1, 15),
    cell("SANDANPASS1", 1, 16),
    cell("SANDANPASS1OPEN", 1, 17),
    cell("NAKADESK", 1, 18),
    cell("WINE", 1, 19),
    cell("CAKE", 1, 20),

    cell("SUMI", 2, 1),
    cell("SUMIPASS", 2, 2),
    cell("SUMIPASSUP", 2, 3),
    cell("SUMIPASSOPEN", 2, 4),
    cell("E", 2, 5),
    cell("EUP", 2, 6),
    cell("EOPEN", 2, 7),
    cell("SANDANPASS2", 2, 8),
    cell("SANDANPASS2OPEN", 2, 9),
    cell("CANDLE", 2, 10),
    cell("CANDLEPASS", 2, 11),
    cell("CANDLEPASSOPEN", 2, 12),
    cell("SANDANPASS3", 2, 13),
    cell("SANDANPASS3OPEN", 2, 14),
    cell("CARD", 2, 15),
    cell("CARDPASS", 2, 16),
    cell("CARDPASSUP", 2, 17),
    cell("CARDPASSOPEN", 2, 18),

    cell("CLOCK", 3, 1),
    cell("CLOCKPASS", 3, 2),
    cell("CLOCKPASSUP", 3, 3),
    cell("CLOCKPASSOPEN", 3, 4),
    cell("COINSET", 3, 5),
    cell("COINSET3", 3, 7),
    cell("NAKAYUKA", 3, 8),
    cell("NAKAYUKA2", 3, 9),
    cell("NAKAYUKA3", 3, 10),
    cell("DOOR1", 3, 11),
    cell("DOOR2", 3, 12),
    cell("KABECOIN", 3, 13),
    cell("URA", 3, 14),
    cell("LASTPASS", 3, 15),
    cell("LASTPASSOPEN", 3, 16),
    cell("RENTI", 3, 17),
    cell("RENTIOPEN", 3, 18),
    cell("YUKAMOZI", 3, 19),
    cell("YUKAMOZIUP", 3, 20),
};
// The array takes its size from the list, so adding or dropping a view means changing this number
// too.
static_assert(kViews.size() == 72);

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
