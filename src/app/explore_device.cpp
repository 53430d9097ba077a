// A device searched inside its view, and its local graph reused where the context is the same.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "app/explore_worker.h"

namespace tobira::explore {

// The device's positions searched breadth first by its own buttons from the state in `s_`:
// a tap that changes nothing but the positions is a move inside the view; any other leaves the
// local search as an action of the state (the taps that led to it included). A state that
// enters the device with the same context as one before reuses that one's moves; only the
// moves from the entry positions and the ways out are tapped again, and must agree.
void Worker::searchDevice(int device, const std::vector<Spot>& here, std::vector<Found>& out,
                          LocalStats& local) {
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
void Worker::placeDevice(std::size_t d, const std::vector<std::int32_t>& position) {
  const DeviceWords& dev = codec_->devices()[d];
  for (std::size_t k = 0; k < dev.words.size(); ++k) pos_.words[dev.words[k]] = position[k];
  codec_->restoreWords(pos_, dev.words);
}

// One tap of the device from `position` (the host in `s_` but for the positions): the position
// it moves to in `q` and true, or false with the state it led out to in `cur_` (`ended` told).
bool Worker::deviceTap(std::size_t d, const std::vector<std::int32_t>& position, Vec2 t, std::uint64_t home,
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

void Worker::leave(const DeviceGraph& g, std::uint32_t p, Tap last, bool ended, std::vector<Found>& out) {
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
bool Worker::localSearch(std::size_t d, DeviceGraph& g, std::vector<Found>& out, LocalStats& local) {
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
bool Worker::reuseDevice(std::size_t d, const DeviceGraph& g, std::vector<Found>& out, LocalStats& local) {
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

}  // namespace tobira::explore
