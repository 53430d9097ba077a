// The search of the game's state graph: workers with a host each expand the states of one tap
// distance at a time, merged by hash; then the graph is read for dead ends, the shortest way to the
// ending, clues before their locks, hint goals and resumed games.
#include "app/explore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "app/explore_state.h"
#include "guide/conditions.h"
#include "host/error.h"

namespace tobira::explore {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kNone = 0xffffffffu;
// Long enough for the longest chain of the game (the ending's 12.5 s), short enough to catch a
// state that never calms down.
constexpr int kMostSettleFrames = 60 * 60;
// Positions one local search of a device may visit (the largest device has 8^5).
constexpr std::size_t kMostPositions = 1'000'000;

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
    std::size_t n = sizeof(*this) + outcome.capacity() * 4 + parent.capacity() * 4 + via.capacity() * sizeof(Tap);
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

int coresAvailable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string point(Vec2 p) {
  std::ostringstream o;
  o << std::setprecision(9) << p.x << " " << p.y;
  return o.str();
}

// One host and its codec; every worker has its own.
class Worker {
 public:
  Worker(const Options& o, const Rules& r, KeyTable& keys, DeviceCache& cache)
      : options_(o), rules_(r), cache_(cache) {
    HostOptions ho;
    ho.contentDir = o.contentDir;
    ho.warnings = &warnings_;
    host_ = std::make_unique<Host>(std::move(ho));
    host_->loadSceneNow(r.scene);
    host_->frame();
    startFrames_ = 1;
    codec_ = std::make_unique<StateCodec>(*host_, r, keys);
    bool ended = false;
    if (codec_->liveBlocked() || codec_->liveUnderWay()) startFrames_ += settle(calm_, &ended);
    std::string error;
    move_ = host_->findComponent("MoveManager", &error);
    items_ = host_->findComponent("ItemManager", &error);
    if (r.hints) {
      Component* panel = host_->findComponent("HintPanel", &error);
      if (!panel) throw std::runtime_error("the hint panel is missing: " + error);
      auto texts = [&](const char* name) {
        const FieldInfo* f = panel->descriptor().findField(name);
        return *static_cast<Array<std::string>*>(f->address(*panel));
      };
      done_ = guide::parseConditions(*panel, "doneWhen", texts("doneWhen"));
      available_ = guide::parseConditions(*panel, "availableWhen", texts("availableWhen"));
      goals_ = texts("goals").items();
    }
    for (const Rules::Lock& l : r.locks) {
      lockWords_.push_back(codec_->intWord(l.flag));
      clueWhen_.push_back(l.clueWhen.empty() ? guide::Condition() : guide::Condition::parse(l.clueWhen));
    }
    for (const std::string& name : r.skipButtons) {
      SceneObject o = host_->findAny(name);
      if (o) skip_.push_back(o.index());
    }
    codec_->capture(start_);
  }

  StateCodec& codec() { return *codec_; }
  int startFrames() const { return startFrames_; }
  const std::vector<std::string>& goals() const { return goals_; }
  std::string warnings() const { return warnings_.str(); }

  // The start state (a new game after its first frames), as the search keeps it.
  Found start() {
    Found f;
    codec_->restore(start_);
    Capture c = start_;
    finish(c, {}, f);
    return f;
  }

  // Every action from a state: each shown spot tapped, frames run until things calm down; a
  // device's buttons searched inside its view.
  void expand(const Packed& state, std::vector<Found>& out, LocalStats& local) {
    codec_->unpack(state, s_);
    codec_->restore(s_);
    spots(spots_);
    const std::vector<Spot> here = spots_;
    bool atState = true;
    std::vector<int> devicesHere;
    for (const Spot& sp : here) {
      if (sp.device >= 0) {
        if (std::find(devicesHere.begin(), devicesHere.end(), sp.device) == devicesHere.end())
          devicesHere.push_back(sp.device);
        continue;
      }
      if (!atState) codec_->restore(s_);
      atState = false;
      host_->tap(sp.at);
      Found f;
      f.taps.push_back(Tap{sp.at, 0});
      act(f);
      out.push_back(std::move(f));
    }
    for (int d : devicesHere) {
      if (!atState) codec_->restore(s_);
      atState = false;
      searchDevice(d, here, out, local);
    }
  }

  // Replays `path` from a new game and notes, for each lock, the tap after which its clue was
  // first in view with the lock closed and the tap after which the lock was open (-1: never).
  void walk(const std::vector<Tap>& path, std::vector<int>& clueAt, std::vector<int>& openAt) {
    const std::size_t locks = rules_.locks.size();
    clueAt.assign(locks, -1);
    openAt.assign(locks, -1);
    codec_->restore(start_);
    auto note = [&](int t) {
      codec_->capture(cur_);
      const Info i = info(cur_);
      for (std::size_t k = 0; k < locks; ++k) {
        if (openAt[k] < 0 && ((i.open >> k) & 1)) openAt[k] = t;
        if (clueAt[k] < 0 && ((i.clue >> k) & 1)) clueAt[k] = t;
      }
    };
    note(0);
    for (std::size_t t = 0; t < path.size(); ++t) {
      if (path[t].frames < 0) break;  // a quit and continue: not on a way the hints give
      host_->tap(path[t].at);
      for (int f = 0; f < path[t].frames; ++f) host_->frame();
      note(static_cast<int>(t) + 1);
    }
  }

  // A state as the search keeps it, taken anew (its hash and what it shows).
  Found at(const Packed& state) {
    codec_->unpack(state, s_);
    codec_->restore(s_);
    Found f;
    Capture c = s_;
    finish(c, nullptr, f);
    return f;
  }

  // A quit and a continue from a state: the scene loaded anew over the store alone.
  void resume(const Packed& state, Found& out) {
    codec_->unpack(state, s_);
    // What the save keeps: the store. Everything else starts as the scene file says, and every
    // component starts again over the saved store.
    std::vector<std::pair<std::string, int>> rows = codec_->store(s_, true);
    codec_->restore(start_);
    host_->store().deleteAll();
    for (const auto& [k, v] : rows) host_->store().setInt(k, v);
    for (Component* comp : codec_->components()) comp->start();
    out.taps.push_back(Tap{Vec2{}, -1});
    act(out);
  }

  // The same by a real scene load on a new host, to check that `resume` agrees with one.
  std::uint64_t resumeByLoad(const Packed& state, KeyTable& keys) {
    codec_->unpack(state, s_);
    std::vector<std::pair<std::string, int>> rows = codec_->store(s_, true);
    HostOptions ho;
    ho.contentDir = options_.contentDir;
    ho.warnings = &warnings_;
    Host fresh(std::move(ho));
    for (const auto& [k, v] : rows) fresh.store().setInt(k, v);
    fresh.store().commit();
    fresh.loadSceneNow(rules_.scene);
    StateCodec codec(fresh, rules_, keys);
    int n = 0;
    do {
      fresh.frame();
      ++n;
    } while (n < kMostSettleFrames && (codec.liveBlocked() || codec.liveUnderWay()));
    Capture c;
    codec.capture(c);
    fresh.frame();
    codec.capture(c);
    return codec.hash(c);
  }

 private:
  // The buttons a player can tap now: shown, hit at their centre, on the canvas.
  void spots(std::vector<Spot>& out) {
    out.clear();
    const Vec2 c = host_->canvasSize();
    const Rect canvas{-c.x / 2, -c.y / 2, c.x / 2, c.y / 2};
    for (std::uint32_t i : buttons_) collect(i, canvas, out);
    if (buttons_.empty()) {
      std::vector<std::uint32_t> stack(host_->roots().rbegin(), host_->roots().rend());
      while (!stack.empty()) {
        std::uint32_t i = stack.back();
        stack.pop_back();
        const ObjectData* d = host_->data(host_->handle(i));
        if (!d || d->scene != host_->sceneSerial()) continue;
        if (d->hasButton && d->button.hitTest == HitTest::Rect &&
            std::find(skip_.begin(), skip_.end(), i) == skip_.end())
          buttons_.push_back(i);
        for (auto ch = d->children.rbegin(); ch != d->children.rend(); ++ch) stack.push_back(*ch);
      }
      for (std::uint32_t i : buttons_) {
        const ObjectData* d = host_->data(host_->handle(i));
        int device = -1;
        for (const Binding& b : d->button.bindings)
          for (std::size_t k = 0; k < codec_->devices().size(); ++k)
            for (const std::string& word : codec_->devices()[k].handlers)
              if (b.label.find(word) != std::string::npos) device = static_cast<int>(k);
        buttonDevice_.push_back(device);
      }
      for (std::uint32_t i : buttons_) collect(i, canvas, out);
    }
  }

  void collect(std::uint32_t i, const Rect& canvas, std::vector<Spot>& out) {
    if (!host_->activeInHierarchy(i)) return;
    SceneObject o = host_->handle(i);
    Vec2 centre = host_->worldRect(o).centre();
    if (!canvas.contains(centre) || !host_->clipRect(o).contains(centre) || !(host_->hitTest(centre) == o))
      return;
    std::size_t k =
        static_cast<std::size_t>(std::find(buttons_.begin(), buttons_.end(), i) - buttons_.begin());
    out.push_back(Spot{centre, k < buttonDevice_.size() ? buttonDevice_[k] : -1});
  }

  // Frames after a tap until input is free, nothing but ambient steps is pending and a further
  // frame changes nothing the hash covers; the ending stops at once. Leaves the state in `out`.
  int settle(Capture& out, bool* ended) {
    int n = 0;
    *ended = false;
    for (;;) {
      host_->frame();
      ++n;
      if (codec_->liveEnded()) {
        *ended = true;
        return n;
      }
      if (n >= kMostSettleFrames) {
        codec_->capture(calm_);
        std::string what = codec_->liveBlocked() ? "input blocked" : "";
        Capture later;
        host_->frame();
        codec_->capture(later);
        for (const std::string& d : codec_->differences(calm_, later, true)) what += " changing: " + d;
        for (const PendingStep& p : calm_.pending) {
          const Descriptor& d = codec_->components()[p.component]->descriptor();
          what += " " + d.typeName() + "." + d.steps()[static_cast<std::size_t>(p.step)].name;
        }
        throw std::runtime_error("the game is still busy a minute of game time after a tap, in view " +
                                 codec_->view(calm_) + " (" + what + ")");
      }
      if (codec_->liveBlocked() || codec_->liveUnderWay()) continue;
      codec_->capture(calm_);
      std::uint64_t before = codec_->hash(calm_);
      host_->frame();
      ++n;
      codec_->capture(out);
      if (codec_->liveEnded()) {
        *ended = true;
        return n;
      }
      if (codec_->hash(out) == before) return n;
    }
  }

  // Runs out what the tap (already made) started and fills `f` with where it led.
  void act(Found& f) {
    bool ended = false;
    int n = settle(cur_, &ended);
    f.taps.back().frames = f.taps.back().frames < 0 ? -n : n;
    if (ended) {
      f.ended = true;
      return;
    }
    finish(cur_, {}, f);
  }

  // Device positions leave the state where their buttons are not in front of the player.
  void finish(Capture& c, const std::vector<Spot>*, Found& f) {
    spots(after_);
    keep_.assign(codec_->devices().size(), false);
    for (const Spot& sp : after_)
      if (sp.device >= 0) keep_[static_cast<std::size_t>(sp.device)] = true;
    f.info = info(c);
    codec_->resetDevices(c, keep_);
    f.hash = codec_->hash(c);
    codec_->pack(c, f.packed);
  }

  Info info(const Capture& c) {
    Info i;
    if (rules_.hints) {
      for (std::size_t k = 0; k < done_.size(); ++k) {
        bool done = done_[k].holds(move_, items_);
        if (done) i.done |= std::uint64_t{1} << k;
        if (i.goal < 0 && !done && available_[k].holds(move_, items_)) i.goal = static_cast<int>(k);
      }
    }
    const std::string view = codec_->view(c);
    for (std::size_t k = 0; k < rules_.locks.size(); ++k) {
      bool open = c.words[lockWords_[k]] == 1;
      if (open) i.open |= 1u << k;
      const Rules::Lock& l = rules_.locks[k];
      bool inView = std::find(l.clueViews.begin(), l.clueViews.end(), view) != l.clueViews.end();
      if (!open && inView && (clueWhen_[k].empty() || clueWhen_[k].holds(move_, items_))) i.clue |= 1u << k;
    }
    return i;
  }

  // The device's positions searched breadth first by its own buttons from the state in `s_`:
  // a tap that changes nothing but the positions is a move inside the view; any other leaves the
  // local search as an action of the state (the taps that led to it included). A state that
  // enters the device with the same context as one before reuses that one's moves; only the
  // moves from the entry positions and the ways out are tapped again, and must agree.
  void searchDevice(int device, const std::vector<Spot>& here, std::vector<Found>& out, LocalStats& local) {
    const auto d = static_cast<std::size_t>(device);
    std::vector<Vec2> taps;
    for (const Spot& sp : here)
      if (sp.device == device) taps.push_back(sp.at);
    const std::uint64_t key = codec_->deviceContext(s_, d);
    ++local.searches;
    if (std::shared_ptr<const DeviceGraph> known = cache_.find(key)) {
      const std::size_t before = out.size();
      if (known->taps == taps && reuseDevice(d, *known, out, local)) {
        ++local.reused;
        local.positionsReused += known->positions.size();
        return;
      }
      out.resize(before);
      ++local.refuted;
    }
    auto graph = std::make_shared<DeviceGraph>();
    graph->taps = std::move(taps);
    const bool whole = localSearch(d, *graph, out, local);
    local.positions += graph->positions.size();
    if (!graph->returns) {
      ++local.unsound;
      if (local.unsoundExample.empty())
        local.unsoundExample = codec_->devices()[d].name + " in view " + codec_->view(s_) +
                               ": some positions cannot come back to the entry one";
    }
    if (std::getenv("TOBIRA_EXPLORE_DEBUG"))
      std::fprintf(stderr, "device %s in %s: %zu positions, %zu ways out\n", codec_->devices()[d].name.c_str(),
                   codec_->view(s_).c_str(), graph->positions.size(),
                   static_cast<std::size_t>(std::count(graph->outcome.begin(), graph->outcome.end(), kNone)));
    if (whole) cache_.add(key, std::move(graph));
  }

  // Positions and words of the device `d` in the host, over `s_`.
  void placeDevice(std::size_t d, const std::vector<std::int32_t>& position) {
    const DeviceWords& dev = codec_->devices()[d];
    for (std::size_t k = 0; k < dev.words.size(); ++k) pos_.words[dev.words[k]] = position[k];
    codec_->restoreWords(pos_, dev.words);
  }

  // One tap of the device from `position` (the host in `s_` but for the positions): the position
  // it moves to in `q` and true, or false with the state it led out to in `cur_` (`ended` told).
  bool deviceTap(std::size_t d, const std::vector<std::int32_t>& position, Vec2 t, std::uint64_t home,
                 std::vector<std::int32_t>& q, int& frames, bool& ended, bool& clean) {
    const DeviceWords& dev = codec_->devices()[d];
    if (!clean) codec_->restore(s_);
    placeDevice(d, position);
    host_->tap(t);
    frames = settle(cur_, &ended);
    q.clear();
    if (ended) {
      clean = false;
      return false;
    }
    for (std::uint32_t w : dev.words) q.push_back(cur_.words[w]);
    for (std::uint32_t w : dev.words) cur_.words[w] = s_.words[w];
    const bool move = codec_->hash(cur_) == home;
    for (std::size_t k = 0; k < dev.words.size(); ++k) cur_.words[dev.words[k]] = q[k];
    clean = move;
    return move;
  }

  void leave(const DeviceGraph& g, std::uint32_t p, Tap last, bool ended, std::vector<Found>& out) {
    Found f;
    for (std::uint32_t at = p; g.parent[at] != kNone; at = g.parent[at]) f.taps.push_back(g.via[at]);
    std::reverse(f.taps.begin(), f.taps.end());
    f.taps.push_back(last);
    if (ended)
      f.ended = true;
    else
      finish(cur_, nullptr, f);
    out.push_back(std::move(f));
  }

  // The whole local search, filling `g`; false when it stopped at the most positions.
  bool localSearch(std::size_t d, DeviceGraph& g, std::vector<Found>& out, LocalStats& local) {
    const DeviceWords& dev = codec_->devices()[d];
    const std::uint64_t home = codec_->hash(s_);
    std::map<std::vector<std::int32_t>, std::uint32_t> index;
    std::vector<std::int32_t> p0, q;
    for (std::uint32_t w : dev.words) p0.push_back(s_.words[w]);
    g.positions.push_back(p0);
    g.parent.push_back(kNone);
    g.via.push_back(Tap{});
    index.emplace(p0, 0);
    pos_ = s_;
    bool clean = true, whole = true;
    const std::size_t T = g.taps.size();
    for (std::uint32_t p = 0; p < g.positions.size(); ++p) {
      for (std::size_t b = 0; b < T; ++b) {
        int n = 0;
        bool ended = false;
        ++local.moves;
        if (!deviceTap(d, g.positions[p], g.taps[b], home, q, n, ended, clean)) {
          g.outcome.push_back(kNone);
          leave(g, p, Tap{g.taps[b], n}, ended, out);
          continue;
        }
        auto [it, fresh] = index.emplace(q, static_cast<std::uint32_t>(g.positions.size()));
        if (fresh) {
          if (g.positions.size() >= kMostPositions) {
            ++local.truncated;
            index.erase(it);
            whole = false;
            g.outcome.push_back(kNone);
            continue;
          }
          g.positions.push_back(q);
          g.parent.push_back(p);
          g.via.push_back(Tap{g.taps[b], n});
        }
        g.outcome.push_back(it->second);
      }
    }
    // Sound only when every position leads back to the one the player came in with.
    std::vector<std::vector<std::uint32_t>> back(g.positions.size());
    for (std::size_t i = 0; i < g.outcome.size(); ++i)
      if (g.outcome[i] != kNone) back[g.outcome[i]].push_back(static_cast<std::uint32_t>(i / T));
    std::vector<bool> seen(g.positions.size(), false);
    std::vector<std::uint32_t> queue{0};
    seen[0] = true;
    for (std::size_t i = 0; i < queue.size(); ++i)
      for (std::uint32_t a : back[queue[i]])
        if (!seen[a]) seen[a] = true, queue.push_back(a);
    g.returns = queue.size() == g.positions.size();
    return whole;
  }

  // The moves of `g` taken for this state: every tap from the entry positions and every way out
  // is made again here and must come out as in `g`; false when one does not.
  bool reuseDevice(std::size_t d, const DeviceGraph& g, std::vector<Found>& out, LocalStats& local) {
    const std::uint64_t home = codec_->hash(s_);
    const std::size_t T = g.taps.size();
    std::vector<std::int32_t> q;
    pos_ = s_;
    bool clean = true;
    for (std::size_t i = 0; i < g.outcome.size(); ++i) {
      const auto p = static_cast<std::uint32_t>(i / T);
      if (p != 0 && g.outcome[i] != kNone) continue;
      int n = 0;
      bool ended = false;
      ++local.moves;
      const bool move = deviceTap(d, g.positions[p], g.taps[i % T], home, q, n, ended, clean);
      if (move != (g.outcome[i] != kNone) || (move && q != g.positions[g.outcome[i]])) return false;
      if (!move) leave(g, p, Tap{g.taps[i % T], n}, ended, out);
    }
    if (!g.returns) ++local.unsound;
    return true;
  }

  const Options& options_;
  const Rules& rules_;
  DeviceCache& cache_;
  std::ostringstream warnings_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<StateCodec> codec_;
  int startFrames_ = 0;
  Component* move_ = nullptr;
  Component* items_ = nullptr;
  std::vector<guide::Condition> done_, available_, clueWhen_;
  std::vector<std::string> goals_;
  std::vector<std::uint32_t> lockWords_;
  std::vector<std::uint32_t> skip_;
  std::vector<std::uint32_t> buttons_;
  std::vector<int> buttonDevice_;
  std::vector<Spot> spots_, after_;
  std::vector<bool> keep_;
  Capture start_, s_, cur_, calm_, pos_;
};

// The graph as the workers build it.
class Graph {
 public:
  std::deque<Node> nodes;
  std::unordered_map<std::uint64_t, std::uint32_t> index;
  std::map<std::uint32_t, std::vector<std::uint32_t>> buckets;  // by taps from a new game
  std::uint64_t edges = 0;
  int bestEnd = -1;
  std::uint32_t bestEndFrom = kNone;

  // Adds what an action found from `from` (kNone: a root); returns the node.
  std::uint32_t add(std::uint32_t from, Found&& f, bool resumed) {
    std::uint32_t weight = 0;
    for (const Tap& t : f.taps) weight += t.frames < 0 ? 0 : 1;
    std::uint32_t dist = from == kNone ? 0 : nodes[from].dist + weight;
    if (f.ended) {
      Node& n = nodes[from];
      if (n.endTaps < 0 || static_cast<int>(weight) < n.endTaps) {
        n.endTaps = static_cast<int>(weight);
        n.endPath = std::move(f.taps);
      }
      return kNone;
    }
    auto [it, fresh] = index.emplace(f.hash, static_cast<std::uint32_t>(nodes.size()));
    if (fresh) {
      nodes.emplace_back();
      Node& n = nodes.back();
      n.packed = std::move(f.packed);
      n.info = f.info;
      n.parent = from;
      n.dist = dist;
      n.taps = std::move(f.taps);
      n.resumed = resumed;
      buckets[dist].push_back(it->second);
    } else {
      Node& n = nodes[it->second];
      if (!n.expanded && from != kNone && dist < n.dist) {
        n.parent = from;
        n.dist = dist;
        n.taps = std::move(f.taps);
        n.resumed = resumed;
        buckets[dist].push_back(it->second);
      }
    }
    return it->second;
  }
};

struct Analysis {
  std::vector<bool> reachesEnd, closed;
  std::vector<std::uint32_t> deadEnds;
};

std::string scriptFor(const Graph& g, std::uint32_t node, const std::vector<Tap>* then,
                      const StateCodec& codec, const Rules& rules, int startFrames,
                      const std::string& title) {
  std::vector<const std::vector<Tap>*> legs;
  std::vector<bool> relaunch;
  for (std::uint32_t at = node; at != kNone && g.nodes[at].parent != kNone; at = g.nodes[at].parent)
    legs.push_back(&g.nodes[at].taps);
  std::reverse(legs.begin(), legs.end());
  std::ostringstream o;
  o << "# " << title << "\n";
  o << "# Written by tobira explore: from a new game, each tap at its canvas point and the frames run after "
       "it.\n";
  o << "store clear\nlaunch " << rules.scene << "\nframes " << startFrames << "\n";
  auto emit = [&](const std::vector<Tap>& taps) {
    for (const Tap& t : taps) {
      if (t.frames < 0) {
        o << "# quit and continue\nlaunch " << rules.scene << "\nframes " << -t.frames << "\n";
        continue;
      }
      o << "tapat " << point(t.at) << "\nframes " << t.frames << "\n";
    }
  };
  for (const auto* leg : legs) emit(*leg);
  if (then) {
    emit(*then);
    if (!rules.endedShown.empty())
      o << "expect shown " << rules.endedShown << "\n";
    else
      o << "expect " << rules.endedField << " " << rules.endedValue << "\n";
    return o.str();
  }
  Capture c;
  codec.unpack(g.nodes[node].packed, c);
  o << "expect " << rules.viewField << " \"" << codec.view(c) << "\"\n";
  o << "expect " << rules.selectedField << " " << codec.selected(c) << "\n";
  for (const auto& [k, v] : codec.store(c)) o << "expect store " << k << " " << v << "\n";
  return o.str();
}

void reverseReach(const Graph& g, const std::vector<std::vector<std::uint32_t>>& back,
                  std::vector<bool>& mark) {
  std::vector<std::uint32_t> queue;
  for (std::uint32_t i = 0; i < mark.size(); ++i)
    if (mark[i]) queue.push_back(i);
  for (std::size_t q = 0; q < queue.size(); ++q)
    for (std::uint32_t a : back[queue[q]])
      if (!mark[a]) mark[a] = true, queue.push_back(a);
  (void)g;
}

}  // namespace

int run(const Options& options, std::ostream& out, std::ostream& err) {
  const auto began = Clock::now();
  Rules rules;
  try {
    rules = rulesFor(options.contentDir);
  } catch (const std::exception& e) {
    err << "tobira explore: " << e.what() << "\n";
    return 2;
  }
  {
    std::error_code ec;
    const auto scene = std::filesystem::path(options.contentDir) / "scenes" / (rules.scene + ".json");
    if (!std::filesystem::is_regular_file(scene, ec)) {
      err << "tobira explore: " << options.contentDir << " is not the game's content (no " << scene.string()
          << ")\n";
      return 2;
    }
  }
  std::ofstream file;
  if (!options.outFile.empty()) {
    file.open(options.outFile);
    if (!file) {
      err << "tobira explore: cannot write the report to " << options.outFile << "\n";
      return 2;
    }
  }
  std::ostream& report = options.outFile.empty() ? out : file;

  const int threads = options.threads > 0 ? options.threads : coresAvailable();
  KeyTable keys;
  DeviceCache deviceCache;
  std::vector<std::unique_ptr<Worker>> workers;
  try {
    workers.push_back(std::make_unique<Worker>(options, rules, keys, deviceCache));
  } catch (const std::exception& e) {
    err << "tobira explore: " << options.contentDir << ": " << e.what() << "\n";
    return 2;
  }
  try {
    for (int i = 1; i < threads; ++i) workers.push_back(std::make_unique<Worker>(options, rules, keys, deviceCache));
  } catch (const std::exception& e) {
    err << "tobira explore: " << e.what() << "\n";
    return 2;
  }
  StateCodec& codec = workers[0]->codec();

  const bool debug = std::getenv("TOBIRA_EXPLORE_DEBUG") != nullptr;
  Graph g;
  LocalStats local;
  std::mutex graphMutex;
  g.add(kNone, workers[0]->start(), false);
  bool stopped = false;
  std::string stopReason;
  std::string failure;
  // The whole search gets half the time unless it finishes sooner; the way to the ending by the
  // hints gets the rest.
  double deadline = options.seconds / 2;
  auto outOfTime = [&] { return std::chrono::duration<double>(Clock::now() - began).count() > deadline; };

  // Expands every state of the lowest bucket in parallel, then the next, until none is left, or
  // until a bucket ends in which `enough` held for a state found.
  auto searchGraph = [&](Graph& g, const std::function<bool(const Node&)>& enough, bool* hit) {
    while (!g.buckets.empty() && !stopped && failure.empty()) {
      auto first = g.buckets.begin();
      const std::uint32_t dist = first->first;
      std::vector<std::uint32_t> todo;
      for (std::uint32_t id : first->second)
        if (!g.nodes[id].expanded && g.nodes[id].dist == dist) todo.push_back(id);
      g.buckets.erase(first);
      std::sort(todo.begin(), todo.end());
      todo.erase(std::unique(todo.begin(), todo.end()), todo.end());
      if (debug)
        err << "taps " << dist << ": " << todo.size() << " to expand, " << g.nodes.size() << " states\n";
      std::atomic<std::size_t> nextJob{0};
      std::vector<std::thread> pool;
      std::vector<LocalStats> locals(workers.size());
      for (std::size_t w = 0; w < workers.size(); ++w) {
        pool.emplace_back([&, w] {
          std::vector<Found> found;
          try {
            for (;;) {
              std::size_t j = nextJob.fetch_add(1);
              if (j >= todo.size()) break;
              std::uint32_t id = todo[j];
              const Packed* packed;
              {
                std::lock_guard<std::mutex> lock(graphMutex);
                if (stopped) break;
                packed = &g.nodes[id].packed;
              }
              found.clear();
              workers[w]->expand(*packed, found, locals[w]);
              std::lock_guard<std::mutex> lock(graphMutex);
              g.nodes[id].expanded = true;
              for (Found& f : found) {
                std::uint32_t to = g.add(id, std::move(f), false);
                Node& from = g.nodes[id];
                if (to != kNone && std::find(from.next.begin(), from.next.end(), to) == from.next.end()) {
                  from.next.push_back(to);
                  ++g.edges;
                }
                if (enough && (to == kNone ? enough(from) : enough(g.nodes[to]))) *hit = true;
              }
              if (g.nodes.size() >= options.limit) {
                stopped = true;
                stopReason = "stopped at the limit of " + std::to_string(options.limit) + " states";
              } else if (outOfTime()) {
                stopped = true;
                stopReason = "stopped after " + std::to_string(static_cast<long long>(deadline)) + " s";
              }
            }
          } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(graphMutex);
            if (failure.empty()) failure = e.what();
            stopped = true;
          }
        });
      }
      for (auto& t : pool) t.join();
      for (const LocalStats& l : locals) local.add(l);
      if (hit && *hit) return;
    }
  };
  auto search = [&] { searchGraph(g, {}, nullptr); };

  // Resumes: a quit and continue from every state, one per distinct save.
  std::unordered_map<std::uint64_t, std::uint32_t> resumeOf;  // store hash -> node resumed into
  std::size_t resumesDone = 0, resumesLanded = 0, resumesNew = 0, resumeChecks = 0, resumeMismatch = 0;
  std::vector<std::uint32_t> resumeSource, resumeTarget;
  auto storeHash = [&](const Packed& p) {
    Capture c;
    codec.unpack(p, c);
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& [k, v] : codec.store(c, true)) {
      for (char ch : k) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
      h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ull;
    }
    return h;
  };
  auto resumeAll = [&] {
    bool more = true;
    while (more && failure.empty()) {
      more = false;
      std::vector<std::uint32_t> todo;
      for (std::uint32_t i = 0; i < g.nodes.size(); ++i) {
        if (!g.nodes[i].expanded) continue;
        std::uint64_t h = storeHash(g.nodes[i].packed);
        if (resumeOf.emplace(h, kNone).second) todo.push_back(i);
      }
      std::vector<Found> results(todo.size());
      std::atomic<std::size_t> nextJob{0};
      std::vector<std::thread> pool;
      for (std::size_t w = 0; w < workers.size(); ++w)
        pool.emplace_back([&, w] {
          try {
            for (;;) {
              std::size_t j = nextJob.fetch_add(1);
              if (j >= todo.size()) break;
              workers[w]->resume(g.nodes[todo[j]].packed, results[j]);
            }
          } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(graphMutex);
            if (failure.empty()) failure = e.what();
          }
        });
      for (auto& t : pool) t.join();
      if (!failure.empty()) return;
      for (std::size_t j = 0; j < todo.size(); ++j) {
        ++resumesDone;
        const bool known = !results[j].ended && g.index.count(results[j].hash);
        std::uint32_t to = g.add(todo[j], std::move(results[j]), true);
        if (known)
          ++resumesLanded;
        else if (to != kNone)
          ++resumesNew, more = true;
        resumeOf[storeHash(g.nodes[todo[j]].packed)] = to;
        resumeSource.push_back(todo[j]);
        resumeTarget.push_back(to);
      }
      if (more && !stopped) search();
      if (stopped) break;
    }
  };

  search();
  // Taps are counted over the game's own moves: a quit and continue is no tap, and could only
  // shorten the way by starting over at the first view.
  const std::size_t firstPhase = g.nodes.size();
  resumeAll();
  // A few resumes checked against a real scene load.
  if (failure.empty() && !resumeSource.empty()) {
    for (std::size_t k = 0; k < resumeSource.size() && resumeChecks < 24;
         k += std::max<std::size_t>(1, resumeSource.size() / 24)) {
      if (resumeTarget[k] == kNone) continue;
      ++resumeChecks;
      try {
        std::uint64_t h = workers[0]->resumeByLoad(g.nodes[resumeSource[k]].packed, keys);
        if (!g.index.count(h) || g.index.at(h) != resumeTarget[k]) ++resumeMismatch;
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
  }
  const double searchSeconds = std::chrono::duration<double>(Clock::now() - began).count();

  // The way to the ending by the hints: from a new game, the fewest taps that get the current
  // goal done, then the next goal's from there, until the ending.
  const bool mainStopped = stopped;
  const std::string mainStopReason = stopReason;
  std::vector<Tap> guidedPath;
  int guidedTaps = -1, guidedLegs = 0;
  std::string guidedProblem = options.guided ? "" : "stopped: not asked for";
  if (failure.empty() && options.guided) {
    stopped = false;
    deadline = options.seconds;
    LocalStats mainLocal = local;
    Found here = workers[0]->start();
    for (int leg = 0; leg < 200 && guidedProblem.empty(); ++leg) {
      const int goal = here.info.goal;
      if (rules.hints && goal < 0) {
        guidedProblem = "a state on the way has no hint goal";
        break;
      }
      Graph lg;
      lg.add(kNone, std::move(here), false);
      bool hit = false;
      auto done = [&](const Node& nd) {
        return nd.endTaps >= 0 || (rules.hints && ((nd.info.done >> goal) & 1)) ||
               (!rules.hints && nd.dist > 0 && nd.info.open != lg.nodes[0].info.open);
      };
      searchGraph(lg, done, &hit);
      if (debug) err << "leg " << leg << " goal " << goal << ": " << lg.nodes.size() << " states\n";
      if (!hit) {
        guidedProblem =
            stopped ? "stopped: " + stopReason : "the goal cannot be done from where the previous ended";
        break;
      }
      // The nearest state where it is done (or the ending, if nearer).
      std::uint32_t best = kNone;
      int bestTaps = -1;
      bool toEnd = false;
      for (std::uint32_t i = 0; i < lg.nodes.size(); ++i) {
        const Node& nd = lg.nodes[i];
        if (nd.endTaps >= 0 && (bestTaps < 0 || static_cast<int>(nd.dist) + nd.endTaps < bestTaps))
          best = i, bestTaps = static_cast<int>(nd.dist) + nd.endTaps, toEnd = true;
        if (nd.dist > 0 && done(nd) && nd.endTaps < 0 &&
            (bestTaps < 0 || static_cast<int>(nd.dist) < bestTaps))
          best = i, bestTaps = static_cast<int>(nd.dist), toEnd = false;
      }
      std::vector<const std::vector<Tap>*> legs;
      for (std::uint32_t at = best; lg.nodes[at].parent != kNone; at = lg.nodes[at].parent)
        legs.push_back(&lg.nodes[at].taps);
      for (auto it = legs.rbegin(); it != legs.rend(); ++it)
        guidedPath.insert(guidedPath.end(), (*it)->begin(), (*it)->end());
      ++guidedLegs;
      if (toEnd) {
        guidedPath.insert(guidedPath.end(), lg.nodes[best].endPath.begin(), lg.nodes[best].endPath.end());
        guidedTaps = static_cast<int>(guidedPath.size());
        break;
      }
      here = workers[0]->at(lg.nodes[best].packed);
    }
    local = mainLocal;
  }
  stopped = mainStopped;
  stopReason = mainStopReason;
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  if (!failure.empty()) {
    err << "tobira explore: " << failure << "\n";
    return 1;
  }

  if (std::getenv("TOBIRA_EXPLORE_DEBUG")) {
    std::map<std::string, std::vector<std::uint32_t>> groups;
    for (std::uint32_t i = 0; i < g.nodes.size(); ++i) {
      Capture c;
      codec.unpack(g.nodes[i].packed, c);
      std::ostringstream key;
      for (const auto& [k, v] : codec.store(c)) key << k << "=" << v << " ";
      groups[key.str()].push_back(i);
    }
    std::vector<std::pair<std::size_t, std::string>> sizes;
    for (auto& [k, v] : groups) sizes.emplace_back(v.size(), k);
    std::sort(sizes.rbegin(), sizes.rend());
    err << groups.size() << " stores\n";
    for (std::size_t k = 0; k < 3 && k < sizes.size(); ++k) {
      const auto& members = groups[sizes[k].second];
      err << "group of " << members.size() << "\n";
      std::map<std::string, int> counts;
      for (std::size_t a = 1; a < members.size() && a < 400; ++a) {
        Capture x, y;
        codec.unpack(g.nodes[members[0]].packed, x);
        codec.unpack(g.nodes[members[a]].packed, y);
        for (const auto& d : codec.differences(x, y, true)) {
          std::string label = d.substr(0, d.find(' '));
          ++counts[label];
        }
      }
      for (auto& [l, c] : counts) err << "  " << c << " " << l << "\n";
    }
  }
  // ---- The graph read.
  const std::size_t n = g.nodes.size();
  std::vector<std::vector<std::uint32_t>> back(n);
  for (std::uint32_t i = 0; i < n; ++i)
    for (std::uint32_t j : g.nodes[i].next) back[j].push_back(i);
  std::vector<bool> reaches(n, false), open(n, false);
  for (std::uint32_t i = 0; i < n; ++i) {
    reaches[i] = g.nodes[i].endTaps >= 0;
    open[i] = !g.nodes[i].expanded;
  }
  reverseReach(g, back, reaches);
  reverseReach(g, back, open);  // states from which an unexpanded one is reachable: not decided
  std::vector<std::uint32_t> dead;
  std::size_t undecided = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (reaches[i]) continue;
    if (open[i])
      ++undecided;
    else
      dead.push_back(i);
  }
  // Fewest taps: each state's distance is final (expanded in order of distance).
  int fewest = -1;
  std::uint32_t fewestFrom = kNone;
  for (std::uint32_t i = 0; i < firstPhase; ++i) {
    const Node& nd = g.nodes[i];
    if (nd.endTaps < 0 || !nd.expanded) continue;
    int total = static_cast<int>(nd.dist) + nd.endTaps;
    if (fewest < 0 || total < fewest) fewest = total, fewestFrom = i;
  }
  // Clues: from every state with the lock closed, a state that shows its clue, the lock still
  // closed, is reachable without opening it.
  struct LockResult {
    std::size_t closedStates = 0, lost = 0;
    bool seen = false;
    std::uint32_t example = kNone;
  };
  std::vector<LockResult> locks(rules.locks.size());
  for (std::size_t k = 0; k < rules.locks.size(); ++k) {
    const std::uint32_t bit = 1u << k;
    std::vector<bool> sees(n, false);
    for (std::uint32_t i = 0; i < n; ++i) sees[i] = (g.nodes[i].info.clue & bit) != 0;
    std::vector<std::uint32_t> queue;
    for (std::uint32_t i = 0; i < n; ++i)
      if (sees[i]) queue.push_back(i);
    locks[k].seen = !queue.empty();
    for (std::size_t q = 0; q < queue.size(); ++q)
      for (std::uint32_t a : back[queue[q]])
        if (!sees[a] && !(g.nodes[a].info.open & bit)) sees[a] = true, queue.push_back(a);
    for (std::uint32_t i = 0; i < n; ++i) {
      if (g.nodes[i].info.open & bit) continue;
      ++locks[k].closedStates;
      if (!sees[i] && !open[i]) {
        ++locks[k].lost;
        if (locks[k].example == kNone) locks[k].example = i;
      }
    }
  }
  // Hints: a goal in every state, and the goal's done condition reachable from it.
  std::size_t noGoal = 0, goalStuck = 0;
  std::uint32_t noGoalExample = kNone, stuckExample = kNone;
  if (rules.hints) {
    const std::size_t goals = workers[0]->goals().size();
    std::vector<std::vector<bool>> doneReach(goals);
    for (std::size_t k = 0; k < goals && k < 64; ++k) {
      bool wanted = false;
      for (std::uint32_t i = 0; i < n && !wanted; ++i) wanted = g.nodes[i].info.goal == static_cast<int>(k);
      if (!wanted) continue;
      doneReach[k].assign(n, false);
      for (std::uint32_t i = 0; i < n; ++i)
        doneReach[k][i] = (g.nodes[i].info.done >> k) & 1 || g.nodes[i].endTaps >= 0;
      reverseReach(g, back, doneReach[k]);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
      int goal = g.nodes[i].info.goal;
      if (goal < 0) {
        ++noGoal;
        if (noGoalExample == kNone) noGoalExample = i;
        continue;
      }
      if (!open[i] && !doneReach[static_cast<std::size_t>(goal)][i]) {
        ++goalStuck;
        if (stuckExample == kNone) stuckExample = i;
      }
    }
  }
  std::size_t resumeDead = 0;
  for (std::uint32_t t : resumeTarget)
    if (t != kNone && !reaches[t] && !open[t]) ++resumeDead;

  // ---- The report.
  const bool complete = !stopped && undecided == 0 && local.truncated == 0;
  const bool sound = local.unsound == 0;
  std::size_t lostClues = 0;
  // Each lock's clue on the way by the hints: a witness that it can be seen before the lock opens.
  std::vector<int> clueAt, openAt;
  if (guidedTaps >= 0) workers[0]->walk(guidedPath, clueAt, openAt);
  for (std::size_t k = 0; k < clueAt.size(); ++k)
    if (clueAt[k] >= 0) locks[k].seen = true;
  for (const auto& l : locks) lostClues += l.lost + (l.seen || !complete ? 0 : 1);
  report << "tobira explore: " << options.contentDir << ", scene " << rules.scene << "\n";
  report << "states: " << n << ", edges: " << g.edges
         << "; device positions searched inside their views: " << local.positions + local.positionsReused
         << " at " << local.searches << " states (" << local.moves << " taps; " << local.reused
         << " searches reused from a state entering with the same context, their entry moves and ways out "
            "tapped again; "
         << local.refuted << " where those disagreed, searched anew)\n";
  report << std::fixed << std::setprecision(1) << "time: " << seconds << " s (the search " << searchSeconds
         << " s) on " << workers.size() << " threads, " << std::setprecision(0)
         << (searchSeconds > 0 ? static_cast<double>(n) / searchSeconds : 0) << " states a second\n";
  report << "complete: " << (complete ? "yes" : "no");
  if (!complete) {
    report << " (" << (stopped ? stopReason : std::string("every state expanded"));
    if (undecided) report << "; " << undecided << " states not decided";
    if (local.truncated) report << "; " << local.truncated << " device positions beyond " << kMostPositions;
    report << ")";
  }
  report << "\n";
  report << "device abstraction: "
         << (sound
                 ? "held (every position of every device searched returns to the one the player came in with)"
                 : std::to_string(local.unsound) + " searches where it does not hold, e.g. " +
                       local.unsoundExample)
         << "\n";
  report << "ending: ";
  if (fewest >= 0)
    report << "reachable; fewest taps from a new game: " << fewest << "\n";
  else
    report << "not reached\n";
  report << "ending by the hints: ";
  if (guidedTaps >= 0)
    report << guidedTaps << " taps, each of " << guidedLegs
           << " goals done by the fewest taps from where the one before was done\n";
  else
    report << "not reached (" << guidedProblem << ")\n";
  report << "dead ends: " << dead.size() << "\n";
  for (std::size_t k = 0; k < locks.size(); ++k) {
    report << "clue before " << rules.locks[k].name << ": ";
    if (k < clueAt.size() && clueAt[k] >= 0) {
      report << (locks[k].lost ? "no: " : "yes: ") << "in view with it closed after tap " << clueAt[k]
             << " of the way by the hints ("
             << (openAt[k] >= 0 ? "it opens after tap " + std::to_string(openAt[k]) : std::string("it stays closed"))
             << "); ";
      if (locks[k].lost)
        report << "but lost in " << locks[k].lost << " of " << locks[k].closedStates << " states with it closed\n";
      else
        report << "of " << locks[k].closedStates << " states searched with it closed, none where it can no longer be seen"
               << (complete ? "" : " (as far as decided)") << "\n";
      continue;
    }
    if (!locks[k].seen)
      report << (complete ? "no (its clue is never seen with the lock closed)\n" : "not yet seen\n");
    else if (locks[k].lost)
      report << "no, lost in " << locks[k].lost << " of " << locks[k].closedStates
             << " states with it closed\n";
    else
      report << "yes (" << locks[k].closedStates << " states with it closed)\n";
  }
  if (rules.hints) {
    report << "hint goal in every state: "
           << (noGoal ? "no, " + std::to_string(noGoal) + " states without one" : "yes") << "\n";
    report << "following the goal makes progress: "
           << (goalStuck
                   ? "no, in " + std::to_string(goalStuck) + " states its done condition cannot be reached"
                   : "yes (its done condition is reachable from every state)")
           << "\n";
  }
  report << "resumed games: " << resumesDone << " saves quit and continued; " << resumesLanded
         << " land on states of the graph, " << resumesNew << " on states the search had not met by play; "
         << (resumeDead ? std::to_string(resumeDead) + " cannot reach the ending"
             : complete ? "all reach the ending"
                        : "none found that cannot reach the ending")
         << "; " << resumeChecks - resumeMismatch << " of " << resumeChecks
         << " checked against a real scene load agree\n";
  std::string warnings = workers[0]->warnings();
  if (!warnings.empty()) report << "warnings from the game:\n" << warnings;

  // Scripts: the shortest way to the ending, and every dead end (the first hundred).
  const std::string stem = options.outFile.empty() ? std::string() : options.outFile;
  auto emitScript = [&](const std::string& name, const std::string& text) {
    if (stem.empty()) {
      report << "--- " << name << "\n" << text << "---\n";
      return;
    }
    std::string path = stem + "." + name + ".tscript";
    std::ofstream s(path);
    s << text;
    report << "script: " << path << "\n";
  };
  const int startFrames = workers[0]->startFrames();
  if (guidedTaps >= 0) {
    Graph none;
    none.nodes.emplace_back();
    emitScript("hints",
               scriptFor(none, 0, &guidedPath, codec, rules, startFrames,
                         "The ending by following the hint goals: " + std::to_string(guidedTaps) + " taps"));
  }
  if (fewestFrom != kNone && !stem.empty())
    emitScript("ending",
               scriptFor(g, fewestFrom, &g.nodes[fewestFrom].endPath, codec, rules, startFrames,
                         "The fewest taps from a new game to the ending: " + std::to_string(fewest)));
  for (std::size_t k = 0; k < dead.size() && k < 100; ++k)
    emitScript("deadend-" + std::to_string(k + 1),
               scriptFor(g, dead[k], nullptr, codec, rules, startFrames,
                         "Dead end " + std::to_string(k + 1) + ": from here the ending cannot be reached."));
  for (std::size_t k = 0; k < locks.size(); ++k)
    if (locks[k].example != kNone)
      emitScript(
          "clue-" + std::to_string(k + 1),
          scriptFor(g, locks[k].example, nullptr, codec, rules, startFrames,
                    "Here the clue of " + rules.locks[k].name + " can no longer be seen before it opens."));
  if (noGoalExample != kNone)
    emitScript("no-goal", scriptFor(g, noGoalExample, nullptr, codec, rules, startFrames,
                                    "A state without a hint goal."));
  if (stuckExample != kNone)
    emitScript("goal-stuck", scriptFor(g, stuckExample, nullptr, codec, rules, startFrames,
                                       "A state whose hint goal cannot be done from here."));
  const bool failed = !dead.empty() || lostClues || noGoal || goalStuck || resumeDead || !sound ||
                      resumeMismatch || (fewest < 0 && complete) ||
                      (!guidedProblem.empty() && guidedProblem.rfind("stopped", 0) != 0);
  report << (failed ? "FAILED" : "passed") << (complete ? "" : " (as far as the search went)") << "\n";
  return failed ? 1 : 0;
}

}  // namespace tobira::explore
