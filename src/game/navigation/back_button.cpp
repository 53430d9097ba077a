// The back button: every view returns to a fixed parent view, with three exceptions.
#include <string_view>

#include "game/navigation/lock_table.h"
#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {
namespace {

struct BackRow {
  std::string_view view;
  std::string_view parent;
};

// One row per view no lock owns (a lock's views have their parents in the lock table); WINE,
// CLOCKPASSUP and NIWA are handled in PushButtonBack.
constexpr BackRow kBack[] = {
    {"HIDARI", "NIWA"},     {"MIGI", "NIWA"},       {"KADAN", "NIWA"},
    {"TOU", "NIWA"},        {"DESK", "TOU"},        {"YUKA", "TOU"},
    {"YUKAMOZI", "TOU"},    {"DEKOBOKO", "HIDARI"}, {"URA", "DEKOBOKOPASSOPEN"},
    {"BOOK", "DESK"},       {"BOOKKEY", "BOOK"},    {"BOOKOPEN", "BOOK"},
    {"HANDLE", "KADAN"},    {"KORI", "KADAN"},      {"YUKAMOZIUP", "YUKAMOZI"},
    {"USIRO", "MAE"},       {"SANDAN", "MAE"},      {"E", "MAE"},
    {"EOPEN", "MAE"},       {"CLOCK", "MAE"},       {"DOOR1", "MAE"},
    {"MAE", "USIRO"},       {"SUMI", "USIRO"},      {"NAKADESK", "USIRO"},
    {"NAKAYUKA", "USIRO"},  {"NAKAYUKA2", "USIRO"}, {"NAKAYUKA3", "USIRO"},
    {"DOOR2", "USIRO"},     {"EUP", "E"},           {"CANDLE", "SUMI"},
    {"COINSET", "SUMI"},    {"COINSET3", "SUMI"},   {"KABECOIN", "DOOR2"},
    {"CAKE", "NAKADESK"},   {"CARD", "NAKADESK"},   {"RENTI", "CLOCK"},
    {"RENTIOPEN", "CLOCK"},
};

// A view with no parent is shown again.
std::string_view parentOf(std::string_view view) {
  for (const BackRow& row : kBack)
    if (row.view == view) return row.parent;
  if (const LockRow* lock = lockOfView(view))
    for (const LockView& v : lock->ownViews())
      if (v.name == view) return v.back;
  return view;
}

}  // namespace

void MoveManager::PushButtonBack() {
  ButtonPassManager* devices = conect3.component<ButtonPassManager>();
  if (devices) devices->buttonNo = 0;

  if (wallNo == "WINE") {
    // While the room is dark the wine rack was reached straight from the back wall.
    wallNo = kura_In == 1 ? "USIRO" : "NAKADESK";
  } else if (wallNo == "CLOCKPASSUP") {
    wallNo = "CLOCKPASS";
    if (devices) devices->Iroiro2_Miss();  // the tile set of that view goes back to rest
  } else if (wallNo == "NIWA") {
    AAAFADE_0();  // the fade turns the view to DOOR2 halfway through
  } else {
    const std::string_view parent = parentOf(wallNo);
    if (parent.data() != wallNo.data()) wallNo.assign(parent);
  }
  Display();
}

void MoveManager::bindBackButton(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_HANDLER(b, M, PushButtonBack);
}

}  // namespace tobira::game
