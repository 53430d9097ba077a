// The snapshot backend (the browser's store): one whole snapshot per changed frame, damaged saves
// set aside, failing storage kept in memory.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "web/snapshot_store.h"

namespace tobira::web {
namespace {

// localStorage as the page sees it: names to texts, with a quota that can run out.
struct Storage {
  std::map<std::string, std::string> items;
  // Counts only writes that went through: a refused write returns before the increment.
  int writes = 0;
  // While set, writes are refused but reads and removals still work, so a test can fill the
  // storage and empty it again mid-game.
  bool full = false;
};

// Holds a reference to the test's Storage, not a copy. What one store wrote is therefore still
// there for the next store to open, and the Storage must outlive every medium made over it.
class StorageMedium : public SnapshotMedium {
 public:
  explicit StorageMedium(Storage& s) : s_(s) {}
  Read read(const std::string& name) override {
    auto it = s_.items.find(name);
    if (it == s_.items.end()) return {};
    return Read{true, it->second};
  }
  bool write(const std::string& name, const std::string& text, std::string* why) override {
    // Refusing before anything is touched leaves the old text under this name whole. The reason is
    // filled in only on this path.
    if (s_.full) {
      *why = "QuotaExceededError";
      return false;
    }
    ++s_.writes;
    s_.items[name] = text;
    return true;
  }
  void remove(const std::string& name) override { s_.items.erase(name); }
  std::string describe(const std::string& name) const override { return "storage[" + name + "]"; }

 private:
  Storage& s_;
};

class SnapshotStoreTest : public ::testing::Test {
 protected:
  // Each call builds a fresh backend over the same storage, so a second call acts like a page
  // reload. Warnings from all the opens gather in one stream.
  std::unique_ptr<PreferenceStore> open() {
    return PreferenceStore::open(std::make_unique<SnapshotBackend>(std::make_unique<StorageMedium>(storage), "save"),
                                 "save", warnings);
  }
  // Counts newlines, so a warning counts as one only if it is printed as a single ended line.
  int warningLines() const {
    std::string w = warnings.str();
    return static_cast<int>(std::count(w.begin(), w.end(), '\n'));
  }
  Storage storage;
  std::ostringstream warnings;
};

TEST_F(SnapshotStoreTest, OneWholeSnapshotPerChangedFrameAndNoneWhenIdle) {
  {
    auto store = open();
    store->setInt("b", 2);
    store->setInt("a", 1);
    store->commit();
    EXPECT_EQ(storage.writes, 1);
    // The whole text is compared, so key order matters: "b" was set first, yet "a" comes first in
    // the snapshot.
    EXPECT_EQ(storage.items["save"], R"({"a":1,"b":2})");
    store->setInt("a", 1);  // unchanged
    store->commit();
    store->commit();
    EXPECT_EQ(storage.writes, 1) << "an idle frame writes nothing";
    // The wipe and the set after it fall in one frame, so the snapshot holds "c" alone.
    store->deleteAll();
    store->setInt("c", 3);
    store->commit();
    EXPECT_EQ(storage.items["save"], R"({"c":3})");
  }
  auto again = open();
  EXPECT_EQ(again->getInt("c", 0), 3);
  EXPECT_FALSE(again->has("a"));
  EXPECT_EQ(warnings.str(), "");
}

TEST_F(SnapshotStoreTest, DamagedSnapshotIsSetAsideAndTheGameStartsFresh) {
  // In turn: not JSON, an array instead of an object, a text value, a fraction, and a whole number
  // too large for a 32-bit int (99999999999 against 2147483647).
  for (std::string damaged : {"{not json", "[1,2]", R"({"a":"x"})", R"({"a":1.5})", R"({"a":99999999999})"}) {
    SCOPED_TRACE(damaged);
    // Starting from empty storage in each case keeps "save.damaged-2" from being already taken by
    // the case before.
    storage = Storage{};
    storage.items["save.damaged"] = "an older one";
    storage.items["save"] = damaged;
    warnings.str("");
    auto store = open();
    EXPECT_FALSE(store->has("a"));
    EXPECT_EQ(storage.items["save.damaged"], "an older one") << "an earlier damaged save is kept";
    EXPECT_EQ(storage.items["save.damaged-2"], damaged);
    EXPECT_EQ(storage.items.count("save"), 0u);
    EXPECT_EQ(warningLines(), 1) << warnings.str();
    store->setInt("a", 1);
    store->commit();
    EXPECT_EQ(storage.items["save"], R"({"a":1})") << "the new game is saved";
  }
}

TEST_F(SnapshotStoreTest, DamagedSnapshotThatCannotBeSetAsideIsLeftAndNotOverwritten) {
  storage.items["save"] = "{broken";
  storage.full = true;
  auto store = open();
  store->setInt("a", 1);
  store->commit();
  // Room comes back, but the store must still not write: setting the save aside failed at open, so
  // "save" holds the only copy of the damaged text.
  storage.full = false;
  store->setInt("a", 2);
  store->commit();
  EXPECT_EQ(storage.items["save"], "{broken");
  EXPECT_EQ(store->getInt("a", 0), 2) << "the game plays on in memory";
  EXPECT_EQ(warningLines(), 1) << warnings.str();
}

TEST_F(SnapshotStoreTest, FullStorageWarnsOnceAndPlaysOnInMemory) {
  auto store = open();
  store->setInt("a", 1);
  store->commit();
  storage.full = true;
  store->setInt("a", 2);
  store->commit();
  // One failed write ends saving for this store. Space returns before the third frame, yet 3 stays
  // in memory and the storage keeps the 1 from the first frame.
  storage.full = false;
  store->setInt("a", 3);
  store->commit();
  EXPECT_EQ(storage.items["save"], R"({"a":1})") << "the last whole frame stays";
  EXPECT_EQ(store->getInt("a", 0), 3);
  EXPECT_EQ(warningLines(), 1) << warnings.str();
  EXPECT_NE(warnings.str().find("QuotaExceededError"), std::string::npos);
}

}  // namespace
}  // namespace tobira::web
