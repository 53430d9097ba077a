// The preference store when its file is damaged or will not take writes: corrupt files and lone
// logs moved aside and reported, stores that cannot write kept in memory, failed commits retried
// until one lands.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "host/error.h"
#include "host/store.h"
#include "memory_backend.h"
#include "native/platform.h"
#include "store_test_support.h"

namespace tobira {
namespace {

using namespace store_test;

struct CorruptCase {
  const char* name;
  std::function<void(const std::string&)> make;
};

// Damages a page of a many-row store somewhere past the header.
void damagedPages(const std::string& path, bool truncate) {
  makeDb(path,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
         "INSERT INTO prefs SELECT 'KEY_' || x, x FROM c;");
  std::string bytes = readBytes(path);
  if (truncate) {
    bytes.resize(bytes.size() / 4);
  } else {
    bytes.replace(4096 * 3 + 8, 12, std::string(12, '\xff'));
  }
  writeBytes(path, bytes);
}

TEST(PreferenceStore, CorruptFilesAreMovedAsideAndReported) {
  const std::vector<CorruptCase> cases = {
      {"garbage", [](const std::string& p) { writeBytes(p, std::string(5000, '\x5a') + "not a database"); }},
      {"truncated", [](const std::string& p) { damagedPages(p, true); }},
      {"damaged page", [](const std::string& p) { damagedPages(p, false); }},
      {"wrong columns", [](const std::string& p) { makeDb(p, "CREATE TABLE prefs(key TEXT, value TEXT);"); }},
      {"someone else's database", [](const std::string& p) { makeDb(p, "CREATE TABLE songs(title TEXT);"); }},
      {"text value",
       [](const std::string& p) {
         makeDb(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                "INSERT INTO prefs VALUES('KEY_A', 1), ('KEY_B', 'abc');");
       }},
      {"blob key",
       [](const std::string& p) {
         makeDb(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                "INSERT INTO prefs VALUES('KEY_B', 1), (CAST('KEY_C' AS BLOB), 2);");
       }},
      {"value beyond 32 bits",
       [](const std::string& p) {
         makeDb(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                "INSERT INTO prefs VALUES('KEY_A', 3000000000);");
       }},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    c.make(path);
    const std::string original = readBytes(path);

    std::ostringstream warnings;
    auto store = native::platform().openStore(path, warnings);
    const std::string text = warnings.str();
    EXPECT_EQ(lines(text), 1) << text;
    EXPECT_NE(text.find(path + " "), std::string::npos) << text;
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << text;
    EXPECT_NE(text.find(aside[0]), std::string::npos) << text;
    EXPECT_EQ(readBytes(aside[0]), original) << "the moved file is not the original";

    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->has("KEY_A"));
    store->setInt("KEY_A", 1);
    store->commit();
    store.reset();
    EXPECT_EQ(openQuiet(path)->getInt("KEY_A", 0), 1);
  }
}

// SQLite deletes a write-ahead log whose database is missing or empty, and such a log can hold a
// whole saved game: it goes aside like a corrupt file, with one warning.
TEST(PreferenceStore, ALogWithoutItsDatabaseIsKeptAside) {
  std::string log;
  {
    TempDir dir;
    auto store = openQuiet(dir.file("prefs.db"));
    for (int frame = 1; frame <= 20; ++frame) {
      store->setInt("counter", frame);
      store->commit();
    }
    log = readBytes(dir.file("prefs.db-wal"));
  }
  ASSERT_GT(log.size(), 0u);
  for (bool emptyDatabase : {false, true}) {
    SCOPED_TRACE(emptyDatabase ? "beside an empty database" : "no database");
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    writeBytes(path + "-wal", log);
    if (emptyDatabase) writeBytes(path, "");
    std::ostringstream warnings;
    auto store = native::platform().openStore(path, warnings);
    EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
          entry.path().string().ends_with("-wal"))
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << warnings.str();
    EXPECT_EQ(readBytes(kept[0]), log);
    EXPECT_NE(warnings.str().find(kept[0]), std::string::npos) << warnings.str();
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->has("counter"));
    store->setInt("counter", 1);
    store->commit();
    store.reset();
    EXPECT_EQ(openQuiet(path)->getInt("counter", 0), 1);
  }
}

TEST(PreferenceStore, ASecondCorruptionDoesNotOverwriteTheFirst) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  for (const char* bytes : {"first garbage file, long enough to be read", "second garbage file, also long"}) {
    writeBytes(path, std::string(bytes) + std::string(4096, '!'));
    std::ostringstream warnings;
    native::platform().openStore(path, warnings);
    EXPECT_EQ(lines(warnings.str()), 1);
  }
  int moved = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    moved += entry.path().filename().string().starts_with("prefs.db.corrupt-");
  EXPECT_EQ(moved, 2);
}

void playManyFrames(PreferenceStore& store) {
  PreferenceStore::Key counter = store.key("counter");
  for (int frame = 1; frame <= 50; ++frame) {
    store.setInt(counter, frame);
    store.setInt("frame" + std::to_string(frame % 5), frame);
    store.commit();
  }
  EXPECT_EQ(store.getInt(counter, 0), 50);
  EXPECT_EQ(store.getInt("frame0", 0), 50);
  EXPECT_FALSE(store.persistent());
}

// Whether a 0500 directory or 0400 file really refuses writes here; root ignores permissions, and
// the reliability tests then drop privileges to show the same cases.
bool permissionsBind(const std::string& dir) {
  return access(dir.c_str(), W_OK) != 0;
}

// A store whose backend cannot write at all: an unwritable directory or a read-only file, injected
// through the backend so it binds whoever runs the test.
TEST(PreferenceStore, UnwritableDirectoryKeepsWorkingInMemory) {
  for (bool withFile : {false, true}) {
    SCOPED_TRACE(withFile ? "existing file" : "no file yet");
    auto disk = std::make_shared<MemoryBackend::Disk>();
    if (withFile) disk->rows["saved"] = 1;
    disk->refuseWrites = "permission denied";
    const auto before = disk->rows;
    std::ostringstream warnings;
    auto store = PreferenceStore::open(std::make_unique<MemoryBackend>(disk), "/some/prefs.db", warnings);
    EXPECT_EQ(store->getInt("saved", 0), withFile ? 1 : 0) << "the saved game was not read";
    playManyFrames(*store);
    EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
    EXPECT_NE(warnings.str().find("/some/prefs.db (permission denied)"), std::string::npos) << warnings.str();
    EXPECT_EQ(disk->rows, before) << "a store that cannot write wrote";
  }

  // The same through SQLite, where permissions bind.
  for (bool withFile : {false, true}) {
    SCOPED_TRACE(withFile ? "sqlite, existing file" : "sqlite, no file yet");
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    if (withFile) {
      auto store = openQuiet(path);
      store->setInt("saved", 1);
      store->commit();
    }
    chmod(dir.path().c_str(), 0500);
    if (!permissionsBind(dir.path())) break;
    std::ostringstream warnings;
    auto store = native::platform().openStore(path, warnings);
    EXPECT_EQ(store->getInt("saved", 0), withFile ? 1 : 0) << "the saved game was not read";
    playManyFrames(*store);
    EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
    EXPECT_NE(warnings.str().find(path), std::string::npos) << warnings.str();
  }
}

// A read-only file is read, and the game plays on from memory; injected, then through SQLite.
TEST(PreferenceStore, ReadOnlyFileIsReadAndKeptInMemory) {
  auto disk = std::make_shared<MemoryBackend::Disk>();
  disk->rows["saved"] = 1;
  disk->refuseWrites = "the file is read-only";
  std::ostringstream warnings;
  auto store = PreferenceStore::open(std::make_unique<MemoryBackend>(disk), "prefs.db", warnings);
  EXPECT_EQ(store->getInt("saved", 0), 1);
  playManyFrames(*store);
  EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
  EXPECT_EQ(disk->rows.size(), 1u);

  // The same through SQLite, where permissions bind.
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto sqlite = openQuiet(path);
    sqlite->setInt("saved", 1);
    sqlite->commit();
  }
  chmod(path.c_str(), 0400);
  if (!permissionsBind(path)) return;
  std::ostringstream sqliteWarnings;
  auto sqlite = native::platform().openStore(path, sqliteWarnings);
  EXPECT_EQ(sqlite->getInt("saved", 0), 1);
  playManyFrames(*sqlite);
  EXPECT_EQ(lines(sqliteWarnings.str()), 1) << sqliteWarnings.str();
}

// A disk that fills up mid-game, made with a file size limit (which binds root too).
// The disk fills mid-game, then has room again: one warning each way, the game plays on, and the
// file ends with the last frame, written as soon as the room came back.
TEST(PreferenceStore, ADiskThatFillsMidGameIsWrittenAgainOnceItHasRoom) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  std::ostringstream warnings;
  auto store = native::platform().openStore(path, warnings);
  store->setInt("counter", 0);
  store->commit();
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  PreferenceStore::Key counter = store->key("counter");
  for (int frame = 1; frame <= 200; ++frame) {
    store->setInt(counter, frame);
    // Long keys make each frame's log entry large, so the limit is reached quickly.
    store->setInt("filler" + std::to_string(frame) + std::string(3000, 'x'), frame);
    store->commit();
  }
  const bool failed = store->failing();
  const std::uint64_t written = store->commitsWritten();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(failed);
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, 200u);
  EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
  EXPECT_EQ(openQuiet(path)->getInt("counter", -1), static_cast<int>(written) - 1)
      << "the file holds the last frame that reached it, whole";

  // Room again: the next changed frame writes everything pending.
  store->setInt(counter, 201);
  store->commit();
  EXPECT_FALSE(store->failing());
  EXPECT_EQ(store->recoveries(), 1u);
  EXPECT_EQ(lines(warnings.str()), 2) << warnings.str();
  EXPECT_NE(warnings.str().find("can be written again"), std::string::npos) << warnings.str();
  auto reopened = openQuiet(path);
  EXPECT_EQ(reopened->getInt("counter", -1), 201);
  EXPECT_EQ(reopened->getInt("filler200" + std::string(3000, 'x'), -1), 200);
}

Micros fakeNow = 0;
Micros fakeClock() {
  return fakeNow;
}

// Through the backend seam: while commits fail, a changed frame tries at once, an unchanged one
// only once the delay (doubling, capped) has passed; the first commit that succeeds holds every
// change made meanwhile, deleteAll included.
TEST(PreferenceStore, FailedCommitsAreRetriedWithBackoffUntilOneLands) {
  auto disk = std::make_shared<MemoryBackend::Disk>();
  disk->commitsBeforeFailure = 1;
  std::ostringstream warnings;
  auto store = PreferenceStore::open(std::make_unique<MemoryBackend>(disk), "prefs.db", warnings);
  store->setClock(fakeClock);
  fakeNow = 1'000'000;
  store->setInt("old", 1);
  store->commit();
  ASSERT_EQ(disk->commits, 1);

  store->deleteAll();
  store->setInt("kept", 1);
  store->commit();  // fails
  EXPECT_TRUE(store->failing());
  EXPECT_EQ(disk->attempts, 2);
  EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
  EXPECT_TRUE(store->persistent());

  // Unchanged frames: a try once each delay has passed, the delay doubling up to its cap.
  std::vector<Micros> tries;
  for (Micros t = 0; t <= 12'000'000; t += 16'667) {
    fakeNow = 1'000'000 + t;
    int before = disk->attempts;
    store->commit();
    if (disk->attempts != before) tries.push_back(t);
  }
  ASSERT_GE(tries.size(), 5u);
  EXPECT_NEAR(tries[0], PreferenceStore::kFirstRetry, 16'667);
  EXPECT_NEAR(tries[1] - tries[0], 2 * PreferenceStore::kFirstRetry, 16'667);
  EXPECT_NEAR(tries.back() - tries[tries.size() - 2], PreferenceStore::kLongestRetry, 16'667);
  EXPECT_EQ(lines(warnings.str()), 1) << "one warning for the whole outage: " << warnings.str();

  // A changed frame tries at once, whatever the delay.
  int before = disk->attempts;
  store->setInt("kept", 2);
  store->commit();
  EXPECT_EQ(disk->attempts, before + 1);

  disk->commitsBeforeFailure = -1;  // storage works again
  store->setInt("late", 3);
  store->commit();
  EXPECT_FALSE(store->failing());
  EXPECT_FALSE(store->dirty());
  const std::map<std::string, int, std::less<>> expected = {{"kept", 2}, {"late", 3}};
  EXPECT_EQ(disk->rows, expected);
  EXPECT_EQ(lines(warnings.str()), 2) << warnings.str();

  // A quit commits what is pending without waiting for a delay.
  disk->commitsBeforeFailure = 0;
  store->setInt("late", 4);
  store->commit();
  disk->commitsBeforeFailure = -1;
  store->flush();
  EXPECT_EQ(disk->rows.at("late"), 4);
}

// Another program holds the file's write lock across several frames, then lets go: every frame
// meanwhile fails without blocking the game for long, and the file ends with the last state.
TEST(PreferenceStore, ALockHeldAcrossCommitsEndsWithTheLastState) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  std::ostringstream warnings;
  auto store = native::platform().openStore(path, warnings);
  store->setInt("counter", 0);
  store->commit();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int frame = 1; frame <= 5; ++frame) {
    store->setInt("counter", frame);
    store->setInt("frame" + std::to_string(frame), frame);
    store->commit();
    EXPECT_TRUE(store->failing()) << frame;
  }
  EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  store->setInt("counter", 6);
  store->commit();
  EXPECT_FALSE(store->failing());
  auto reopened = openQuiet(path);
  EXPECT_EQ(reopened->getInt("counter", -1), 6);
  for (int frame = 1; frame <= 5; ++frame)
    EXPECT_EQ(reopened->getInt("frame" + std::to_string(frame), -1), frame);
}

}  // namespace
}  // namespace tobira
