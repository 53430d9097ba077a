// The snapshot backend (the browser's store): one whole snapshot per changed frame, damaged saves
// set aside, failing storage kept in memory.
#include "web/snapshot_store.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tobira::web {
namespace {

// localStorage as the page sees it: names to texts, with a quota that can run out.
struct Storage {
  std::map<std::string, std::string> items;
  int writes = 0;
  bool full = false;                    // every write refused
  std::size_t quota = std::size_t(-1);  // characters of names and texts, all items together
  std::size_t used(const std::string& except) const {
    std::size_t n = 0;
    for (const auto& [k, v] : items)
      if (k != except) n += k.size() + v.size();
    return n;
  }
};

class StorageMedium : public SnapshotMedium {
 public:
  explicit StorageMedium(Storage& s) : s_(s) {}
  Read read(const std::string& name) override {
    auto it = s_.items.find(name);
    if (it == s_.items.end()) return {};
    return Read{true, it->second};
  }
  bool write(const std::string& name, const std::string& text, std::string* why) override {
    if (s_.full || s_.used(name) + name.size() + text.size() > s_.quota) {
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
  std::unique_ptr<PreferenceStore> open() {
    return PreferenceStore::open(
        std::make_unique<SnapshotBackend>(std::make_unique<StorageMedium>(storage), "save"), "save",
        warnings);
  }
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

// setItem throws for a while (a full quota), then stops: the last whole frame stays meanwhile,
// and the first write that lands holds the last state.
TEST_F(SnapshotStoreTest, FullStorageIsWrittenAgainOnceItTakesWrites) {
  auto store = open();
  store->setInt("a", 1);
  store->commit();
  storage.full = true;
  store->setInt("a", 2);
  store->commit();
  store->setInt("b", 1);
  store->commit();
  EXPECT_EQ(storage.items["save"], R"({"a":1})") << "the last whole frame stays";
  EXPECT_TRUE(store->failing());
  EXPECT_EQ(warningLines(), 1) << warnings.str();
  EXPECT_NE(warnings.str().find("QuotaExceededError"), std::string::npos);
  storage.full = false;
  store->setInt("a", 3);
  store->commit();
  EXPECT_EQ(storage.items["save"], R"({"a":3,"b":1})");
  EXPECT_FALSE(store->failing());
  EXPECT_EQ(warningLines(), 2) << warnings.str();
}

// A damaged save too large for a copy beside it (4 M characters in a 5 M quota) is moved aside,
// and this game and the next are saved.
TEST_F(SnapshotStoreTest, ADamagedSaveTooLargeToCopyIsMovedAsideAndTheGameSaved) {
  const std::string damaged = "{" + std::string(4'000'000, 'x');
  storage.quota = 5'000'000;
  storage.items["save"] = damaged;
  {
    auto store = open();
    store->setInt("a", 1);
    store->commit();
    EXPECT_FALSE(store->failing());
  }
  EXPECT_EQ(storage.items["save.damaged"], damaged);
  EXPECT_EQ(storage.items["save"], R"({"a":1})");
  EXPECT_EQ(warningLines(), 1) << warnings.str();
  auto next = open();
  EXPECT_EQ(next->getInt("a", 0), 1);
  EXPECT_EQ(warningLines(), 1) << "the next game starts clean: " << warnings.str();
}

// The settings are not the game: their warning says what happens to them, and no new game starts.
TEST_F(SnapshotStoreTest, DamagedSettingsSayTheSettingsAreReset) {
  storage.items["save.settings"] = "{broken";
  auto settings = PreferenceStore::open(
      std::make_unique<SnapshotBackend>(std::make_unique<StorageMedium>(storage), "save.settings"),
      "save.settings", warnings);
  EXPECT_EQ(warnings.str().find("new game"), std::string::npos) << warnings.str();
  EXPECT_NE(warnings.str().find("settings are back to their defaults"), std::string::npos) << warnings.str();
}

// The snapshot is kept by key: a commit with 10,000 other keys stored costs its own keys and a
// join (quadratic, the short session below took seconds natively and minutes in wasm).
TEST_F(SnapshotStoreTest, ManyStoredKeysKeepCommitsCheap) {
  std::string big = "{";
  for (int i = 0; i < 10'000; ++i)
    big += (i ? ",\"extra" : "\"extra") + std::to_string(i) + "\":" + std::to_string(i);
  storage.items["save"] = big + "}";
  auto store = open();
  ASSERT_EQ(store->getInt("extra9999", 0), 9999);
  for (int frame = 0; frame < 300; ++frame) {
    store->setInt("counter", frame);
    store->commit();
  }
  StoreRows rows;
  std::string why;
  ASSERT_TRUE(SnapshotBackend::parse(storage.items["save"], &rows, &why)) << why;
  EXPECT_EQ(rows.size(), 10'001u);
  EXPECT_EQ(storage.items["save"].substr(0, 22), R"({"counter":299,"extra0)");
}

}  // namespace
}  // namespace tobira::web
