// The search proper: the graph the workers build one tap distance at a time, the resumed games,
// the way to the ending by the hints and the clues along it; then the report read from them.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/explore_worker.h"

namespace tobira::explore {

using Clock = std::chrono::steady_clock;

// The graph as the workers build it.
class Graph {
 public:
  std::deque<Node> nodes;
  std::unordered_map<std::uint64_t, std::uint32_t> index;
  std::map<std::uint32_t, std::vector<std::uint32_t>> buckets;  // by taps from a new game
  std::uint64_t edges = 0;

  // Adds what an action found from `from` (kNone: a root); returns the node (kNone: the ending).
  std::uint32_t add(std::uint32_t from, Found&& f, bool resumed);
  // The taps from the root to `node`.
  std::vector<Tap> pathTo(std::uint32_t node) const;
};

struct Resumes {
  std::size_t done = 0, landed = 0, fresh = 0, checks = 0, mismatch = 0;
  std::vector<std::uint32_t> source, target;  // the state quit from, the state continued in
};

struct Guided {
  std::vector<Tap> path;
  int taps = -1, legs = 0;
  std::string problem;  // why it did not reach the ending; "stopped: ..." when out of time
};

// Each lock's clue seen before it opens: the tap after which it is first in view with the lock
// closed on `way` (-1: not found), and the tap after which the lock opens on the way by the hints.
struct ClueWays {
  std::vector<int> clueAt, openAt;
  std::vector<std::vector<Tap>> way;  // empty: along the way by the hints itself
};

class Search {
 public:
  Search(const Options& options, const Rules& rules, std::vector<std::unique_ptr<Worker>>& workers,
         KeyTable& keys, Clock::time_point began, std::ostream& err);

  // Every state from a new game, then a quit and continue from every save met (and what that
  // opens), a few of them checked against a real scene load.
  void explore();
  // The way to the ending by the hints: from a new game, the fewest taps that get the current
  // goal done, then the next goal's from there, until the ending.
  void followHints();
  // Each lock's clue on the way by the hints, or else on the nearest way to it from just before
  // the way by the hints opens the lock.
  void findClues();

  Graph g;
  LocalStats local;
  bool stopped = false;
  std::string stopReason, failure;
  std::size_t firstPhase = 0;  // states found before any resume
  int expandedTo = -1;         // every state up to this many taps from a new game expanded
  double searchSeconds = 0;
  Resumes resumes;
  Guided guided;
  ClueWays clues;

 private:
  struct Bucket;
  void expandAll(Graph& g, const std::function<bool(const Node&)>& enough, bool* hit);
  void expandBucket(Graph& g, const std::vector<std::uint32_t>& todo,
                    const std::function<bool(const Node&)>& enough, bool* hit);
  void expandJobs(std::size_t w, Graph& g, Bucket& b);
  void merge(Graph& g, std::uint32_t id, std::vector<Found>& found, Bucket& b);
  bool outOfTime() const;
  std::uint64_t storeHash(const Packed& p) const;
  bool resumeRound();
  void checkResumes();
  bool hintLeg(Found& here);
  std::uint32_t nearest(const Graph& lg, const std::function<bool(const Node&)>& done, bool& toEnd) const;
  bool clueLeg(std::size_t lock);

  const Options& options_;
  const Rules& rules_;
  std::vector<std::unique_ptr<Worker>>& workers_;
  KeyTable& keys_;
  Clock::time_point began_;
  std::ostream& err_;
  std::mutex mutex_;
  double deadline_ = 0;
  bool debug_ = false;
  std::unordered_map<std::uint64_t, std::uint32_t> resumeOf_;  // store hash -> state resumed into
};

// Reads the graph for dead ends, the fewest taps, the clues, the hint goals and the resumed
// games, writes the report and its scripts; the exit status.
int writeReport(const Search& s, const Options& options, const Rules& rules, Worker& worker, double seconds,
                std::ostream& report);

}  // namespace tobira::explore
