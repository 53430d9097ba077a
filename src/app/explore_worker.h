// The search's workers: a host each, the actions from a state, and the devices' local searches.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/explore.h"
#include "app/explore_state.h"
#include "guide/conditions.h"
#include "guide/hint_panel.h"

namespace tobira::explore {

inline constexpr std::uint32_t kNone = 0xffffffffu;
// Long enough for the longest chain of the game (the ending's 12.5 s), short enough to catch a
// state that never calms down.
inline constexpr int kMostSettleFrames = 60 * 60;
// Positions one local search of a device may visit (the largest device has 8^5).
inline constexpr std::size_t kMostPositions = 1'000'000;

struct Tap {
  Vec2 at;
  int frames = 0;  // frames run after it; a negative count marks a quit and continue instead
};

struct Spot {
  Vec2 at;
  int device = -1;
};

struct Info {
  int goal = -1;
  std::uint64_t done = 0;  // the hint entries whose done condition holds
  std::uint32_t open = 0;  // the locks opened, one bit each
  std::uint32_t clue = 0;  // the locks whose clue is in view and closed
};

struct Found {
  std::uint64_t hash = 0;
  Packed packed;
  Info info;
  std::vector<Tap> taps;
  bool ended = false;
};

struct Node {
  Packed packed;
  Info info;
  std::uint32_t parent = kNone;
  std::uint32_t dist = 0;
  std::vector<Tap> taps;  // from the parent; a quit and continue when `resumed`
  bool resumed = false;
  bool expanded = false;
  std::vector<std::uint32_t> next;
  int endTaps = -1;  // taps of this state's shortest way into the ending, -1 when none
  std::vector<Tap> endPath;
};

struct LocalStats {
  std::uint64_t searches = 0, positions = 0, moves = 0, unsound = 0, truncated = 0;
  std::uint64_t reused = 0, positionsReused = 0, refuted = 0;
  std::string unsoundExample;
  void add(const LocalStats& l) {
    searches += l.searches, positions += l.positions, moves += l.moves;
    unsound += l.unsound, truncated += l.truncated;
    reused += l.reused, positionsReused += l.positionsReused, refuted += l.refuted;
    if (unsoundExample.empty()) unsoundExample = l.unsoundExample;
  }
};

// A device's moves as one local search found them: its buttons, the positions reached, and for
// each position and button the position it moves to (kNone: the tap leads out of the device).
struct DeviceGraph {
  std::vector<Vec2> taps;
  std::vector<std::vector<std::int32_t>> positions;
  std::vector<std::uint32_t> parent;
  std::vector<Tap> via;  // the tap that first reached each position, from its parent
  std::vector<std::uint32_t> outcome;
  bool returns = true;  // every position leads back to the entry one
  std::size_t bytes() const {
    std::size_t n =
        sizeof(*this) + outcome.capacity() * 4 + parent.capacity() * 4 + via.capacity() * sizeof(Tap);
    for (const auto& p : positions) n += sizeof(p) + p.capacity() * 4;
    return n;
  }
};

// The devices' local searches, shared by every worker, by the context they were entered with.
class DeviceCache {
 public:
  std::shared_ptr<const DeviceGraph> find(std::uint64_t key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = graphs_.find(key);
    return it == graphs_.end() ? nullptr : it->second;
  }
  void add(std::uint64_t key, std::shared_ptr<const DeviceGraph> g) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bytes_ + g->bytes() > kMostBytes) return;
    bytes_ += g->bytes();
    graphs_.emplace(key, std::move(g));
  }

 private:
  static constexpr std::size_t kMostBytes = std::size_t{1} << 30;
  std::mutex mutex_;
  std::unordered_map<std::uint64_t, std::shared_ptr<const DeviceGraph>> graphs_;
  std::size_t bytes_ = 0;
};

int coresAvailable();
std::string point(Vec2 p);

// One host and its codec; every worker has its own.
class Worker {
 public:
  Worker(const Options& o, const Rules& r, KeyTable& keys, DeviceCache& cache);

  StateCodec& codec() { return *codec_; }
  int startFrames() const { return startFrames_; }
  const std::vector<std::string>& goals() const { return goals_; }
  std::string warnings() const { return warnings_.str(); }

  // The start state (a new game after its first frames), as the search keeps it.
  Found start();

  // Every action from a state: each shown spot tapped, frames run until things calm down; a
  // device's buttons searched inside its view.
  void expand(const Packed& state, std::vector<Found>& out, LocalStats& local);

  // Replays `path` from a new game and notes, for each lock, the tap after which its clue was
  // first in view with the lock closed and the tap after which the lock was open (-1: never).
  void walk(const std::vector<Tap>& path, std::vector<int>& clueAt, std::vector<int>& openAt);

  // The state at the end of `path` from a new game, as the search keeps it.
  Found stateAfter(const std::vector<Tap>& path);

  // A state as the search keeps it, taken anew (its hash and what it shows).
  Found at(const Packed& state);

  // A quit and a continue from a state: the scene loaded anew over the store alone.
  void resume(const Packed& state, Found& out);

  // The same by a real scene load on a new host, to check that `resume` agrees with one.
  std::uint64_t resumeByLoad(const Packed& state, KeyTable& keys);

 private:
  // The buttons a player can tap now: shown, hit at their centre, on the canvas.
  void spots(std::vector<Spot>& out);

  void collect(std::uint32_t i, const Rect& canvas, std::vector<Spot>& out);

  // Frames after a tap until input is free, nothing but ambient steps is pending and a further
  // frame changes nothing the hash covers; the ending stops at once. Leaves the state in `out`.
  int settle(Capture& out, bool* ended);

  // Runs out what the tap (already made) started and fills `f` with where it led.
  void act(Found& f);

  // Device positions leave the state where their buttons are not in front of the player.
  void finish(Capture& c, const std::vector<Spot>*, Found& f);

  Info info(const Capture& c);

  // The device's positions searched breadth first by its own buttons from the state in `s_`:
  // a tap that changes nothing but the positions is a move inside the view; any other leaves the
  // local search as an action of the state (the taps that led to it included). A state that
  // enters the device with the same context as one before reuses that one's moves; only the
  // moves from the entry positions and the ways out are tapped again, and must agree.
  void searchDevice(int device, const std::vector<Spot>& here, std::vector<Found>& out, LocalStats& local);

  // Positions and words of the device `d` in the host, over `s_`.
  void placeDevice(std::size_t d, const std::vector<std::int32_t>& position);

  // One tap of the device from `position` (the host in `s_` but for the positions): the position
  // it moves to in `q` and true, or false with the state it led out to in `cur_` (`ended` told).
  bool deviceTap(std::size_t d, const std::vector<std::int32_t>& position, Vec2 t, std::uint64_t home,
                 std::vector<std::int32_t>& q, int& frames, bool& ended, bool& clean);

  void leave(const DeviceGraph& g, std::uint32_t p, Tap last, bool ended, std::vector<Found>& out);

  // The whole local search, filling `g`; false when it stopped at the most positions.
  bool localSearch(std::size_t d, DeviceGraph& g, std::vector<Found>& out, LocalStats& local);

  // The moves of `g` taken for this state: every tap from the entry positions and every way out
  // is made again here and must come out as in `g`; false when one does not.
  bool reuseDevice(std::size_t d, const DeviceGraph& g, std::vector<Found>& out, LocalStats& local);

  const Options& options_;
  const Rules& rules_;
  DeviceCache& cache_;
  std::ostringstream warnings_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<StateCodec> codec_;
  int startFrames_ = 0;
  guide::Controllers controllers_;
  const guide::HintPanel* hints_ = nullptr;  // when the rules ask for hints
  std::vector<guide::Condition> clueWhen_;
  std::vector<std::string> goals_;
  std::vector<std::uint32_t> lockWords_;
  std::vector<std::uint32_t> skip_;
  std::vector<std::uint32_t> buttons_;
  std::vector<int> buttonDevice_;
  std::vector<Spot> spots_, after_;
  std::vector<bool> keep_;
  Capture start_, s_, cur_, calm_, pos_;
};

}  // namespace tobira::explore
