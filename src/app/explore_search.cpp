// The workers expanding the graph in parallel, a tap distance at a time; the resumed games; the
// way by the hints and the clues along it.
#include "app/explore_search.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace tobira::explore {

std::uint32_t Graph::add(std::uint32_t from, Found&& f, bool resumed) {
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

std::vector<Tap> Graph::pathTo(std::uint32_t node) const {
  std::vector<const std::vector<Tap>*> legs;
  for (std::uint32_t at = node; at != kNone && nodes[at].parent != kNone; at = nodes[at].parent)
    legs.push_back(&nodes[at].taps);
  std::vector<Tap> path;
  for (auto it = legs.rbegin(); it != legs.rend(); ++it)
    path.insert(path.end(), (*it)->begin(), (*it)->end());
  return path;
}

Search::Search(const Options& options, const Rules& rules, std::vector<std::unique_ptr<Worker>>& workers,
               KeyTable& keys, Clock::time_point began, std::ostream& err)
    : options_(options), rules_(rules), workers_(workers), keys_(keys), began_(began), err_(err) {
  debug_ = std::getenv("TOBIRA_EXPLORE_DEBUG") != nullptr;
  // The whole search gets half the time unless it finishes sooner; the way to the ending by the
  // hints and the clues get the rest.
  deadline_ = options.seconds / 2;
  g.add(kNone, workers_[0]->start(), false);
}

bool Search::outOfTime() const {
  return std::chrono::duration<double>(Clock::now() - began_).count() > deadline_;
}

// One distance's states, shared out among the workers.
struct Search::Bucket {
  const std::vector<std::uint32_t>& todo;
  const std::function<bool(const Node&)>& enough;
  bool* hit;
  std::atomic<std::size_t> next{0};
  std::vector<LocalStats> locals;
};

// Expands every state of the lowest bucket in parallel, then the next, until none is left, or
// until a bucket ends in which `enough` held for a state found.
void Search::expandAll(Graph& graph, const std::function<bool(const Node&)>& enough, bool* hit) {
  while (!graph.buckets.empty() && !stopped && failure.empty()) {
    auto first = graph.buckets.begin();
    const std::uint32_t dist = first->first;
    std::vector<std::uint32_t> todo;
    for (std::uint32_t id : first->second)
      if (!graph.nodes[id].expanded && graph.nodes[id].dist == dist) todo.push_back(id);
    graph.buckets.erase(first);
    std::sort(todo.begin(), todo.end());
    todo.erase(std::unique(todo.begin(), todo.end()), todo.end());
    if (debug_)
      err_ << "taps " << dist << ": " << todo.size() << " to expand, " << graph.nodes.size() << " states\n";
    expandBucket(graph, todo, enough, hit);
    // Every state this near a new game is expanded, and none nearer is left (taps only add).
    if (&graph == &g && firstPhase == 0 && !stopped && failure.empty()) expandedTo = static_cast<int>(dist);
    if (hit && *hit) return;
  }
}

void Search::expandBucket(Graph& graph, const std::vector<std::uint32_t>& todo,
                          const std::function<bool(const Node&)>& enough, bool* hit) {
  Bucket b{todo, enough, hit, {}, std::vector<LocalStats>(workers_.size())};
  std::vector<std::thread> pool;
  for (std::size_t w = 0; w < workers_.size(); ++w) pool.emplace_back([&, w] { expandJobs(w, graph, b); });
  for (auto& t : pool) t.join();
  for (const LocalStats& l : b.locals) local.add(l);
}

void Search::expandJobs(std::size_t w, Graph& graph, Bucket& b) {
  std::vector<Found> found;
  try {
    for (;;) {
      std::size_t j = b.next.fetch_add(1);
      if (j >= b.todo.size()) break;
      const std::uint32_t id = b.todo[j];
      const Packed* packed;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopped) break;
        packed = &graph.nodes[id].packed;
      }
      found.clear();
      workers_[w]->expand(*packed, found, b.locals[w]);
      merge(graph, id, found, b);
    }
  } catch (const std::exception& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure.empty()) failure = e.what();
    stopped = true;
  }
}

// What one state's actions found, into the graph.
void Search::merge(Graph& graph, std::uint32_t id, std::vector<Found>& found, Bucket& b) {
  std::lock_guard<std::mutex> lock(mutex_);
  graph.nodes[id].expanded = true;
  for (Found& f : found) {
    std::uint32_t to = graph.add(id, std::move(f), false);
    Node& from = graph.nodes[id];
    if (to != kNone && std::find(from.next.begin(), from.next.end(), to) == from.next.end()) {
      from.next.push_back(to);
      ++graph.edges;
    }
    if (b.enough && (to == kNone ? b.enough(from) : b.enough(graph.nodes[to]))) *b.hit = true;
  }
  if (graph.nodes.size() >= options_.limit) {
    stopped = true;
    stopReason = "stopped at the limit of " + std::to_string(options_.limit) + " states";
  } else if (outOfTime()) {
    stopped = true;
    stopReason = "stopped after " + std::to_string(static_cast<long long>(deadline_)) + " s";
  }
}

void Search::explore() {
  expandAll(g, {}, nullptr);
  // Taps are counted over the game's own moves: a quit and continue is no tap, and could only
  // shorten the way by starting over at the first view.
  firstPhase = g.nodes.size();
  while (failure.empty() && resumeRound() && !stopped) expandAll(g, {}, nullptr);
  if (failure.empty()) checkResumes();
  searchSeconds = std::chrono::duration<double>(Clock::now() - began_).count();
}

std::uint64_t Search::storeHash(const Packed& p) const {
  const StateCodec& codec = workers_[0]->codec();
  Capture c;
  codec.unpack(p, c);
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& [k, v] : codec.store(c, true)) {
    for (char ch : k) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ull;
  }
  return h;
}

// A quit and continue from every expanded state whose save is new; true when one landed on a
// state the search had not met.
bool Search::resumeRound() {
  std::vector<std::uint32_t> todo;
  for (std::uint32_t i = 0; i < g.nodes.size(); ++i)
    if (g.nodes[i].expanded && resumeOf_.emplace(storeHash(g.nodes[i].packed), kNone).second)
      todo.push_back(i);
  std::vector<Found> results(todo.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (std::size_t w = 0; w < workers_.size(); ++w)
    pool.emplace_back([&, w] {
      try {
        for (std::size_t j; (j = next.fetch_add(1)) < todo.size();)
          workers_[w]->resume(g.nodes[todo[j]].packed, results[j]);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failure.empty()) failure = e.what();
      }
    });
  for (auto& t : pool) t.join();
  if (!failure.empty()) return false;
  bool more = false;
  for (std::size_t j = 0; j < todo.size(); ++j) {
    ++resumes.done;
    const bool known = !results[j].ended && g.index.count(results[j].hash);
    std::uint32_t to = g.add(todo[j], std::move(results[j]), true);
    if (known)
      ++resumes.landed;
    else if (to != kNone)
      ++resumes.fresh, more = true;
    resumeOf_[storeHash(g.nodes[todo[j]].packed)] = to;
    resumes.source.push_back(todo[j]);
    resumes.target.push_back(to);
  }
  return more;
}

// A few resumes done again by a real scene load on a new host: they must land on the same state.
void Search::checkResumes() {
  const std::size_t n = resumes.source.size();
  for (std::size_t k = 0; k < n && resumes.checks < 24; k += std::max<std::size_t>(1, n / 24)) {
    if (resumes.target[k] == kNone) continue;
    ++resumes.checks;
    try {
      std::uint64_t h = workers_[0]->resumeByLoad(g.nodes[resumes.source[k]].packed, keys_);
      if (!g.index.count(h) || g.index.at(h) != resumes.target[k]) ++resumes.mismatch;
    } catch (const std::exception& e) {
      failure = e.what();
      return;
    }
  }
}

void Search::followHints() {
  if (!failure.empty() || !options_.guided) {
    if (!options_.guided) guided.problem = "stopped: not asked for";
    return;
  }
  const bool mainStopped = stopped;
  const std::string mainStopReason = stopReason;
  const LocalStats mainLocal = local;
  stopped = false;
  deadline_ = options_.seconds;
  Found here = workers_[0]->start();
  for (int leg = 0; leg < 200 && guided.problem.empty(); ++leg)
    if (!hintLeg(here)) break;
  local = mainLocal;
  stopped = mainStopped;
  stopReason = mainStopReason;
}

// The state nearest the root where `done` holds, or from which the ending is nearer still.
std::uint32_t Search::nearest(const Graph& lg, const std::function<bool(const Node&)>& done,
                              bool& toEnd) const {
  std::uint32_t best = kNone;
  int bestTaps = -1;
  toEnd = false;
  for (std::uint32_t i = 0; i < lg.nodes.size(); ++i) {
    const Node& nd = lg.nodes[i];
    if (nd.endTaps >= 0 && (bestTaps < 0 || static_cast<int>(nd.dist) + nd.endTaps < bestTaps))
      best = i, bestTaps = static_cast<int>(nd.dist) + nd.endTaps, toEnd = true;
    if (nd.dist > 0 && done(nd) && nd.endTaps < 0 && (bestTaps < 0 || static_cast<int>(nd.dist) < bestTaps))
      best = i, bestTaps = static_cast<int>(nd.dist), toEnd = false;
  }
  return best;
}

// The fewest taps from `here` that get its goal done; false when the way ends (at the ending,
// or where it cannot go on).
bool Search::hintLeg(Found& here) {
  const int goal = here.info.goal;
  if (rules_.hints && goal < 0) {
    guided.problem = "a state on the way has no hint goal";
    return false;
  }
  Graph lg;
  lg.add(kNone, std::move(here), false);
  bool hit = false;
  auto done = [&](const Node& nd) {
    return nd.endTaps >= 0 || (rules_.hints && ((nd.info.done >> goal) & 1)) ||
           (!rules_.hints && nd.dist > 0 && nd.info.open != lg.nodes[0].info.open);
  };
  expandAll(lg, done, &hit);
  if (debug_) err_ << "leg " << guided.legs << " goal " << goal << ": " << lg.nodes.size() << " states\n";
  if (!hit) {
    guided.problem =
        stopped ? "stopped: " + stopReason : "the goal cannot be done from where the previous ended";
    return false;
  }
  bool toEnd = false;
  const std::uint32_t best = nearest(lg, done, toEnd);
  const std::vector<Tap> leg = lg.pathTo(best);
  guided.path.insert(guided.path.end(), leg.begin(), leg.end());
  ++guided.legs;
  if (toEnd) {
    guided.path.insert(guided.path.end(), lg.nodes[best].endPath.begin(), lg.nodes[best].endPath.end());
    guided.taps = static_cast<int>(guided.path.size());
    return false;
  }
  here = workers_[0]->at(lg.nodes[best].packed);
  return true;
}

void Search::findClues() {
  clues = {};
  clues.way.resize(rules_.locks.size());
  if (guided.taps < 0) return;
  workers_[0]->walk(guided.path, clues.clueAt, clues.openAt);
  const bool mainStopped = stopped;
  const std::string mainStopReason = stopReason;
  const LocalStats mainLocal = local;
  for (std::size_t k = 0; k < rules_.locks.size() && failure.empty(); ++k)
    if (clues.clueAt[k] < 0 && clues.openAt[k] > 0) clueLeg(k);
  local = mainLocal;
  stopped = mainStopped;
  stopReason = mainStopReason;
}

// From the state the way by the hints is in one tap before it opens lock `lock`, the fewest taps
// to a state that shows the lock's clue, the lock still closed; replayed from a new game to be
// sure.
bool Search::clueLeg(std::size_t lock) {
  stopped = false;
  deadline_ =
      std::chrono::duration<double>(Clock::now() - began_).count() + std::max(30.0, options_.seconds / 20);
  std::vector<Tap> prefix(guided.path.begin(), guided.path.begin() + (clues.openAt[lock] - 1));
  Graph lg;
  lg.add(kNone, workers_[0]->stateAfter(prefix), false);
  bool hit = false;
  auto seen = [&](const Node& nd) { return ((nd.info.clue >> lock) & 1) != 0; };
  expandAll(lg, seen, &hit);
  if (!hit) return false;
  std::uint32_t best = kNone;
  for (std::uint32_t i = 0; i < lg.nodes.size(); ++i)
    if (seen(lg.nodes[i]) && (best == kNone || lg.nodes[i].dist < lg.nodes[best].dist)) best = i;
  std::vector<Tap> way = prefix, leg = lg.pathTo(best);
  way.insert(way.end(), leg.begin(), leg.end());
  std::vector<int> clueAt, openAt;
  workers_[0]->walk(way, clueAt, openAt);
  if (clueAt[lock] < 0) return false;
  clues.clueAt[lock] = clueAt[lock];
  clues.way[lock] = std::move(way);
  return true;
}

}  // namespace tobira::explore
