// A worker: restoring a state into its host, tapping, running frames until calm.
#include "app/explore_worker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <stdexcept>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "host/error.h"

namespace tobira::explore {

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

Worker::Worker(const Options& o, const Rules& r, KeyTable& keys, DeviceCache& cache)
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
  controllers_ = guide::controllersOf(*host_);
  if (r.hints) {
    for (Component* c : host_->components())
      if ((hints_ = dynamic_cast<guide::HintPanel*>(c))) break;
    if (!hints_) throw std::runtime_error("the hint panel is missing from scene " + r.scene);
    goals_ = hints_->goals.items();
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

// The start state (a new game after its first frames), as the search keeps it.
Found Worker::start() {
  Found f;
  codec_->restore(start_);
  Capture c = start_;
  finish(c, {}, f);
  return f;
}

// Every action from a state: each shown spot tapped, frames run until things calm down; a
// device's buttons searched inside its view.
void Worker::expand(const Packed& state, std::vector<Found>& out, LocalStats& local) {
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
void Worker::walk(const std::vector<Tap>& path, std::vector<int>& clueAt, std::vector<int>& openAt) {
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

Found Worker::stateAfter(const std::vector<Tap>& path) {
  codec_->restore(start_);
  for (const Tap& t : path) {
    if (t.frames < 0) throw std::runtime_error("a way with a quit and continue cannot be walked");
    host_->tap(t.at);
    for (int f = 0; f < t.frames; ++f) host_->frame();
  }
  Found f;
  codec_->capture(cur_);
  finish(cur_, nullptr, f);
  return f;
}

// A state as the search keeps it, taken anew (its hash and what it shows).
Found Worker::at(const Packed& state) {
  codec_->unpack(state, s_);
  codec_->restore(s_);
  Found f;
  Capture c = s_;
  finish(c, nullptr, f);
  return f;
}

// A quit and a continue from a state: the scene loaded anew over the store alone.
void Worker::resume(const Packed& state, Found& out) {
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
std::uint64_t Worker::resumeByLoad(const Packed& state, KeyTable& keys) {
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

// The buttons a player can tap now: shown, hit at their centre, on the canvas.
void Worker::spots(std::vector<Spot>& out) {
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

void Worker::collect(std::uint32_t i, const Rect& canvas, std::vector<Spot>& out) {
  if (!host_->activeInHierarchy(i)) return;
  SceneObject o = host_->handle(i);
  Vec2 centre = host_->worldRect(o).centre();
  if (!canvas.contains(centre) || !host_->clipRect(o).contains(centre) || !(host_->hitTest(centre) == o))
    return;
  std::size_t k = static_cast<std::size_t>(std::find(buttons_.begin(), buttons_.end(), i) - buttons_.begin());
  out.push_back(Spot{centre, k < buttonDevice_.size() ? buttonDevice_[k] : -1});
}

// Frames after a tap until input is free, nothing but ambient steps is pending and a further
// frame changes nothing the hash covers; the ending stops at once. Leaves the state in `out`.
int Worker::settle(Capture& out, bool* ended) {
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
void Worker::act(Found& f) {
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
void Worker::finish(Capture& c, const std::vector<Spot>*, Found& f) {
  spots(after_);
  keep_.assign(codec_->devices().size(), false);
  for (const Spot& sp : after_)
    if (sp.device >= 0) keep_[static_cast<std::size_t>(sp.device)] = true;
  f.info = info(c);
  codec_->resetDevices(c, keep_);
  f.hash = codec_->hash(c);
  codec_->pack(c, f.packed);
}

Info Worker::info(const Capture& c) {
  Info i;
  if (hints_) {
    for (std::size_t k = 0; k < goals_.size(); ++k)
      if (hints_->goalDone(k)) i.done |= std::uint64_t{1} << k;
    i.goal = hints_->goalNow();
  }
  const std::string view = codec_->view(c);
  for (std::size_t k = 0; k < rules_.locks.size(); ++k) {
    bool open = c.words[lockWords_[k]] == 1;
    if (open) i.open |= 1u << k;
    const Rules::Lock& l = rules_.locks[k];
    bool inView = std::find(l.clueViews.begin(), l.clueViews.end(), view) != l.clueViews.end();
    if (!open && inView &&
        (clueWhen_[k].empty() || clueWhen_[k].holds(controllers_.move, controllers_.items)))
      i.clue |= 1u << k;
  }
  return i;
}

}  // namespace tobira::explore
