// A play session written as a scene script while it is played: the save it started from, the
// launch, every tap at its canvas point, the frames between them with their exact lengths, and
// closing expectations. `tobira script FILE` replays it frame for frame.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/host.h"

namespace tobira {

class SessionRecord {
 public:
  // Writes into `out`, which must outlive the record. Lines reach it as the session goes: at
  // every tap and at least once a second of game time, so a crash leaves a prefix that replays.
  explicit SessionRecord(std::ostream& out);

  // The save as the session found it, then the launch of `scene`. Before the first frame.
  void launch(Host& host, const std::string& scene);
  // The next tap taken is the back key's.
  void noteBack() { ++backs_; }
  // Before a frame: the taps queued since the last are written and delivered now, between frames,
  // as a script's `tapat` delivers them, so that the replay's steps run in the same frames.
  void deliverTaps(Host& host);
  // Runs one frame of `dt` and counts it. Allocates nothing.
  void frame(Host& host, Micros dt);
  // The frames still counted, then the view, the selected item and the store as expectations.
  void finish(Host& host);
  // The frames counted so far written out, and the expectations of the state now into `out`
  // instead (a replay saved in the middle of a session that goes on).
  void closeInto(Host& host, std::ostream& out);

 private:
  void endRun();
  void flush();

  std::ostream& out_;
  Micros dt_ = 0;
  long long run_ = 0;
  Micros unflushed_ = 0;
  int backs_ = 0;
  std::vector<Vec2> taps_;
};

}  // namespace tobira
