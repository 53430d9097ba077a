// The real `tobira` binary, playing the walkthrough and the resume script over and over on one save,
// killed with SIGKILL at random moments: aimed into a commit, just after a commit returned, or at any
// time (opening the file the last kill left included). After every kill the save and the settings
// file pass SQLite's integrity check and each holds exactly the state of its last commit the child
// reported as returned, or of the one it had begun; the next child, a restart from those files, must
// open them without a warning. A share of the kills must land inside a commit, or the test shows
// nothing about torn commits.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "reliability.h"

namespace tobira::reliability {
namespace {

using Clock = std::chrono::steady_clock;

// Bounds: the test stops at whichever comes first.
constexpr int kKills = 240;
constexpr auto kTimeBound = std::chrono::seconds(90);

std::string hex(std::uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The session: each walkthrough from an empty save, repeated more often than any child lives.
std::vector<std::string> sessionArgs(const std::string& save) {
  std::vector<std::string> args = {"script", "--save", save};
  for (int i = 0; i < 4; ++i)
    for (const char* script : {"tests/walkthrough/full_game.tscript", "tests/walkthrough/resume.tscript"}) {
      // The settings change first, so that kills aimed at their commits find them soon.
      args.push_back("tests/reliability/settings.tscript");
      args.push_back("tests/reliability/fresh.tscript");
      args.push_back(script);
    }
  return args;
}

// What the child said through its commit log of one store (the save's, or the settings'): the last
// state it committed and got back, and a state it had begun committing when it died.
struct Reported {
  std::string store;  // the save's file, as the child was given it
  int returned = 0;
  std::string lastReturned;
  std::string inFlight;
  std::string partial;  // an unfinished line

  void take(const char* bytes, std::size_t n) {
    partial.append(bytes, n);
    std::size_t end;
    while ((end = partial.find('\n')) != std::string::npos) {
      std::string line = partial.substr(0, end);
      partial.erase(0, end + 1);
      // "STAGE FINGERPRINT NAME"
      const std::size_t a = line.find(' '), b = a == std::string::npos ? a : line.find(' ', a + 1);
      if (b == std::string::npos || line.substr(b + 1) != store) continue;
      const std::string stage = line.substr(0, a), fingerprint = line.substr(a + 1, b - a - 1);
      if (stage == "pending") {
        inFlight = fingerprint;
      } else if (stage == "returned") {
        lastReturned = fingerprint;
        inFlight.clear();
        ++returned;
      }
    }
  }
};

enum class Aim { IntoACommit, AfterAReturn, AnyTime };

struct Tally {
  int kills = 0;
  int byAim[3] = {0, 0, 0};
  int inFlight = 0;          // kills that found a commit of the save begun and not returned
  int settingsInFlight = 0;  // the same for the settings
  long commitsReturned = 0, settingsReturned = 0;
};

// One child's kill: what it is aimed at, and when.
struct Plan {
  Aim aim;
  int target;       // the commit aimed at, counted from the child's start
  bool atSettings;  // aimed at the settings' commits, not the save's
  std::chrono::microseconds anyTime, delay;
};

Plan choose(std::mt19937& random) {
  Plan plan;
  plan.aim = static_cast<Aim>(std::uniform_int_distribution<int>(0, 2)(random));
  // Which commit to aim at: the first walkthrough's new game and its first rooms make about fifty
  // commits within half a second of the start, the big new-game frame among them.
  plan.target = std::uniform_int_distribution<int>(1, 50)(random);
  // One aimed kill in four goes for the settings' commits instead (four of them start each loop).
  plan.atSettings = plan.aim != Aim::AnyTime && std::uniform_int_distribution<int>(0, 3)(random) == 0;
  if (plan.atSettings) plan.target = std::uniform_int_distribution<int>(1, 4)(random);
  plan.anyTime = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400'000)(random));
  plan.delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 200)(random));
  return plan;
}

// What one child did before its kill.
struct Round {
  Reported save, settings;
  bool ended = false;  // the session finished before the aimed moment
  int status = 0;
  std::string out, err;  // its output's files
};

// Reads the child's commit log until the planned moment, then kills it.
void killWhenPlanned(const Plan& plan, int log, const Child& child, Round& round) {
  const Clock::time_point started = Clock::now();
  Clock::time_point killAt = plan.aim == Aim::AnyTime ? started + plan.anyTime : Clock::time_point::max();
  char buffer[4096];
  while (!round.ended) {
    Clock::time_point now = Clock::now();
    if (now >= killAt) break;
    int wait =
        killAt == Clock::time_point::max()
            ? 2000
            : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count());
    pollfd p{log, POLLIN, 0};
    if (poll(&p, 1, wait) <= 0) {
      if (killAt == Clock::time_point::max()) break;  // silent for two seconds: kill it anyway
      continue;
    }
    ssize_t n = read(log, buffer, sizeof buffer);
    if (n <= 0) {
      round.ended = true;  // the session finished before the aimed commit
      break;
    }
    const Reported& aimed = plan.atSettings ? round.settings : round.save;
    int before = aimed.returned;
    bool wasPending = !aimed.inFlight.empty();
    round.save.take(buffer, static_cast<std::size_t>(n));
    round.settings.take(buffer, static_cast<std::size_t>(n));
    if (plan.aim == Aim::AfterAReturn && aimed.returned >= plan.target && before < plan.target) {
      killAt = Clock::now();
    } else if (plan.aim == Aim::IntoACommit && !wasPending && !aimed.inFlight.empty() &&
               aimed.returned + 1 >= plan.target) {
      killAt = Clock::now() + plan.delay;
      while (Clock::now() < killAt) {
      }
    }
  }
  kill(child.pid, SIGKILL);
}

// Starts a child on the session, kills it as planned and reads everything it logged.
void playAndKill(const Plan& plan, const ScratchDir& dir, const std::string& save, const std::string& temp,
                 Round& round) {
  int log[2];
  ASSERT_EQ(pipe(log), 0);
  round.save.store = save;
  round.settings.store = save + ".settings";
  round.out = dir.file("out.txt");
  round.err = dir.file("err.txt");
  Child child = start(sessionArgs(save),
                      {"TOBIRA_COMMIT_LOG=/dev/fd/" + std::to_string(log[1]), "TMPDIR=" + temp,
                       "ASAN_OPTIONS=detect_leaks=0"},
                      round.out, round.err, [&] { close(log[0]); });
  close(log[1]);
  killWhenPlanned(plan, log[0], child, round);
  round.status = finish(child);
  // What was written before the kill is still in the pipe.
  char buffer[4096];
  for (ssize_t n; (n = read(log[0], buffer, sizeof buffer)) > 0;) {
    round.save.take(buffer, static_cast<std::size_t>(n));
    round.settings.take(buffer, static_cast<std::size_t>(n));
  }
  close(log[0]);
}

void count(const Plan& plan, const Round& round, Tally& tally) {
  ++tally.kills;
  ++tally.byAim[static_cast<int>(plan.aim)];
  tally.commitsReturned += round.save.returned;
  tally.settingsReturned += round.settings.returned;
  if (!round.save.inFlight.empty()) ++tally.inFlight;
  if (!round.settings.inFlight.empty()) ++tally.settingsInFlight;
}

// The child (itself a restart from the last kill's files) warned of nothing and failed nothing.
void expectAQuietChild(const Round& round, int killNo) {
  const std::string said = readBytes(round.err);
  ASSERT_EQ(said.find("warning"), std::string::npos) << "kill " << killNo << ": the restart warned:\n"
                                                     << said;
  ASSERT_EQ(said.find("rror"), std::string::npos) << "kill " << killNo << ":\n"
                                                  << said << readBytes(round.out);
  if (round.ended) {
    ASSERT_EQ(round.status, 0) << readBytes(round.out);
  }
}

// A file: whole, and at its last returned commit or the one in flight. `was` is what it held
// before the child, and becomes what it holds now.
void expectLastCommit(const std::string& path, const Reported& r, std::string& was, const ScratchDir& dir,
                      int killNo) {
  SaveState state = fs::exists(path) ? readSave(path, dir.path()) : SaveState{"", "ok", {}};
  ASSERT_EQ(state.error, "") << path << ", kill " << killNo;
  ASSERT_EQ(state.integrity, "ok") << path << ", kill " << killNo;
  std::string found = hex(storeFingerprint(state.rows));
  std::string expected = r.lastReturned.empty() ? was : r.lastReturned;
  if (found != expected) {
    ASSERT_EQ(found, r.inFlight) << path << ", kill " << killNo << " (" << r.returned
                                 << " commits returned): the file holds neither the last "
                                 << "returned commit " << expected << " nor the one in flight";
  }
  was = found;
}

void expectTheKillsShowedSomething(const Tally& tally) {
  std::printf(
      "kills: %d (into a commit %d, after a return %d, any time %d); commits in flight at the kill: %d "
      "(settings %d); commits returned: %ld (settings %ld); commits lost: 0\n",
      tally.kills, tally.byAim[0], tally.byAim[1], tally.byAim[2], tally.inFlight, tally.settingsInFlight,
      tally.commitsReturned, tally.settingsReturned);
  EXPECT_GE(tally.kills, 50) << "too few kills to show anything";
  // One kill in six to twenty lands inside a commit here; none would mean the aim is off and the
  // test no longer shows that a torn commit is never seen.
  const int inside = tally.inFlight + tally.settingsInFlight;
  EXPECT_GT(inside, 0) << "no kill landed inside a commit";
  EXPECT_GE(inside * 40, tally.kills) << "under one kill in forty landed inside a commit";
  EXPECT_GT(tally.settingsReturned, 0) << "the settings never changed: their file was not tested";
}

TEST(KilledGame, EveryReturnedCommitSurvivesAndNothingIsTorn) {
  ScratchDir dir;
  const std::string save = dir.file("save.db");
  const std::string temp = dir.file("tmp");
  fs::create_directory(temp);
  // TOBIRA_KILL_SEED repeats a run's choice of moments (the timing itself never repeats exactly).
  const char* given = std::getenv("TOBIRA_KILL_SEED");
  const unsigned seed =
      given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  const std::string settings = save + ".settings";
  // What each file holds before each child.
  std::string known = hex(storeFingerprint(StoreRows{})), knownSettings = known;
  Tally tally;
  const Clock::time_point deadline = Clock::now() + kTimeBound;
  while (tally.kills < kKills && Clock::now() < deadline) {
    const Plan plan = choose(random);
    Round round;
    playAndKill(plan, dir, save, temp, round);
    if (HasFatalFailure()) return;
    count(plan, round, tally);
    expectAQuietChild(round, tally.kills);
    if (HasFatalFailure()) return;
    expectLastCommit(save, round.save, known, dir, tally.kills);
    if (HasFatalFailure()) return;
    expectLastCommit(settings, round.settings, knownSettings, dir, tally.kills);
    if (HasFatalFailure()) return;
    fs::remove_all(temp);
    fs::create_directory(temp);
  }

  // A last restart, played to the end: no warning, every expectation met.
  const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
  Child last = start(
      {"script", "--save", save, "tests/reliability/fresh.tscript", "tests/walkthrough/full_game.tscript"},
      {"TMPDIR=" + temp}, out, err);
  EXPECT_EQ(finish(last), 0) << readBytes(out) << readBytes(err);
  EXPECT_EQ(readBytes(err), "");
  expectTheKillsShowedSomething(tally);
}

}  // namespace
}  // namespace tobira::reliability
