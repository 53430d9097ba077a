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
#include <vector>

struct sqlite3;

namespace tobira {

class PreferenceStore {
 public:
  // A key resolved once; setInt through it is an index, a compare and nothing else.
  struct Key {
    int slot = -1;
  };

  // Opens (or creates) the store file. A corrupt or unreadable file is moved aside (never deleted)
  // with a warning, and the store starts empty. An empty path keeps the store in memory only.
  static std::unique_ptr<PreferenceStore> open(const std::string& path, std::ostream& warnings);
  static std::unique_ptr<PreferenceStore> inMemory();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  Key key(std::string_view name);

  // The stored value or the default; no interpretation of the value.
  int getInt(std::string_view key, int defaultValue) const;
  int getInt(Key key, int defaultValue) const;
  void setInt(std::string_view key, int value);
  void setInt(Key key, int value);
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
  void markDirty(int slot);
  void failWrites(const std::string& why);

  std::string path_;
  sqlite3* db_ = nullptr;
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
