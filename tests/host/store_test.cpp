// The preference store: raw values, one transaction per changed frame, deleteAll, crash safety, and
// the log folded into the file only between frames.
#include "host/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <random>

#include "host/error.h"
#include "native/platform.h"
#include "store_test_support.h"

namespace tobira {
namespace {

using namespace store_test;

TEST(PreferenceStore, RawValuesAndDefaults) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  // The values include both ends of the int range, and 0, which must not be mistaken for an absent
  // key. None of them is 42, the default used in the reads below, so a lost value shows up as 42.
  const std::vector<std::pair<std::string, int>> values = {
      {"zero", 0}, {"one", 1}, {"two", 2}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"", 5}};
  {
    auto store = openQuiet(path);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("one", 42), 42);
    EXPECT_FALSE(store->has("one"));
    EXPECT_EQ(store->peek("one"), std::nullopt);
    for (const auto& [key, value] : values) store->setInt(key, value);
    store->commit();
  }
  // The first store is gone by now, so these values can only come from the file. Each is read by
  // name, through a resolved key, and with peek(), which takes no default.
  auto store = openQuiet(path);
  for (const auto& [key, value] : values) {
    EXPECT_EQ(store->getInt(key, 42), value) << key;
    EXPECT_EQ(store->getInt(store->key(key), 42), value) << key;
    EXPECT_EQ(store->peek(key), value) << key;
  }
  // Resolving a key does not make it present.
  PreferenceStore::Key missing = store->key("missing");
  EXPECT_EQ(store->getInt(missing, 7), 7);
  EXPECT_FALSE(store->has("missing"));
  // Resolving the same name twice must give the same slot, even though the key holds no value.
  EXPECT_EQ(store->key("missing").slot, missing.slot);
}

TEST(PreferenceStore, KeysNotMadeByTheStoreAreFatal) {
  auto store = PreferenceStore::inMemory();
  store->key("a");
  // One key has been resolved, so slot 0 is the only valid one. The loop tries a negative slot,
  // the first slot past the end, and one far beyond it.
  for (int slot : {-1, 1, 1000}) {
    EXPECT_THROW(store->setInt(PreferenceStore::Key{slot}, 1), FatalError) << slot;
    EXPECT_THROW(store->getInt(PreferenceStore::Key{slot}, 0), FatalError) << slot;
  }
}

TEST(PreferenceStore, UnchangedValuesWriteNothing) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  auto store = openQuiet(path);
  store->commit();
  // Creating the file at open does not count as a written commit.
  EXPECT_EQ(store->commitsWritten(), 0u) << "an empty frame wrote";

  PreferenceStore::Key a = store->key("a");
  store->setInt(a, 1);
  store->setInt("b", 0);
  store->commit();
  EXPECT_EQ(store->commitsWritten(), 1u);
  // Ten frames repeat the stored values, both through the key and by name. dirty() is checked
  // before each commit, so the sets themselves must notice that nothing changed.
  for (int frame = 0; frame < 10; ++frame) {
    store->setInt(a, 1);
    store->setInt("a", 1);
    store->setInt("b", 0);
    EXPECT_FALSE(store->dirty());
    store->commit();
  }
  EXPECT_EQ(store->commitsWritten(), 1u);
  // A value changed and changed back within one frame still makes one write, of the last value.
  store->setInt(a, 2);
  // The value is back at the committed 1, but the frame stays marked as changed, so the count goes
  // from 1 to 2. The store does not compare the end of a frame with its beginning.
  store->setInt(a, 1);
  store->commit();
  EXPECT_EQ(store->commitsWritten(), 2u);
}

TEST(PreferenceStore, OneFrameIsOneTransactionAndReopenSeesOnlyCommits) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto store = openQuiet(path);
    for (int i = 0; i < 5; ++i) store->setInt("k" + std::to_string(i), i);
    // "k0" is set to 0 and then to 10 in the same frame; only the last value counts, and the frame
    // is still one commit.
    store->setInt("k0", 10);
    store->commit();
    EXPECT_EQ(store->commitsWritten(), 1u);
    // Set but never committed: a store dropped without commit leaves the file as it was.
    store->setInt("k1", 11);
    store->setInt("late", 1);
  }
  // "k1" reads 1 here, its committed value, and not the 11 that was set afterwards.
  auto store = openQuiet(path);
  EXPECT_EQ(store->getInt("k0", -1), 10);
  EXPECT_EQ(store->getInt("k1", -1), 1);
  EXPECT_EQ(store->getInt("k4", -1), 4);
  EXPECT_FALSE(store->has("late"));
}

TEST(PreferenceStore, DeleteAllThenSetsLandTogether) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto store = openQuiet(path);
    PreferenceStore::Key a = store->key("a");
    store->setInt(a, 1);
    store->setInt("b", 2);
    store->commit();

    // The wipe shows in reads at once, before any commit. The key resolved earlier stays usable:
    // it reads as absent now and can be set again below.
    store->deleteAll();
    EXPECT_FALSE(store->has("a"));
    EXPECT_EQ(store->getInt(a, 9), 9);
    EXPECT_TRUE(store->dirty());
    // The same value as before the wipe is a change now.
    store->setInt(a, 1);
    store->setInt("c", 3);
    store->commit();
    // The first frame made one commit; the wipe and the two sets after it add just one more,
    // giving 2.
    EXPECT_EQ(store->commitsWritten(), 2u);
  }
  {
    auto store = openQuiet(path);
    EXPECT_EQ(store->peek("a"), 1);
    EXPECT_FALSE(store->has("b"));
    EXPECT_EQ(store->peek("c"), 3);
    store->deleteAll();
    store->commit();
    // The count belongs to the store object and not to the file, so it starts from 0 after
    // reopening. A wipe with no sets after it still counts as a write.
    EXPECT_EQ(store->commitsWritten(), 1u);
  }
  auto store = openQuiet(path);
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->has(key)) << key;
}

TEST(PreferenceStore, OpenMakesTheDirectoryAndEmptyPathStaysInMemory) {
  TempDir dir;
  // Neither "a" nor "a/b" exists yet, so both levels have to be created.
  const std::string path = dir.file("a/b/prefs.db");
  {
    auto store = openQuiet(path);
    EXPECT_TRUE(store->persistent());
    store->setInt("x", 3);
    store->commit();
  }
  EXPECT_EQ(openQuiet(path)->getInt("x", 0), 3);

  std::unique_ptr<PreferenceStore> memoryStores[] = {openQuiet(""), PreferenceStore::inMemory()};
  // Stores without a file accept commits and keep their values, but commitsWritten() stays at 0
  // because nothing reaches a disk.
  for (auto& store : memoryStores) {
    EXPECT_FALSE(store->persistent());
    store->setInt("x", 1);
    store->commit();
    EXPECT_EQ(store->getInt("x", 0), 1);
    EXPECT_EQ(store->commitsWritten(), 0u);
  }
}

// A writer killed at random moments, over and over: every reopen finds all keys holding the
// counter of one committed frame, and the counter never goes back.
TEST(PreferenceStore, KilledWriterLeavesOneCommittedFrame) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  constexpr int kKeys = 24;
  std::random_device seedSource;
  unsigned seed = seedSource();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 8000);
  int last = 0;
  for (int round = 0; round < 20; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      std::ostringstream warnings;
      auto store = native::platform().openStore(path, warnings);
      std::vector<PreferenceStore::Key> keys;
      for (int k = 0; k < kKeys; ++k) keys.push_back(store->key("KEY_" + std::to_string(k)));
      int n = store->getInt(keys[0], 0);
      for (bool told = false;; told = true) {
        ++n;
        // A wipe and the sets after it must land in the same transaction.
        if (n % 7 == 0) store->deleteAll();
        for (auto key : keys) store->setInt(key, n);
        store->commit();
        if (!told && write(ready[1], "x", 1) != 1) _exit(3);
      }
    }
    close(ready[1]);
    char byte = 0;
    ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    if (got == 1) usleep(static_cast<useconds_t>(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the writer died before its first commit, status " << status;

    auto store = openQuiet(path);
    ASSERT_TRUE(store->persistent());
    int value = store->getInt("KEY_0", -1);
    for (int k = 1; k < kKeys; ++k)
      ASSERT_EQ(store->getInt("KEY_" + std::to_string(k), -1), value) << "round " << round << " key " << k;
    ASSERT_GE(value, last) << "round " << round;
    last = value;
  }
  EXPECT_GT(last, 20);
}

// What the store file itself holds, leaving its write-ahead log out.
std::optional<int> inMainFile(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  std::optional<int> value;
  // With immutable=1 SQLite takes the file as unchanging and ignores any log beside it, so only
  // what has been folded into the main file is seen.
  std::string uri = "file:" + path + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    // If the main file has no prefs table yet, preparing fails and st stays null. The result is
    // then empty, just as for an absent key.
    if (st && sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return value;
}

// A commit only appends to the log: folding the log into the file waits for checkpoint(), which
// the front end calls between frames once checkpointDue() says the log has grown.
TEST(PreferenceStore, CommitsNeverCheckpointBetweenFramesDoes) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  auto store = openQuiet(path);
  PreferenceStore::Key counter = store->key("counter");
  int frame = 0;
  // Long enough for the log to count as grown at the end, while the check at frame 10 shows that a
  // short log does not.
  while (frame < 1500) {
    store->setInt(counter, ++frame);
    store->commit();
    if (frame == 10) {
      EXPECT_FALSE(store->checkpointDue());
    }
  }
  EXPECT_TRUE(store->checkpointDue());
  // Even after 1500 commits the main file knows nothing of the counter, so no commit can have
  // folded the log on its own.
  EXPECT_EQ(inMainFile(path, "counter"), std::nullopt) << "a commit checkpointed the log";
  // Measured before the checkpoint, at the log's largest size so far, for the comparison after the
  // next frames.
  const auto logSize = fs::file_size(path + "-wal");

  store->checkpoint();
  EXPECT_FALSE(store->checkpointDue());
  EXPECT_EQ(inMainFile(path, "counter"), 1500);
  // The folded log is written again from its start, so it stops growing.
  for (int i = 0; i < 100; ++i) {
    store->setInt(counter, ++frame);
    store->commit();
  }
  // The sizes are equal, not smaller: the checkpoint leaves the log file at its length, and the
  // 100 new frames fit into the space that 1500 had used.
  EXPECT_EQ(fs::file_size(path + "-wal"), logSize);
  EXPECT_FALSE(store->checkpointDue());
  store.reset();
  // The counter is at 1600 here: 1500 frames before the checkpoint and 100 after it, the last ones
  // read from whatever closing left behind.
  EXPECT_EQ(openQuiet(path)->getInt("counter", 0), frame);

  // A store without a file has nothing to fold.
  auto memory = PreferenceStore::inMemory();
  EXPECT_FALSE(memory->checkpointDue());
  memory->checkpoint();
}

}  // namespace
}  // namespace tobira
