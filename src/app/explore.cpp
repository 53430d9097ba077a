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

#include "app/explore_worker.h"
#include "guide/conditions.h"
#include "host/error.h"

namespace tobira::explore {
namespace {

using Clock = std::chrono::steady_clock;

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
    for (int i = 1; i < threads; ++i)
      workers.push_back(std::make_unique<Worker>(options, rules, keys, deviceCache));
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
             << (openAt[k] >= 0 ? "it opens after tap " + std::to_string(openAt[k])
                                : std::string("it stays closed"))
             << "); ";
      if (locks[k].lost)
        report << "but lost in " << locks[k].lost << " of " << locks[k].closedStates
               << " states with it closed\n";
      else
        report << "of " << locks[k].closedStates
               << " states searched with it closed, none where it can no longer be seen"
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
