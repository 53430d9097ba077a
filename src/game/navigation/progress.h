// The progress flags: the locks opened, the items carried, the events seen. Devices, items and
// adverts read them through this, without the rest of MoveManager.
#pragma once
#include "host/object.h"

namespace tobira::game {

struct Progress {
  // Lock flags, then the carried flags; All() clears t1open ... bigcoinSyojo_In in one sweep.
  int t1open = 0, t2open = 0, t3open = 0, t4open = 0, t5open = 0, t6open = 0, t7open = 0;
  int t8open = 0, t9open = 0, t10open = 0, t11open = 0, t12open = 0, t13open = 0;
  int t14open = 0, t15open = 0, t16open = 0, t17open = 0, t18open = 0, t19open = 0;
  int t20open = 0, t21open = 0, t22open = 0, t23open = 0, t24open = 0, t25open = 0;
  int kakure_In = 0;
  // Event flags.
  int kori_In = 0;
  int bigcoin_In = 0;
  int bigcoinSyojo_In = 0;
  int kura_In = 0;
  int BGM_In = 0;
  int NoBack_In = 0;   // a short event sequence blocks input
  int NoBack2_In = 0;  // a fade blocks input
  int door = 0;
};

// The flags of the MoveManager on `o`, or null when it is gone (its scene was left).
Progress* progressOn(SceneObject o);

}  // namespace tobira::game
