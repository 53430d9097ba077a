// The locks a player opens, as the guide counts and announces them.
#pragma once
#include "game/navigation/progress.h"

namespace tobira::guide {

constexpr int kLocks = 13;

// Entry 0 the front door, entry k lock k.
inline constexpr int game::Progress::*kLockFlags[kLocks + 1] = {
    &game::Progress::door,    &game::Progress::t1open,  &game::Progress::t2open,  &game::Progress::t3open,
    &game::Progress::t4open,  &game::Progress::t5open,  &game::Progress::t6open,  &game::Progress::t7open,
    &game::Progress::t8open,  &game::Progress::t9open,  &game::Progress::t10open, &game::Progress::t11open,
    &game::Progress::t12open, &game::Progress::t13open,
};

}  // namespace tobira::guide
