// The back button: every view returns to a fixed parent view, with three exceptions.
#include <string_view>

#include "game/navigation/move_manager.h"
#include "game/navigation/peers.h"

namespace tobira::game {
namespace {

struct BackRow {
  std::string_view view;
  const char* parent;
};

// One row per view; WINE, CLOCKPASSUP and NIWA are handled in PushButtonBack.
constexpr BackRow kBack[] = {
    {"HIDARI", "NIWA"},
    {"MIGI", "NIWA"},
    {"KADAN", "NIWA"},
    {"TOU", "NIWA"},
    {"DESK", "TOU"},
    {"YUKA", "TOU"},
    {"KADANPASS", "TOU"},
    {"KADANPASSOPEN", "TOU"},
    {"YUKAMOZI", "TOU"},
    {"YUKAPASS", "YUKA"},
    {"YUKAPASSOPEN", "YUKA"},
    {"YUKAPASSUP", "YUKAPASS"},
    {"DEKOBOKO", "HIDARI"},
    {"LASTPASS", "HIDARI"},
    {"LASTPASSOPEN", "HIDARI"},
    {"DEKOBOKOPASS", "MIGI"},
    {"DEKOBOKOPASSOPEN", "MIGI"},
    {"YOSUMIPASS", "MIGI"},
    {"YOSUMIPASSOPEN", "MIGI"},
    {"YOSUMIPASSUP", "YOSUMIPASS"},
    {"URA", "DEKOBOKOPASSOPEN"},
    {"ALFPASS", "DESK"},
    {"ALFPASSOPEN", "DESK"},
    {"BOOK", "DESK"},
    {"ALFPASSUP", "ALFPASS"},
    {"BOOKKEY", "BOOK"},
    {"BOOKOPEN", "BOOK"},
    {"HANDLE", "KADAN"},
    {"KORI", "KADAN"},
    {"KADANPASSUP", "KADANPASS"},
    {"YUKAMOZIUP", "YUKAMOZI"},
    {"USIRO", "MAE"},
    {"SANDAN", "MAE"},
    {"E", "MAE"},
    {"EOPEN", "MAE"},
    {"CLOCK", "MAE"},
    {"DOOR1", "MAE"},
    {"MAE", "USIRO"},
    {"SUMI", "USIRO"},
    {"NAKADESK", "USIRO"},
    {"NAKAYUKA", "USIRO"},
    {"NAKAYUKA2", "USIRO"},
    {"NAKAYUKA3", "USIRO"},
    {"DOOR2", "USIRO"},
    {"EUP", "E"},
    {"SANDANPASS1", "SANDAN"},
    {"SANDANPASS1OPEN", "SANDAN"},
    {"SANDANPASS2", "SANDAN"},
    {"SANDANPASS2OPEN", "SANDAN"},
    {"SANDANPASS3", "SANDAN"},
    {"SANDANPASS3OPEN", "SANDAN"},
    {"SUMIPASS", "SUMI"},
    {"SUMIPASSOPEN", "SUMI"},
    {"CANDLE", "SUMI"},
    {"COINSET", "SUMI"},
    {"COINSET3", "SUMI"},
    {"SUMIPASSUP", "SUMIPASS"},
    {"CANDLEPASS", "DOOR1"},
    {"CANDLEPASSOPEN", "DOOR1"},
    {"KABECOIN", "DOOR2"},
    {"CAKE", "NAKADESK"},
    {"CARD", "NAKADESK"},
    {"CARDPASS", "SANDANPASS3OPEN"},
    {"CARDPASSOPEN", "SANDANPASS3OPEN"},
    {"CARDPASSUP", "CARDPASS"},
    {"CLOCKPASS", "EOPEN"},
    {"CLOCKPASSOPEN", "EOPEN"},
    {"RENTI", "CLOCK"},
    {"RENTIOPEN", "CLOCK"},
};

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
    for (const BackRow& row : kBack) {
      if (row.view == wallNo) {
        wallNo = row.parent;
        break;
      }
    }
  }
  Display();
}

void MoveManager::bindBackButton(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_HANDLER(b, M, PushButtonBack);
}

}  // namespace tobira::game
