// The preference store: integers under string keys. An in-memory table is the truth while the game
// runs; behind it a backend takes each changed frame in one atomic write. The table lives here and
// in store.cpp, which know no storage: each platform brings its backend (SQLite files natively,
// localStorage in the browser) through its Platform value (host/platform.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/time.h"

namespace tobira {

class PreferenceStore;

using StoreRows = std::vector<std::pair<std::string, int>>;

// One key set since the last commit, with its value now.
struct StoreChange {
  std::string_view key;
  int value = 0;
};

// One changed frame, as a backend sees it.
struct StoreFrame {
  bool cleared = false;                    // every key was deleted first (deleteAll), then `changed` set
  std::span<const StoreChange> changed;    // each key once; the views live until commit returns
  const PreferenceStore* table = nullptr;  // the whole table after the frame, for snapshot backends
};

// What a backend found when it opened.
struct StoreContents {
  StoreRows rows;  // every stored key: the game starts from these
  // Set when the backend will take no commit: the reason, warned once by the store; empty when the
  // backend's own warning already said so. The game then plays in memory.
  std::optional<std::string> cannotWrite;
};

// The storage behind the table. The store calls load() once, first; then commit() once per changed
// frame (never for a frame in which nothing changed); checkpoint() only between frames.
class StoreBackend {
 public:
  using Warn = std::function<void(const std::string& line)>;
  virtual ~StoreBackend() = default;
  // Reads everything. Damage found and dealt with (a file moved aside) is one line through `warn`.
  virtual StoreContents load(const Warn& warn) = 0;
  // Writes one frame atomically: a process killed at any moment leaves this frame whole or the
  // previous one whole, and once this returns true a kill keeps it. False, with a reason, when the
  // write failed and nothing of the frame stays: the store keeps the frame's changes, warns once and
  // tries again later with every change made since (the backend must take that frame as any other).
  virtual bool commit(const StoreFrame& frame, std::string* why) = 0;
  // Housekeeping too slow for a frame (folding a log into the file); never waits for a lock.
  virtual void checkpoint() {}
  // Cheap: whether the housekeeping has grown worth doing at the next idle moment.
  virtual bool checkpointDue() const { return false; }
  // How warnings name the storage (`localStorage["tobira.save"]`); empty: by the place it was made for.
  virtual std::string describe() const { return {}; }
};

class PreferenceStore {
 public:
  // A key resolved once; setInt through it is an index, a compare and nothing else.
  struct Key {
    int slot = -1;
  };

  // A store over a backend (none: memory only), loaded from it at once; `name` names it in warnings
  // (the file's path, say). Damage the backend finds is set aside by it with a warning, and the store
  // starts from what could be read. A backend that cannot write (unwritable folder, read-only file,
  // disk full) leaves the store working in memory with one warning. A platform's stores are opened
  // by place through Platform::openStore.
  static std::unique_ptr<PreferenceStore> open(std::unique_ptr<StoreBackend> backend, std::string name,
                                               std::ostream& warnings);
  static std::unique_ptr<PreferenceStore> inMemory();
  // Does not commit: a store torn down mid-frame (an exception unwinding) must not write half a
  // frame. A clean quit commits first.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The same name always gives the same key; keys stay valid across deleteAll. A key beyond the
  // ones this store made (a default Key, say) is a FatalError.
  Key key(std::string_view name);

  // The stored value or the default; no interpretation of the value.
  int getInt(std::string_view key, int defaultValue) const;
  int getInt(Key key, int defaultValue) const;
  void setInt(std::string_view key, int value);
  // Inline: the game sets every saved key every frame, almost always to what it already holds.
  void setInt(Key key, int value) {
    if (static_cast<std::size_t>(key.slot) < slots_.size()) {
      const Slot& s = slots_[static_cast<std::size_t>(key.slot)];
      if (s.present && s.value == value) return;
    }
    setChanged(key, value);
  }
  bool has(std::string_view key) const;
  std::optional<int> peek(std::string_view key) const;
  void deleteAll();
  // Every present key with its value, in no particular order.
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (const Slot& s : slots_)
      if (s.present) fn(std::string_view(s.name), s.value);
  }

  // Writes the frame's changes in one transaction; does nothing when nothing changed. After a failed
  // write the changes stay pending and are tried again with the next frame that changes something,
  // or once the retry delay has passed (it doubles from kFirstRetry up to kLongestRetry).
  void commit();
  // A commit that does not wait for the retry delay, as at a clean quit.
  void flush();
  bool dirty() const { return !dirtySlots_.empty() || cleared_; }
  // True from a failed write until one succeeds again: the game's changes are in memory only.
  bool failing() const { return failing_; }
  // The reason of the last failed write, while failing.
  const std::string& failure() const { return failure_; }
  // How many times writing came back after failing; how many writes failed.
  std::uint64_t recoveries() const { return recoveries_; }
  std::uint64_t failedCommits() const { return failedCommits_; }
  static constexpr Micros kFirstRetry = 250'000;
  static constexpr Micros kLongestRetry = 2'000'000;
  // The real-time clock the retry delay is measured on; tests may give their own.
  using Clock = Micros (*)();
  void setClock(Clock clock) { clock_ = clock; }
  // Between frames only (paused, quitting, idle): the backend's housekeeping, e.g. folding SQLite's
  // write-ahead log into the file. Commits never do it themselves.
  void checkpoint();
  // Cheap enough for every idle moment: whether checkpoint() has work worth doing.
  bool checkpointDue() const { return backend_ && backend_->checkpointDue(); }
  // How many transactions reached the file; for tests and benchmarks.
  std::uint64_t commitsWritten() const { return commitsWritten_; }
  const std::string& path() const { return path_; }
  bool persistent() const { return backend_ != nullptr; }

 private:
  PreferenceStore() = default;
  struct Slot {
    std::string name;
    int value = 0;
    bool present = false;
    bool dirty = false;
  };
  int slotFor(std::string_view name);
  int findSlot(std::string_view name) const;
  Slot& slotAt(Key key);
  const Slot& slotAt(Key key) const;
  void assign(int slot, int value);
  void setChanged(Key key, int value);
  void markDirty(int slot);
  void clearDirty();
  void failWrites(const std::string& why);
  void attempt();
  void warn(const std::string& line);
  void load(const StoreRows& rows);
  void reportCommit(const char* stage);

  std::string path_;
  std::unique_ptr<StoreBackend> backend_;
  std::ostream* warnings_ = nullptr;
  bool warnedWriteFailure_ = false;
  bool failing_ = false;
  bool changedSinceAttempt_ = false;  // a frame changed something since the last failed write
  std::string failure_;
  Micros retryAt_ = 0;
  Micros retryDelay_ = 0;
  std::uint64_t recoveries_ = 0;
  std::uint64_t failedCommits_ = 0;
  Clock clock_;
  std::vector<Slot> slots_;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> index_;
  std::vector<int> dirtySlots_;
  std::vector<StoreChange> changes_;
  bool cleared_ = false;
  std::uint64_t commitsWritten_ = 0;
};

// An order-free fingerprint of a whole table (the sum of its entries' hashes): equal tables, equal
// fingerprints. Tests that read a file after a kill compare states by it.
std::uint64_t storeFingerprint(const StoreRows& rows);
std::uint64_t storeFingerprint(const PreferenceStore& store);

// Test-only: when TOBIRA_COMMIT_LOG names a file, every store of the process appends a line
// "pending FINGERPRINT NAME" before each commit and "returned FINGERPRINT NAME" once it has
// returned (NAME: the store's file), so a test that kills the process knows which states each
// file may hold. Read once, at the first open.

}  // namespace tobira
