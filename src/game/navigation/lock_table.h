// The lock table: one row per lock, the only place a lock's views, opener condition and answer
// are written. The rows are generated from content/tools/scenegen/locks.json, which the scene
// generator and the pictures' clues read too, so a clue cannot drift from its answer.
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "game/inventory/item_manager.h"
#include "game/navigation/progress.h"

namespace tobira::game {

// A view that belongs to a lock: its cell in the view panel and where the back button leads.
struct LockView {
  std::string_view name;
  int row = 0;     // panel row 0 ... 3
  int column = 0;  // panel column from 1
  std::string_view back;
};

enum class LockSound { Unlock, Creak };

struct LockRow {
  int lock = 0;  // 1, 2, ...
  int Progress::*flag = nullptr;
  std::string_view name;    // as a player would say it, "the seed cabinet"
  std::string_view opener;  // the handler the device's buttons call after the device's own
  std::array<LockView, 3> views{};
  int viewCount = 0;
  std::string_view shut;   // the view its entrance shows while it is closed
  std::string_view open;   // ... once it is open; empty when it has none
  std::string_view shows;  // the view the opener shows
  // The opener's condition: the solved signal equals `signal` (0: the signal is not read and
  // the answer's holes of ItemManager::Last_In must hold a coin), the lock `after` is open,
  // the item `item` is held.
  int signal = 0;
  int Progress::*after = nullptr;
  int ItemManager::*item = nullptr;
  LockSound sound = LockSound::Unlock;
  double delay = 0;      // seconds from the opening tap to the opened view
  bool darkens = false;  // opening it puts the room in the dark
  // What the device must be set to, in the device's terms: press numbers in order, faces per
  // dial or tile, the lit lights or the filled holes (numbered from 1).
  std::array<int, 7> answer{};
  int answerLength = 0;
  // A plain entrance (open view once open, else shut view) bound under this name; empty where
  // the lock's entrance is a handler of its own in navigation_handlers.cpp.
  std::string_view entrance;
  std::string_view flagName;  // the flag's field name, "t5open"
  // Where the clue is seen, and the condition (a hint condition) under which it shows there;
  // for searches of the game's states.
  std::array<std::string_view, 3> clueViews{};
  int clueViewCount = 0;
  std::string_view clueWhen;

  constexpr std::span<const LockView> ownViews() const {
    return {views.data(), static_cast<std::size_t>(viewCount)};
  }
  constexpr std::span<const int> answerSpan() const {
    return {answer.data(), static_cast<std::size_t>(answerLength)};
  }
};

inline constexpr LockRow kLockRows[] = {
#include "game/navigation/lock_rows.inc"
};

inline constexpr int kLockCount = static_cast<int>(std::size(kLockRows));

// Lock `n` from 1; n outside 1 ... kLockCount is a fault in the caller, caught at compile time
// where it is a constant.
constexpr const LockRow& lockRow(int n) {
  if (n < 1 || n > kLockCount) throw "lock number out of range";
  return kLockRows[n - 1];
}

// The lock's answer as an array of N entries, the rest 0; for the devices' own tables.
template <std::size_t N>
constexpr std::array<int, N> lockAnswer(int n) {
  const LockRow& r = lockRow(n);
  if (static_cast<std::size_t>(r.answerLength) > N) throw "answer longer than its device";
  std::array<int, N> out{};
  for (int i = 0; i < r.answerLength; ++i)
    out[static_cast<std::size_t>(i)] = r.answer[static_cast<std::size_t>(i)];
  return out;
}

// The flag of entry k: 0 the front door, k lock k; the guide counts and announces them.
constexpr int Progress::*openedFlag(int k) {
  return k == 0 ? &Progress::door : lockRow(k).flag;
}

// The lock that owns `view`, or null.
constexpr const LockRow* lockOfView(std::string_view view) {
  for (const LockRow& r : kLockRows)
    for (const LockView& v : r.ownViews())
      if (v.name == view) return &r;
  return nullptr;
}

}  // namespace tobira::game
