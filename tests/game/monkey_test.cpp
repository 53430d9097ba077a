// The monkey: seeded, reproducible random play that goes past button centres — taps anywhere on
// the canvas, back presses, scene changes and quits with a continue — from a fresh save, from
// saves taken along the walkthrough and from saves holding odd values. Every frame checks what
// must always hold: nothing fatal, the view in the catalogue, the input blocker never up longer
// than the longest blocking chain, no pending step of a destroyed scene; every quit checks that
// the save holds only the game's keys.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "game/first_scene.h"
#include "game/navigation/move_manager.h"
#include "game/navigation/view_catalogue.h"
#include "game/title/title_manager.h"
#include "host/error.h"
#include "host/host.h"
#include "native/platform.h"
#include "shell/taps.h"
#include "shown_buttons.h"

namespace tobira::game {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(TOBIRA_SOURCE_DIR) + "/content";
const std::string kWalkthrough = std::string(TOBIRA_SOURCE_DIR) + "/tests/walkthrough/full_game.tscript";

// The ice chain blocks longest: 2 s and 1 s. A few frames of slack for frame rounding.
const Micros kLongestBlockingChain = secondsToMicros(3.1);
// How many save points are taken along the walkthrough.
constexpr int kWalkthroughSaves = 8;

std::set<std::string> keysIn(const std::string& file) {
  std::set<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW)
        keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return keys;
}

// Saves taken along the walkthrough (each a prefix of it played to its end), the keys the game
// writes in them, and odd-valued copies. Made once for the whole suite.
struct Saves {
  fs::path dir;
  std::vector<std::pair<std::string, fs::path>> starts;  // name, file ("" = fresh)
  std::set<std::string> gameKeys;

  Saves() {
    dir = fs::temp_directory_path() / ("tobira-monkey-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    starts.emplace_back("fresh", fs::path());

    std::ifstream in(kWalkthrough);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Cut before comment lines spread evenly along the script: every earlier tap and wait done.
    std::vector<std::size_t> cuts;
    for (int k = 1; k <= kWalkthroughSaves; ++k) {
      std::size_t at = lines.size() * static_cast<std::size_t>(k) / (kWalkthroughSaves + 1);
      while (at < lines.size() && lines[at].rfind("# ", 0) != 0) ++at;
      if (at < lines.size()) cuts.push_back(at);
    }
    cuts.push_back(lines.size());  // the whole game: the ending played, back at the title
    for (std::size_t cut : cuts) {
      const std::string name = "walkthrough-line-" + std::to_string(cut);
      const fs::path script = dir / (name + ".tscript");
      std::ofstream out(script);
      for (std::size_t i = 0; i < cut; ++i) out << lines[i] << '\n';
      out.close();
      const fs::path save = dir / (name + ".db");
      ScriptOptions options;
      options.contentDir = kContent;
      options.savePath = save.string();
      options.platform = native::platform();
      std::ostringstream report;
      if (runScript(script.string(), options, report) != kScriptPassed)
        ADD_FAILURE() << "walkthrough prefix " << name << " did not pass:\n" << report.str();
      for (const std::string& k : keysIn(save.string())) gameKeys.insert(k);
      starts.emplace_back(name, save);
    }
    // Odd values in every key of a mid-game save: -1, 2 and the extremes of 32 bits.
    const fs::path mid = starts[starts.size() / 2].second;
    const int odd[] = {-1, 2, INT_MAX, INT_MIN};
    for (int value : odd) {
      const std::string name = "odd-" + std::to_string(value);
      const fs::path save = dir / (name + ".db");
      fs::copy_file(mid, save, fs::copy_options::overwrite_existing);
      sqlite3* db = nullptr;
      sqlite3_open(save.string().c_str(), &db);
      const std::string sql = "UPDATE prefs SET value = " + std::to_string(value);
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
      sqlite3_close(db);
      starts.emplace_back(name, save);
    }
  }
  ~Saves() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static Saves& get() {
    static Saves saves;
    return saves;
  }
};

// One run of the monkey: its host, its save file and a log of its last actions for the report.
class Monkey {
 public:
  Monkey(unsigned seed, const fs::path& start, const fs::path& save) : rng_(seed), save_(save) {
    if (!start.empty()) fs::copy_file(start, save_, fs::copy_options::overwrite_existing);
    launch(start.empty() ? game::kFirstScene : game::TitleManager::kGameScene);
  }

  // Runs `frames` frames of random play. Returns false (with the failure recorded) on a broken
  // invariant.
  bool play(long frames, const std::set<std::string>& gameKeys) {
    long done = 0;
    while (done < frames) {
      if (!act(gameKeys)) return false;
      const int n = 1 + static_cast<int>(rng_() % 12);
      for (int f = 0; f < n && done < frames; ++f, ++done) {
        try {
          host_->frame();
        } catch (const std::exception& e) {
          return fail(std::string("fatal error in a frame: ") + e.what());
        }
        if (!check()) return false;
      }
    }
    return quit(gameKeys);
  }

  std::string history() const {
    std::string s;
    for (const std::string& a : actions_) s += "  " + a + "\n";
    return s;
  }
  const std::string& failure() const { return failure_; }

 private:
  void launch(const std::string& scene) {
    host_.reset();
    HostOptions options;
    options.contentDir = kContent;
    options.savePath = save_.string();
    options.platform = native::platform();
    options.warnings = &warnings_;
    host_ = std::make_unique<Host>(std::move(options));
    host_->loadSceneNow(scene);
    blockedSince_ = -1;
  }

  bool quit(const std::set<std::string>& gameKeys) {
    host_.reset();  // a clean quit commits
    for (const std::string& k : keysIn(save_.string()))
      if (!gameKeys.count(k)) return fail("the save holds a key the game never writes: " + k);
    return true;
  }

  void log(std::string action) {
    actions_.push_back(std::move(action));
    if (actions_.size() > 24) actions_.pop_front();
  }

  bool fail(const std::string& why) {
    failure_ = why;
    return false;
  }

  bool tapAt(Vec2 p, const std::string& what) {
    log("tap " + what + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    try {
      host_->tap(p);
    } catch (const std::exception& e) {
      return fail(std::string("fatal error in a tap: ") + e.what());
    }
    return check();
  }

  bool act(const std::set<std::string>& gameKeys) {
    const unsigned roll = rng_() % 1000;
    const Vec2 canvas = host_->canvasSize();
    if (roll < 420) {  // anywhere on the canvas, edges included
      std::uniform_real_distribution<float> x(-canvas.x / 2, canvas.x / 2), y(-canvas.y / 2, canvas.y / 2);
      return tapAt({x(rng_), y(rng_)}, "anywhere");
    }
    if (roll < 840) {  // a button on screen, so that play gets somewhere
      std::vector<SceneObject> buttons = shownButtons(*host_);
      // Views are cells of one panel: most active buttons lie off the canvas.
      std::erase_if(buttons, [&](SceneObject b) {
        const Vec2 c = host_->worldRect(b).centre();
        return std::abs(c.x) > canvas.x / 2 || std::abs(c.y) > canvas.y / 2;
      });
      if (buttons.empty()) return true;
      const SceneObject b = buttons[rng_() % buttons.size()];
      return tapAt(host_->worldRect(b).centre(), b.name());
    }
    if (roll < 990) {  // the back key, as both front ends press it
      log("back");
      pressBack(*host_, nullptr);
      return true;
    }
    // Scene loads are rare: each costs as much as hundreds of frames.
    if (roll < 995) {
      const std::string scene = rng_() % 2 ? "GameScene" : "TitleScene";
      log("request " + scene);
      host_->requestScene(scene);
      return true;
    }
    // Quit and continue: the game comes back from its own save.
    if (!quit(gameKeys)) return false;
    const std::string scene = rng_() % 2 ? "GameScene" : "TitleScene";
    log("quit, continue into " + scene);
    try {
      launch(scene);
    } catch (const std::exception& e) {
      return fail(std::string("the game does not come back from its save: ") + e.what());
    }
    return true;
  }

  bool check() {
    Host& h = *host_;
    if (!warnings_.str().empty()) return fail("warning: " + warnings_.str());
    // No pending step belongs to a component that is gone or to a scene that was left.
    for (const Scheduler::Entry& e : h.scheduler().entries()) {
      const Component* c = h.resolve(e.target);
      if (!c) return fail("a pending step of a destroyed component");
      const ObjectData* d = h.data(c->object());
      if (!d || (d->scene != h.sceneSerial() && !d->kept))
        return fail("a pending step of a scene that was left: " + c->object().name());
    }
    if (h.currentScene() != "GameScene") {
      blockedSince_ = -1;
      return true;
    }
    SceneObject mmObject = h.findAny("MoveManager");
    auto* mm = mmObject.component<MoveManager>();
    if (!mm || !mm->started()) return true;  // the view is set by its start step
    if (!findView(mm->view())) return fail("left the catalogue: " + mm->view());
    const SceneObject blocker = h.findAny("No_Back");
    if (blocker && blocker.activeInHierarchy()) {
      if (blockedSince_ < 0) blockedSince_ = h.now();
      if (h.now() - blockedSince_ > kLongestBlockingChain) return fail("the input blocker stays up");
    } else {
      blockedSince_ = -1;
    }
    return true;
  }

  std::mt19937 rng_;
  fs::path save_;
  std::ostringstream warnings_;
  std::unique_ptr<Host> host_;
  Micros blockedSince_ = -1;
  std::deque<std::string> actions_;
  std::string failure_;
};

long framesPerRun() {
  if (const char* env = std::getenv("TOBIRA_MONKEY_FRAMES")) return std::max(1L, std::atol(env));
  return 4000;
}

class MonkeyPlay : public ::testing::TestWithParam<unsigned> {};

// Every start, two seeds each: about 110,000 frames in all at the default length.
TEST_P(MonkeyPlay, EveryStartHoldsItsInvariants) {
  Saves& saves = Saves::get();
  ASSERT_GT(saves.gameKeys.size(), 80u) << "the walkthrough saves hold too few keys";
  for (std::size_t i = 0; i < saves.starts.size(); ++i) {
    const auto& [name, start] = saves.starts[i];
    const unsigned seed = GetParam() * 1000 + static_cast<unsigned>(i);
    const fs::path save = saves.dir / ("run-" + std::to_string(seed) + ".db");
    Monkey monkey(seed, start, save);
    EXPECT_TRUE(monkey.play(framesPerRun(), saves.gameKeys))
        << "start " << name << ", seed " << seed << ": " << monkey.failure() << "\nlast actions:\n"
        << monkey.history();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyPlay, ::testing::Values(1u, 2u));

}  // namespace
}  // namespace tobira::game
