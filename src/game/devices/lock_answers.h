// A lock's answer as its device's table wants it; the answers themselves are in the lock table.
#pragma once
#include <array>

#include "game/devices/button_pass_manager.h"
#include "game/navigation/lock_table.h"

namespace tobira::game {

// The presses of lock `n`'s answer, in order.
constexpr PressOrder lockOrder(int n, PressOrder::Miss miss) {
  return {lockAnswer<7>(n), lockRow(n).answerLength, miss};
}

// Lock `n`'s answer names the lights that are on (from 1): 1 for those, 0 for the others.
template <std::size_t N>
constexpr std::array<int, N> litLights(int n) {
  std::array<int, N> out{};
  for (int light : lockRow(n).answerSpan()) {
    if (light < 1 || static_cast<std::size_t>(light) > N) throw "a lit light the panel does not have";
    out[static_cast<std::size_t>(light - 1)] = 1;
  }
  return out;
}

}  // namespace tobira::game
