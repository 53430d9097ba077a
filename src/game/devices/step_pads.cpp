// The four step pads: a press lights its mark for a moment; pad 1 counts a sequence of presses.
#include "game/devices/button_pass_manager.h"
#include "game/navigation/progress.h"

namespace tobira::game {
namespace {

using B = ButtonPassManager;
constexpr double kMarkShown = 0.2;

}  // namespace

void ButtonPassManager::bindStepPads(Binder<ButtonPassManager>& b) {
  TOBIRA_FIELD(b, B, Tika1_Go, 4);
  TOBIRA_FIELD(b, B, Tika2_Go, 6);
  TOBIRA_FIELD(b, B, Tika3_Go, 6);
  TOBIRA_FIELD(b, B, Tika4_Go, 6);
  TOBIRA_HANDLER(b, B, APush_Tika1_1);
  TOBIRA_HANDLER(b, B, APush_Tika1_2);
  TOBIRA_HANDLER(b, B, APush_Tika1_3);
  TOBIRA_HANDLER(b, B, APush_Tika1_4);
  TOBIRA_HANDLER(b, B, Push_Tika2_1);
  TOBIRA_HANDLER(b, B, Push_Tika2_2);
  TOBIRA_HANDLER(b, B, Push_Tika2_3);
  TOBIRA_HANDLER(b, B, Push_Tika2_4);
  TOBIRA_HANDLER(b, B, Push_Tika2_5);
  TOBIRA_HANDLER(b, B, Push_Tika2_6);
  TOBIRA_HANDLER(b, B, Push_Tika3_1);
  TOBIRA_HANDLER(b, B, Push_Tika3_2);
  TOBIRA_HANDLER(b, B, Push_Tika3_3);
  TOBIRA_HANDLER(b, B, Push_Tika3_4);
  TOBIRA_HANDLER(b, B, Push_Tika3_5);
  TOBIRA_HANDLER(b, B, Push_Tika3_6);
  TOBIRA_HANDLER(b, B, Push_Tika4_1);
  TOBIRA_HANDLER(b, B, Push_Tika4_2);
  TOBIRA_HANDLER(b, B, Push_Tika4_3);
  TOBIRA_HANDLER(b, B, Push_Tika4_4);
  TOBIRA_HANDLER(b, B, Push_Tika4_5);
  TOBIRA_HANDLER(b, B, Push_Tika4_6);
  TOBIRA_STEP(b, B, TIKA1_MODORU);
  TOBIRA_STEP(b, B, TIKA2_MODORU);
  TOBIRA_STEP(b, B, TIKA3_MODORU);
  TOBIRA_STEP(b, B, TIKA4_MODORU);
}

// A pad never ignores a press while a mark is lit: every press schedules a reset of its own.
void ButtonPassManager::Tika1_Change(int tika1No) {
  if (stopped(&Progress::t4open)) return;
  Tika1_Go[tika1No].show();
  schedule<&ButtonPassManager::TIKA1_MODORU>(kMarkShown);
  play(push2);
}

void ButtonPassManager::Tika2_Change(int tika2No) {
  if (stopped(&Progress::t1open)) return;
  Tika2_Go[tika2No].show();
  schedule<&ButtonPassManager::TIKA2_MODORU>(kMarkShown);
  play(push2);
}

void ButtonPassManager::Tika3_Change(int tika3No) {
  if (stopped(&Progress::t1open)) return;
  Tika3_Go[tika3No].show();
  schedule<&ButtonPassManager::TIKA3_MODORU>(kMarkShown);
  play(push2);
}

void ButtonPassManager::Tika4_Change(int tika4No) {
  if (stopped(&Progress::t1open)) return;
  Tika4_Go[tika4No].show();
  schedule<&ButtonPassManager::TIKA4_MODORU>(kMarkShown);
  play(push2);
}

void ButtonPassManager::TIKA1_MODORU() {
  for (int i = 0; i < 4; ++i) Tika1_Go[i].hide();
}
void ButtonPassManager::TIKA2_MODORU() {
  for (int i = 0; i < 6; ++i) Tika2_Go[i].hide();
}
void ButtonPassManager::TIKA3_MODORU() {
  for (int i = 0; i < 6; ++i) Tika3_Go[i].hide();
}
void ButtonPassManager::TIKA4_MODORU() {
  for (int i = 0; i < 6; ++i) Tika4_Go[i].hide();
}

// Pad 1: the signal is written even when the pad is stopped. Order 4, 2, 3, 1, 2, 4.
void ButtonPassManager::APush_Tika1_1() {
  Tika1_Change(0);
  buttonNo = buttonNo == 3 ? 4 : 0;
}
void ButtonPassManager::APush_Tika1_2() {
  Tika1_Change(1);
  buttonNo = buttonNo == 1 ? 2 : buttonNo == 4 ? 5 : 0;
}
void ButtonPassManager::APush_Tika1_3() {
  Tika1_Change(2);
  buttonNo = buttonNo == 2 ? 3 : 0;
}
void ButtonPassManager::APush_Tika1_4() {
  Tika1_Change(3);
  buttonNo = buttonNo == 5 ? 6 : 1;
}

// Pads 2 to 4 solve nothing: every press clears the signal.
void ButtonPassManager::Push_Tika2_1() {
  Tika2_Change(0);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika2_2() {
  Tika2_Change(1);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika2_3() {
  Tika2_Change(2);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika2_4() {
  Tika2_Change(3);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika2_5() {
  Tika2_Change(4);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika2_6() {
  Tika2_Change(5);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika3_1() {
  Tika3_Change(0);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika3_2() {
  Tika3_Change(1);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika3_3() {
  Tika3_Change(2);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika3_4() {
  Tika3_Change(3);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika3_5() {
  Tika3_Change(4);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika3_6() {
  Tika3_Change(5);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika4_1() {
  Tika4_Change(0);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika4_2() {
  Tika4_Change(1);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika4_3() {
  Tika4_Change(2);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika4_4() {
  Tika4_Change(3);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika4_5() {
  Tika4_Change(4);
  buttonNo = 0;
}
void ButtonPassManager::Push_Tika4_6() {
  Tika4_Change(5);
  buttonNo = 0;
}

}  // namespace tobira::game
