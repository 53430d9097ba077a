// The graph read: dead ends, the fewest taps, the clues, the hint goals, the resumed games; and
// the report with its scripts.
#include <fstream>
#include <iomanip>
#include <sstream>

#include "app/explore_search.h"

namespace tobira::explore {
namespace {

// Turns the searched graph into findings, then into text, scripts and a result code. writeReport
// fills one Reading in a fixed order: readEnding goes first because it builds the reverse edges
// and open marks that readClues and readHints work from, and the writers then only read it.
// Whether a state can still get somewhere is answered backwards: reverseReach takes marks on the
// goal states and spreads them in place along the reverse edges, queueing each state at most once.
// States that lead to an unexpanded one are held apart as open, so an unfinished search does not
// count them as dead, lost or stuck.
void reverseReach(const std::vector<std::vector<std::uint32_t>>& back, std::vector<bool>& mark) {
  std::vector<std::uint32_t> queue;
  for (std::uint32_t i = 0; i < mark.size(); ++i)
    if (mark[i]) queue.push_back(i);
  for (std::size_t q = 0; q < queue.size(); ++q)
    for (std::uint32_t a : back[queue[q]])
      if (!mark[a]) mark[a] = true, queue.push_back(a);
}

// The counts cover states with the lock closed. A state is lost when no path that keeps the lock
// closed leads on to the clue, and example keeps the lowest-numbered lost state for the script.
struct LockResult {
  std::size_t closedStates = 0, lost = 0;
  bool seen = false;
  std::uint32_t example = kNone;
};

// What the graph says.
struct Reading {
  std::size_t n = 0, undecided = 0, noGoal = 0, goalStuck = 0, resumeDead = 0, lostClues = 0;
  // back[j] lists each state with an edge to j, so walks from a goal to its predecessors need no
  // search of the forward lists.
  std::vector<std::vector<std::uint32_t>> back;
  std::vector<bool> reaches, open;  // reaches the ending; reaches a state not expanded (not decided)
  std::vector<std::uint32_t> dead;
  int fewest = -1;
  std::uint32_t fewestFrom = kNone, noGoalExample = kNone, stuckExample = kNone;
  std::vector<LockResult> locks;
  // complete says that the figures are final; sound says that no device search broke the
  // abstraction. They are independent, and only a false sound fails the run by itself.
  bool complete = false, sound = true;
};

void readEnding(const Search& s, Reading& r) {
  const Graph& g = s.g;
  r.n = g.nodes.size();
  r.back.assign(r.n, {});
  // Only edges in next are turned round. A quit and continue is kept in resumes and never added to
  // next, so it cannot save a state from being a dead end.
  for (std::uint32_t i = 0; i < r.n; ++i)
    for (std::uint32_t j : g.nodes[i].next) r.back[j].push_back(i);
  r.reaches.assign(r.n, false);
  r.open.assign(r.n, false);
  for (std::uint32_t i = 0; i < r.n; ++i) {
    // The ending is not a node: Graph::add records it as endTaps on the state it was reached from.
    // Those states are therefore the seeds.
    r.reaches[i] = g.nodes[i].endTaps >= 0;
    r.open[i] = !g.nodes[i].expanded;
  }
  reverseReach(r.back, r.reaches);
  reverseReach(r.back, r.open);
  for (std::uint32_t i = 0; i < r.n; ++i) {
    if (r.reaches[i]) continue;
    // With A leading only to B, and B not expanded, A is undecided. It becomes dead only once
    // everything reachable from it is expanded and none of it ends.
    if (r.open[i])
      ++r.undecided;
    else
      r.dead.push_back(i);
  }
  // Fewest taps: each state's distance is final (expanded in order of distance).
  for (std::uint32_t i = 0; i < s.firstPhase; ++i) {
    const Node& nd = g.nodes[i];
    if (nd.endTaps < 0 || !nd.expanded) continue;
    // A state 12 taps in that ends in 2 more gives 14. The strict comparison below keeps the
    // lowest-numbered state on a tie.
    int total = static_cast<int>(nd.dist) + nd.endTaps;
    if (r.fewest < 0 || total < r.fewest) r.fewest = total, r.fewestFrom = i;
  }
  for (std::uint32_t t : s.resumes.target)
    if (t != kNone && !r.reaches[t] && !r.open[t]) ++r.resumeDead;
  // Truncated device searches also count against completeness: positions left out there could hold
  // moves that the graph lacks.
  r.complete = !s.stopped && r.undecided == 0 && s.local.truncated == 0;
  r.sound = s.local.unsound == 0;
}

// Clues: from every state with the lock closed, a state that shows its clue, the lock still
// closed, is reachable without opening it.
void readClues(const Search& s, const Rules& rules, Reading& r) {
  const Graph& g = s.g;
  r.locks.assign(rules.locks.size(), {});
  for (std::size_t k = 0; k < rules.locks.size(); ++k) {
    const std::uint32_t bit = 1u << k;
    LockResult& l = r.locks[k];
    std::vector<bool> sees(r.n, false);
    std::vector<std::uint32_t> queue;
    // The assignment inside the condition is meant: it marks the state and queues it in one step.
    for (std::uint32_t i = 0; i < r.n; ++i)
      if ((sees[i] = (g.nodes[i].info.clue & bit) != 0)) queue.push_back(i);
    // A clue met on the way by the hints or on its detour counts as seen, even if no state in this
    // graph shows it.
    l.seen = !queue.empty() || (k < s.clues.clueAt.size() && s.clues.clueAt[k] >= 0);
    // The same walk as reverseReach, except that it will not step back into a state with the lock
    // open. With the shared function, a path through an opened lock could count as a way to the
    // clue.
    for (std::size_t q = 0; q < queue.size(); ++q)
      for (std::uint32_t a : r.back[queue[q]])
        if (!sees[a] && !(g.nodes[a].info.open & bit)) sees[a] = true, queue.push_back(a);
    for (std::uint32_t i = 0; i < r.n; ++i) {
      if (g.nodes[i].info.open & bit) continue;
      ++l.closedStates;
      if (!sees[i] && !r.open[i]) {
        ++l.lost;
        if (l.example == kNone) l.example = i;
      }
    }
    // A finished search that never saw the clue adds one more, so 40 closed states without it give
    // 41. The extra one matters when no state has the lock closed: lost is then 0, yet the run
    // must still fail.
    r.lostClues += l.lost + (l.seen || !r.complete ? 0 : 1);
  }
}

// Hints: a goal in every state, and the goal's done condition reachable from it.
void readHints(const Search& s, std::size_t goals, Reading& r) {
  const Graph& g = s.g;
  std::vector<std::vector<bool>> doneReach(goals);
  for (std::size_t k = 0; k < goals && k < 64; ++k) {
    // Goals that no state names are skipped, which saves a vector and a walk for each. The lookup
    // below goes by a state's own goal, so it never asks for them.
    bool wanted = false;
    for (std::uint32_t i = 0; i < r.n && !wanted; ++i) wanted = g.nodes[i].info.goal == static_cast<int>(k);
    if (!wanted) continue;
    doneReach[k].assign(r.n, false);
    // A state one step from the ending counts as having the goal done, as in hintLeg, because the
    // ending has no node of its own to carry the done bit.
    for (std::uint32_t i = 0; i < r.n; ++i)
      doneReach[k][i] = (g.nodes[i].info.done >> k) & 1 || g.nodes[i].endTaps >= 0;
    reverseReach(r.back, doneReach[k]);
  }
  for (std::uint32_t i = 0; i < r.n; ++i) {
    const int goal = g.nodes[i].info.goal;
    // The negative goal must be dealt with before it is used as an index. Unlike the stuck count,
    // this one includes states not yet expanded.
    if (goal < 0) {
      ++r.noGoal;
      if (r.noGoalExample == kNone) r.noGoalExample = i;
      continue;
    }
    if (!r.open[i] && !doneReach[static_cast<std::size_t>(goal)][i]) {
      ++r.goalStuck;
      if (r.stuckExample == kNone) r.stuckExample = i;
    }
  }
}

void writeFigures(const Search& s, const Reading& r, std::size_t threads, double seconds,
                  std::ostream& report) {
  const LocalStats& local = s.local;
  report << "states: " << r.n << ", edges: " << s.g.edges
         << "; device positions searched inside their views: " << local.positions + local.positionsReused
         << " at " << local.searches << " states (" << local.moves << " taps; " << local.reused
         << " searches reused from a state entering with the same context, their entry moves and ways out "
            "tapped again; "
         << local.refuted << " where those disagreed, searched anew)\n";
  report << std::fixed << std::setprecision(1) << "time: " << seconds << " s (the search " << s.searchSeconds
         << " s) on " << threads << " threads, " << std::setprecision(0)
         << (s.searchSeconds > 0 ? static_cast<double>(r.n) / s.searchSeconds : 0) << " states a second\n";
  report << "complete: " << (r.complete ? "yes" : "no");
  if (!r.complete) {
    // If nothing stopped the search, the bracket says that every state was expanded, and the
    // counts after it tell why the result is still not complete.
    report << " (" << (s.stopped ? s.stopReason : std::string("every state expanded"));
    if (r.undecided) report << "; " << r.undecided << " states not decided";
    if (local.truncated) report << "; " << local.truncated << " device positions beyond " << kMostPositions;
    report << ")";
  }
  report << "\n";
  report << "device abstraction: "
         << (r.sound
                 ? "held (every position of every device searched returns to the one the player came in with)"
                 : std::to_string(local.unsound) + " searches where it does not hold, e.g. " +
                       local.unsoundExample)
         << "\n";
  // An ending within `expandedTo + 1` taps would have been found from a state already expanded.
  report << "ending: ";
  // With expandedTo at 20 the bound is 21. An ending found at 21 taps is proven the fewest, while
  // one at 23 is only an upper limit, since a state not yet expanded might give 22.
  const int bound = s.expandedTo + 1;
  if (r.fewest >= 0 && (r.complete || r.fewest <= bound))
    report << "reachable; fewest taps from a new game: " << r.fewest << "\n";
  else if (r.fewest >= 0)
    report << "reachable in " << r.fewest << " taps; the fewest are more than " << bound << "\n";
  else if (bound > 0)
    report << "not reached; every state up to " << s.expandedTo
           << " taps from a new game was expanded, so the fewest taps are more than " << bound << "\n";
  else
    report << "not reached\n";
  report << "ending by the hints: ";
  if (s.guided.taps >= 0)
    report << s.guided.taps << " taps, each of " << s.guided.legs
           << " goals done by the fewest taps from where the one before was done\n";
  else
    report << "not reached (" << s.guided.problem << ")\n";
  report << "dead ends: " << r.dead.size() << "\n";
}

void writeClue(const Search& s, const Reading& r, const Rules& rules, std::size_t k, std::ostream& report) {
  const LockResult& l = r.locks[k];
  report << "clue before " << rules.locks[k].name << ": ";
  const ClueWays& c = s.clues;
  // findClues leaves clueAt empty when the hints did not reach the ending, hence the size check.
  // The answer then comes from the graph's counts alone.
  if (k < c.clueAt.size() && c.clueAt[k] >= 0) {
    report << (l.lost ? "no: " : "yes: ") << "in view with it closed after tap " << c.clueAt[k];
    // An empty way means that the clue shows on the hint path itself; otherwise clueLeg found a
    // detour. If the hints open the lock at tap 30, the detour leaves them after 29, the last
    // point with it still closed.
    if (c.way[k].empty())
      report << " of the way by the hints (";
    else
      report << " of a way that follows the hints for " << c.openAt[k] - 1 << " taps and then goes to it (";
    report << (c.openAt[k] >= 0 ? "the hints open it after tap " + std::to_string(c.openAt[k])
                                : std::string("it stays closed"))
           << "); ";
    if (l.lost)
      report << "but lost in " << l.lost << " of " << l.closedStates << " states with it closed\n";
    else
      report << "of " << l.closedStates
             << " states searched with it closed, none where it can no longer be seen"
             << (r.complete ? "" : " (as far as decided)") << "\n";
    return;
  }
  if (!l.seen)
    report << (r.complete ? "no (its clue is never seen with the lock closed)\n" : "not yet seen\n");
  else if (l.lost)
    report << "no, lost in " << l.lost << " of " << l.closedStates << " states with it closed\n";
  else
    report << "yes (" << l.closedStates << " states with it closed)\n";
}

void writeProperties(const Search& s, const Reading& r, const Rules& rules, const std::string& warnings,
                     std::ostream& report) {
  for (std::size_t k = 0; k < r.locks.size(); ++k) writeClue(s, r, rules, k, report);
  // readHints runs only under the same flag. Without this test its untouched zero counts would
  // print as two passes.
  if (rules.hints) {
    report << "hint goal in every state: "
           << (r.noGoal ? "no, " + std::to_string(r.noGoal) + " states without one" : "yes") << "\n";
    report << "following the goal makes progress: "
           << (r.goalStuck
                   ? "no, in " + std::to_string(r.goalStuck) + " states its done condition cannot be reached"
                   : "yes (its done condition is reachable from every state)")
           << "\n";
  }
  const Resumes& m = s.resumes;
  // The two landing counts need not add up to the saves: a resume that goes straight to the ending
  // is in neither. Two saves landing on one new state count once as fresh and once as landed.
  report << "resumed games: " << m.done << " saves quit and continued; " << m.landed
         << " land on states of the graph, " << m.fresh << " on states the search had not met by play; "
         << (r.resumeDead ? std::to_string(r.resumeDead) + " cannot reach the ending"
             : r.complete ? "all reach the ending"
                          : "none found that cannot reach the ending")
         << "; " << m.checks - m.mismatch << " of " << m.checks
         << " checked against a real scene load agree\n";
  if (!warnings.empty()) report << "warnings from the game:\n" << warnings;
}

// With then given, the script goes on from the node through those taps and expects the ending.
// With null it stops at the node and expects its view, selection and stored values.
std::string scriptFor(const Graph& g, std::uint32_t node, const std::vector<Tap>* then,
                      const StateCodec& codec, const Rules& rules, int startFrames,
                      const std::string& title) {
  std::ostringstream o;
  o << "# " << title << "\n";
  o << "# Written by tobira explore: from a new game, each tap at its canvas point and the frames run after "
       "it.\n";
  o << "store clear\nlaunch " << rules.scene << "\nframes " << startFrames << "\n";
  auto emit = [&](const std::vector<Tap>& taps) {
    for (const Tap& t : taps) {
      // Negative frames mark a quit and continue, so -30 writes a launch and 30 frames. The store
      // is not cleared here, since the saved game has to survive the launch.
      if (t.frames < 0) {
        o << "# quit and continue\nlaunch " << rules.scene << "\nframes " << -t.frames << "\n";
        continue;
      }
      o << "tapat " << point(t.at) << "\nframes " << t.frames << "\n";
    }
  };
  emit(g.pathTo(node));
  if (then) {
    emit(*then);
    // rulesFrom lets through exactly one of endedShown and endedField, so an empty endedShown
    // means that the field is set.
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

// Scripts: the way by the hints, the shortest way to the ending, and every dead end (the first
// hundred), lost clue and goalless or stuck state found.
void writeScripts(const Search& s, const Reading& r, const Options& options, const Rules& rules,
                  Worker& worker, std::ostream& report) {
  const std::string& stem = options.outFile;
  auto emitScript = [&](const std::string& name, const std::string& text) {
    // Without an output file the scripts go into the report itself, between dashed lines.
    if (stem.empty()) {
      report << "--- " << name << "\n" << text << "---\n";
      return;
    }
    std::string path = stem + "." + name + ".tscript";
    std::ofstream file(path);
    file << text;
    report << "script: " << path << "\n";
  };
  const StateCodec& codec = worker.codec();
  const int frames = worker.startFrames();
  const Graph& g = s.g;
  if (s.guided.taps >= 0) {
    // guided.path already runs from a new game, so a graph of one node is passed to put no taps in
    // front of it.
    Graph none;
    none.nodes.emplace_back();
    emitScript("hints", scriptFor(none, 0, &s.guided.path, codec, rules, frames,
                                  "The ending by following the hint goals: " + std::to_string(s.guided.taps) +
                                      " taps"));
  }
  // This script is written only when there is an output file; the others fall back to the report.
  if (r.fewestFrom != kNone && !stem.empty())
    emitScript("ending",
               scriptFor(g, r.fewestFrom, &g.nodes[r.fewestFrom].endPath, codec, rules, frames,
                         "The fewest taps from a new game to the ending: " + std::to_string(r.fewest)));
  // The limit holds for scripts only, as the report still gives the full number of dead ends.
  // Names count from 1, so index 0 becomes deadend-1.
  for (std::size_t k = 0; k < r.dead.size() && k < 100; ++k)
    emitScript("deadend-" + std::to_string(k + 1),
               scriptFor(g, r.dead[k], nullptr, codec, rules, frames,
                         "Dead end " + std::to_string(k + 1) + ": from here the ending cannot be reached."));
  // The number in the name is the lock's position in the rules, so clue-2 can appear without
  // clue-1.
  for (std::size_t k = 0; k < r.locks.size(); ++k)
    if (r.locks[k].example != kNone)
      emitScript(
          "clue-" + std::to_string(k + 1),
          scriptFor(g, r.locks[k].example, nullptr, codec, rules, frames,
                    "Here the clue of " + rules.locks[k].name + " can no longer be seen before it opens."));
  if (r.noGoalExample != kNone)
    emitScript("no-goal",
               scriptFor(g, r.noGoalExample, nullptr, codec, rules, frames, "A state without a hint goal."));
  if (r.stuckExample != kNone)
    emitScript("goal-stuck", scriptFor(g, r.stuckExample, nullptr, codec, rules, frames,
                                       "A state whose hint goal cannot be done from here."));
}

}  // namespace

int writeReport(const Search& s, const Options& options, const Rules& rules, Worker& worker, double seconds,
                std::ostream& report) {
  Reading r;
  readEnding(s, r);
  readClues(s, rules, r);
  if (rules.hints) readHints(s, worker.goals().size(), r);
  report << "tobira explore: " << options.contentDir << ", scene " << rules.scene << "\n";
  writeFigures(s, r, static_cast<std::size_t>(options.threads), seconds, report);
  writeProperties(s, r, rules, worker.warnings(), report);
  writeScripts(s, r, options, rules, worker, report);
  // A missing ending fails the run only when the search was complete. A hint problem that begins
  // with "stopped" is a limit reached or a walk not asked for, and does not fail it; other code
  // sets these texts, so the prefix must stay in step with hintLeg and followHints.
  const bool failed = !r.dead.empty() || r.lostClues || r.noGoal || r.goalStuck || r.resumeDead || !r.sound ||
                      s.resumes.mismatch || (r.fewest < 0 && r.complete) ||
                      (!s.guided.problem.empty() && s.guided.problem.rfind("stopped", 0) != 0);
  report << (failed ? "FAILED" : "passed") << (r.complete ? "" : " (as far as the search went)") << "\n";
  return failed ? 1 : 0;
}

}  // namespace tobira::explore
