// Storage that stops working mid-session and comes back: another program holding the save's or
// the settings' write lock for seconds, in real time, while the game runs its frames. The game
// tells the player on screen while it cannot save and once when it can again, and the files end
// with the last change, written while the game still runs (not only at its quit).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "host/host.h"
#include "native/platform.h"
#include "reliability.h"
#include "shell/draw_list.h"

namespace tobira::reliability {
namespace {

using Clock = std::chrono::steady_clock;

// A second connection to a store file, holding its write lock until let go.
class Lock {
 public:
  explicit Lock(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~Lock() { release(); }
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

int valueIn(const std::string& path, const std::string& key, const std::string& scratch) {
  SaveState s = readSave(path, scratch);
  for (const auto& [k, v] : s.rows)
    if (k == key) return v;
  return -1;
}

// Real-time frames at about 60 a second, for `seconds`, with `each` run before every frame.
template <class Fn>
void play(Host& host, double seconds, Fn each) {
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (int frame = 0; Clock::now() < end; ++frame) {
    each(frame);
    host.frame(16'667);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

bool noticeDrawn(Host& host) {
  DrawList list;
  list.build(host);
  for (const DrawRecord& r : list.records())
    if (r.layer == DrawLayer::Notice && r.kind == DrawKind::Label) return true;
  return false;
}

struct Session {
  ScratchDir dir;
  std::string save = dir.file("save.db");
  std::ostringstream warnings;
  std::unique_ptr<Host> host;
  Session() {
    HostOptions o;
    o.contentDir = kSource + "/content";
    o.savePath = save;
    o.platform = native::platform();
    o.warnings = &warnings;
    host = std::make_unique<Host>(std::move(o));
  }
};

// A lock held 3 s mid-session: every change made under it, and the last one made just before it
// was let go, reach the file without another change to carry them (the retry's delay does).
TEST(StoreOutage, ALockHeldForSecondsMidSessionEndsWithTheLastChange) {
  Session s;
  Host& host = *s.host;
  host.settings();
  host.store().setInt("counter", 0);
  host.frame(16'667);
  EXPECT_STREQ(host.saveNotice(), "");
  int last = 0;
  bool toldWhileLocked = false, drawnWhileLocked = false;
  {
    Lock lock(s.save);
    play(host, 3.0, [&](int frame) {
      if (frame % 20 == 0) host.store().setInt("counter", ++last);
      if (frame == 30) {
        toldWhileLocked = std::string(host.saveNotice()).find("Can't save") != std::string::npos;
        drawnWhileLocked = noticeDrawn(host);
      }
    });
    EXPECT_TRUE(host.store().failing());
    EXPECT_EQ(valueIn(s.save, "counter", s.dir.path()), 0) << "nothing reached the file under the lock";
  }
  EXPECT_TRUE(toldWhileLocked);
  EXPECT_TRUE(drawnWhileLocked);
  // No change now: the timer alone writes what is pending, within its longest delay.
  const Clock::time_point released = Clock::now();
  double writtenAfter = -1;
  play(host, PreferenceStore::kLongestRetry / 1e6 + 0.5, [&](int) {
    if (writtenAfter < 0 && !host.store().failing())
      writtenAfter = std::chrono::duration<double>(Clock::now() - released).count();
  });
  EXPECT_FALSE(host.store().failing());
  std::printf("lock held 3 s: %llu commits failed, written %.2f s after it was let go\n",
              static_cast<unsigned long long>(host.store().failedCommits()), writtenAfter);
  EXPECT_EQ(valueIn(s.save, "counter", s.dir.path()), last);
  EXPECT_STREQ(host.saveNotice(), "Saved again. Your progress is safe.");
  host.frame(Host::kSavedAgainFor);
  EXPECT_STREQ(host.saveNotice(), "") << "the all-clear is said once, for a few seconds";
  EXPECT_FALSE(noticeDrawn(host));
  const std::string said = s.warnings.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("cannot write preference store " + s.save), std::string::npos) << said;
}

// The settings locked: their own notice, while the save goes on being written.
TEST(StoreOutage, LockedSettingsAreToldApartAndTheSaveGoesOn) {
  Session s;
  Host& host = *s.host;
  host.settings().setInt("sound", 1);
  host.frame(16'667);
  {
    Lock lock(s.save + ".settings");
    host.settings().setInt("sound", 0);
    host.store().setInt("counter", 7);
    host.frame(16'667);
    EXPECT_STREQ(host.saveNotice(), "Can't save your settings right now. Trying again.");
    EXPECT_EQ(valueIn(s.save, "counter", s.dir.path()), 7) << "the save is written meanwhile";
    const std::string said = s.warnings.str();
    EXPECT_NE(said.find(s.save + ".settings"), std::string::npos) << said;
    EXPECT_EQ(said.find("progress"), std::string::npos) << "the settings are not the progress: " << said;
  }
  host.settings().setInt("sound", 1);
  host.frame(16'667);
  EXPECT_FALSE(host.settings().failing());
  EXPECT_EQ(valueIn(s.save + ".settings", "sound", s.dir.path()), 1);
}

// A settings file that is the save under another name (a link, a hard link) would write its rows
// into the save: refused, and the settings kept in memory.
TEST(StoreOutage, SettingsThatAreTheSaveAreRefused) {
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    ScratchDir dir;
    const std::string save = dir.file("save.db"), settings = dir.file("settings.db");
    std::ostringstream warnings;
    HostOptions o;
    o.contentDir = kSource + "/content";
    o.savePath = save;
    o.platform = native::platform();
    o.settingsPath = settings;
    o.warnings = &warnings;
    {
      Host host(std::move(o));
      host.store().setInt("counter", 1);
      host.frame(16'667);
      if (hard) {
        ASSERT_EQ(link(save.c_str(), settings.c_str()), 0);
      } else {
        ASSERT_EQ(symlink(save.c_str(), settings.c_str()), 0);
      }
      host.settings().setInt("sound", 0);
      host.frame(16'667);
      EXPECT_EQ(host.settings().getInt("sound", 1), 0) << "kept in memory";
      EXPECT_FALSE(host.settings().persistent());
      EXPECT_STREQ(host.saveNotice(),
                   "Your settings can't be saved here. They last until the game is closed.");
    }
    EXPECT_EQ(valueIn(save, "sound", dir.path()), -1) << "no settings row in the save";
    EXPECT_EQ(valueIn(save, "counter", dir.path()), 1);
    const std::string said = warnings.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("is the saved game's file"), std::string::npos) << said;
  }
}

// A save that cannot be opened for writing at all (its folder cannot be made): the game plays in
// memory, and the player is told so for a few seconds at the start, once.
TEST(StoreOutage, ASaveKeptInMemoryOnlyIsToldOnScreen) {
  ScratchDir dir;
  writeBytes(dir.file("blocker"), "not a folder");
  std::ostringstream warnings;
  HostOptions o;
  o.contentDir = kSource + "/content";
  o.savePath = dir.file("blocker/save.db");
  o.platform = native::platform();
  o.warnings = &warnings;
  Host host(std::move(o));
  host.frame(16'667);
  EXPECT_STREQ(host.saveNotice(),
               "This game can't be saved here. Your progress lasts until the game is closed.");
  EXPECT_TRUE(noticeDrawn(host));
  host.frame(Host::kMemoryOnlyFor);
  EXPECT_STREQ(host.saveNotice(), "");
  host.store().setInt("counter", 1);
  host.frame(16'667);
  EXPECT_STREQ(host.saveNotice(), "") << "said once";
}

}  // namespace
}  // namespace tobira::reliability
