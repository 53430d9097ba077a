// The preference store: integers under string keys, in memory while the game runs, committed to
// SQLite at most once per frame.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tobira {

class PreferenceStore {
 public:
  // A key resolved once; setInt through it is an index, a compare and nothing else.
  struct Key {
    int slot = -1;
  };

  // Opens (or creates, with its directory) the store file. A corrupt or unreadable file is moved aside (never
  // deleted) with a warning, and the store starts empty. An empty path keeps the store in memory only. A
  // store that cannot write (unwritable directory, read-only file, disk full) keeps working in memory and
  // warns once.
  static std::unique_ptr<PreferenceStore> open(const std::string& path, std::ostream& warnings);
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

  // Writes the frame's changes in one transaction; does nothing when nothing changed.
  void commit();
  bool dirty() const { return !dirtySlots_.empty() || cleared_; }
  // How many transactions reached the file; for tests and benchmarks.
  std::uint64_t commitsWritten() const { return commitsWritten_; }
  const std::string& path() const { return path_; }
  bool persistent() const { return db_ != nullptr; }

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
  void warn(const std::string& line);
  void load(const std::vector<std::pair<std::string, int>>& rows);
  // Makes `db` the store's file: journal settings, table and kept statements. False with a reason
  // when the file cannot take writes.
  bool attach(sqlite3* db, std::string* why);
  bool writeChanges(std::string* why);
  void closeDb();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* end_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  std::ostream* warnings_ = nullptr;
  bool warnedWriteFailure_ = false;
  std::vector<Slot> slots_;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> index_;
  std::vector<int> dirtySlots_;
  bool cleared_ = false;
  std::uint64_t commitsWritten_ = 0;
};

}  // namespace tobira
