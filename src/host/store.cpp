// The preference store: the in-memory table, its SQLite file, and what happens when the file is
// corrupt or cannot be written.
#include "host/store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "host/error.h"

namespace tobira {

namespace {

namespace fs = std::filesystem;

// What reading a store file found.
enum class ReadOutcome {
  Ok,
  Corrupt,     // not a database, wrong schema, failed integrity check, a row that is not ours
  Unreadable,  // the file exists but cannot be read (permissions, I/O error)
  ReadOnly,    // readable only without touching the directory (a WAL file in a locked directory)
  Busy,        // another process holds the file
};

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Ok;
  std::string reason;
  std::vector<std::pair<std::string, int>> rows;
};

ReadOutcome outcomeOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return ReadOutcome::Corrupt;
    case SQLITE_READONLY:
      return ReadOutcome::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ReadOutcome::Busy;
    default:
      return ReadOutcome::Unreadable;
  }
}

// Runs `sql`, handing each row to `row`; a failure fills `out` from the SQLite error.
template <class RowFn>
bool query(sqlite3* db, const char* sql, ReadResult& out, RowFn row) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    if (!row(st)) {
      sqlite3_finalize(st);
      return false;
    }
  }
  if (rc != SQLITE_DONE) {
    out.outcome = outcomeOf(rc);
    out.reason = sqlite3_errmsg(db);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

std::string columnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(st, column)) : "";
}

ReadResult corrupt(std::string reason) {
  return {ReadOutcome::Corrupt, std::move(reason), {}};
}

// Checks the file is sound and ours, and reads every row. An empty database is a fresh store.
ReadResult readStore(sqlite3* db) {
  ReadResult r;
  std::string integrity;
  if (!query(db, "PRAGMA integrity_check", r, [&](sqlite3_stmt* st) {
        if (integrity.empty()) integrity = columnText(st, 0);
        return true;
      })) {
    return r;
  }
  if (integrity != "ok") {
    if (integrity.size() > 200) integrity = integrity.substr(0, 200) + "...";
    return corrupt("integrity check failed: " + integrity);
  }

  bool hasPrefs = false;
  int otherTables = 0;
  if (!query(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", r, [&](sqlite3_stmt* st) {
        if (columnText(st, 0) == "prefs") {
          hasPrefs = true;
        } else {
          ++otherTables;
        }
        return true;
      })) {
    return r;
  }
  if (!hasPrefs) {
    if (otherTables > 0) return corrupt("no prefs table");
    return r;  // a new, empty database
  }

  // Columns: cid, name, type, notnull, default, pk.
  std::vector<std::string> columns;
  if (!query(db, "PRAGMA table_info(prefs)", r, [&](sqlite3_stmt* st) {
        columns.push_back(columnText(st, 1) + " " + columnText(st, 2) + " " +
                          std::to_string(sqlite3_column_int(st, 3)) + " " +
                          std::to_string(sqlite3_column_int(st, 5)));
        return true;
      })) {
    return r;
  }
  const std::vector<std::string> expected = {"key TEXT 0 1", "value INTEGER 1 0"};
  if (columns != expected) return corrupt("the prefs table has the wrong columns");

  std::string bad;
  if (!query(db, "SELECT key, value FROM prefs", r, [&](sqlite3_stmt* st) {
        std::string key = columnText(st, 0);
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
          bad = "a key that is not text";
          return false;
        }
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
          bad = "key \"" + key + "\" holds a value that is not a 32-bit integer";
          return false;
        }
        r.rows.emplace_back(std::move(key), static_cast<int>(v));
        return true;
      })) {
    if (!bad.empty()) return corrupt(bad);
    return r;
  }
  return r;
}

// A name next to `path` that nothing holds yet: PATH.corrupt-<UTC time>[-n].
std::string asideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::string base = path + ".corrupt-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 1;
       fs::exists(fs::symlink_status(name, ec)) || fs::exists(fs::symlink_status(name + "-wal", ec)); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

// Moves the file and its journal companions aside together: a stale write-ahead log left at
// PATH would be replayed into the fresh store.
bool moveAside(const std::string& path, const std::string& aside, std::string* why) {
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    *why = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::string companion = path + suffix;
    if (!fs::exists(fs::symlink_status(companion, ec))) continue;
    fs::rename(companion, aside + suffix, ec);
    if (ec) {
      *why = "moved " + path + " but not " + companion + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// An SQLite URI naming `path` exactly, whatever characters it holds.
std::string fileUri(const std::string& path, const char* query) {
  std::error_code ec;
  std::string absolute = fs::absolute(path, ec).string();
  if (ec) absolute = path;
  std::string uri = "file:";
  static const char hex[] = "0123456789ABCDEF";
  for (unsigned char c : absolute) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?" + query;
}

sqlite3* openDb(const std::string& name, int flags, int* rc) {
  sqlite3* db = nullptr;
  *rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (*rc != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  // Another process holding the file briefly should not cost a frame more than this.
  sqlite3_busy_timeout(db, 100);
  return db;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& path, std::ostream& warnings) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->path_ = path;
  store->warnings_ = &warnings;
  if (path.empty()) return store;

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::exists(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      store->failWrites("cannot create the directory " + parent.string() + ": " + ec.message());
      return store;
    }
  }
  fs::file_status status = fs::status(path, ec);
  bool existed = fs::exists(status);
  if (existed && !fs::is_regular_file(status)) {
    store->failWrites("it is not a regular file");
    return store;
  }

  int rc = SQLITE_OK;
  sqlite3* db = openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
  ReadResult read;
  if (!db) {
    if (!existed) {
      store->failWrites(std::string("cannot create it: ") + sqlite3_errstr(rc));
      return store;
    }
    read = {ReadOutcome::Unreadable, sqlite3_errstr(rc), {}};
  } else {
    read = readStore(db);
  }

  if (read.outcome == ReadOutcome::ReadOnly) {
    // A write-ahead-logged file in a directory we cannot write: read it as it stands, keep
    // the game's changes in memory.
    sqlite3_close(db);
    db = nullptr;
    int rorc = SQLITE_OK;
    sqlite3* ro = openDb(fileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &rorc);
    std::string why = "cannot open its write-ahead log: " + read.reason;
    read = ro ? readStore(ro) : ReadResult{ReadOutcome::Unreadable, sqlite3_errstr(rorc), {}};
    sqlite3_close(ro);
    if (read.outcome == ReadOutcome::Ok) {
      store->load(read.rows);
      store->failWrites(why);
      return store;
    }
    if (read.outcome == ReadOutcome::ReadOnly) read.outcome = ReadOutcome::Unreadable;
  }

  switch (read.outcome) {
    case ReadOutcome::Ok: {
      store->load(read.rows);
      std::string why;
      if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        store->failWrites("the file is read-only");
      } else if (!store->attach(db, &why)) {
        store->failWrites(why);
      }
      return store;
    }
    case ReadOutcome::Busy:
      sqlite3_close(db);
      store->failWrites("it is in use by another process (" + read.reason + ")");
      return store;
    case ReadOutcome::Corrupt:
    case ReadOutcome::Unreadable:
    case ReadOutcome::ReadOnly:
      break;
  }

  sqlite3_close(db);
  std::string aside = asideName(path);
  std::string why;
  const char* what = read.outcome == ReadOutcome::Corrupt ? "is corrupt" : "cannot be read";
  if (!moveAside(path, aside, &why)) {
    // Nothing is lost: the file stays where it was, and the game plays from an empty store.
    store->warnedWriteFailure_ = true;
    store->warn("preference store " + path + " " + what + " (" + read.reason +
                ") and could not be moved to " + aside + " (" + why + "); playing without saving");
    return store;
  }
  store->warn("preference store " + path + " " + what + " (" + read.reason + "); moved it to " + aside +
              " and started an empty store");
  db = openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
  if (!db) {
    store->failWrites(sqlite3_errstr(rc));
  } else if (!store->attach(db, &why)) {
    store->failWrites(why);
  }
  return store;
}

bool PreferenceStore::attach(sqlite3* db, std::string* why) {
  // WAL with synchronous=NORMAL: a commit is an append to the log, with no fsync in the frame; a
  // killed process keeps every commit that returned, and a power cut loses at most the last few
  // whole commits, never one half-written.
  const char* setup =
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
  db_ = db;
  bool ok = sqlite3_exec(db, setup, nullptr, nullptr, nullptr) == SQLITE_OK;
  auto prepare = [&](const char* sql, sqlite3_stmt** st) {
    ok = ok && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK;
  };
  prepare("BEGIN IMMEDIATE", &begin_);
  prepare("COMMIT", &end_);
  prepare("ROLLBACK", &rollback_);
  prepare(
      "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      &upsert_);
  prepare("DELETE FROM prefs", &clear_);
  if (!ok) {
    *why = sqlite3_errmsg(db);
    closeDb();
  }
  return ok;
}

PreferenceStore::~PreferenceStore() {
  closeDb();
}

void PreferenceStore::closeDb() {
  for (sqlite3_stmt** st : {&begin_, &end_, &rollback_, &upsert_, &clear_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

// One line per warning, whatever SQLite's messages hold.
void PreferenceStore::warn(const std::string& line) {
  if (!warnings_) return;
  std::string flat = line;
  for (char& c : flat)
    if (c == '\n' || c == '\r') c = ' ';
  *warnings_ << "warning: " << flat << "\n" << std::flush;
}

void PreferenceStore::failWrites(const std::string& why) {
  closeDb();
  if (warnedWriteFailure_) return;
  warnedWriteFailure_ = true;
  warn("cannot write preference store " + path_ + " (" + why + "); progress is kept in memory only");
}

void PreferenceStore::load(const std::vector<std::pair<std::string, int>>& rows) {
  for (const auto& [name, value] : rows) {
    Slot& s = slots_[slotFor(name)];
    s.value = value;
    s.present = true;
  }
}

int PreferenceStore::findSlot(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

int PreferenceStore::slotFor(std::string_view name) {
  int slot = findSlot(name);
  if (slot >= 0) return slot;
  slot = static_cast<int>(slots_.size());
  slots_.push_back(Slot{std::string(name)});
  index_.emplace(std::string(name), slot);
  // Marking a slot dirty must never allocate in a frame.
  dirtySlots_.reserve(slots_.size());
  return slot;
}

PreferenceStore::Slot& PreferenceStore::slotAt(Key key) {
  return const_cast<Slot&>(static_cast<const PreferenceStore*>(this)->slotAt(key));
}

const PreferenceStore::Slot& PreferenceStore::slotAt(Key key) const {
  if (key.slot < 0 || static_cast<std::size_t>(key.slot) >= slots_.size())
    throw FatalError("preference store: key slot " + std::to_string(key.slot) +
                     " was not made by this store (" + std::to_string(slots_.size()) + " keys)");
  return slots_[static_cast<std::size_t>(key.slot)];
}

PreferenceStore::Key PreferenceStore::key(std::string_view name) {
  return Key{slotFor(name)};
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
  int slot = findSlot(key);
  if (slot < 0) return defaultValue;
  return getInt(Key{slot}, defaultValue);
}

int PreferenceStore::getInt(Key key, int defaultValue) const {
  const Slot& s = slotAt(key);
  return s.present ? s.value : defaultValue;
}

void PreferenceStore::setInt(std::string_view key, int value) {
  int slot = findSlot(key);
  assign(slot >= 0 ? slot : slotFor(key), value);
}

void PreferenceStore::setChanged(Key key, int value) {
  slotAt(key);
  assign(key.slot, value);
}

void PreferenceStore::assign(int slot, int value) {
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (s.present && s.value == value) return;
  s.value = value;
  s.present = true;
  markDirty(slot);
}

bool PreferenceStore::has(std::string_view key) const {
  int slot = findSlot(key);
  return slot >= 0 && slots_[static_cast<std::size_t>(slot)].present;
}

std::optional<int> PreferenceStore::peek(std::string_view key) const {
  int slot = findSlot(key);
  if (slot < 0 || !slots_[static_cast<std::size_t>(slot)].present) return std::nullopt;
  return slots_[static_cast<std::size_t>(slot)].value;
}

void PreferenceStore::deleteAll() {
  for (Slot& s : slots_) {
    s.present = false;
    s.value = 0;
    s.dirty = false;
  }
  dirtySlots_.clear();
  cleared_ = true;
}

void PreferenceStore::markDirty(int slot) {
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (s.dirty) return;
  s.dirty = true;
  dirtySlots_.push_back(slot);
}

void PreferenceStore::clearDirty() {
  for (int slot : dirtySlots_) slots_[static_cast<std::size_t>(slot)].dirty = false;
  dirtySlots_.clear();
  cleared_ = false;
}

void PreferenceStore::commit() {
  if (!dirty()) return;
  if (db_) {
    std::string why;
    if (writeChanges(&why)) {
      ++commitsWritten_;
    } else {
      failWrites(why);
    }
  }
  clearDirty();
}

bool PreferenceStore::writeChanges(std::string* why) {
  auto run = [&](sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && why->empty()) *why = sqlite3_errmsg(db_);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  };
  if (!run(begin_)) return false;
  bool ok = true;
  if (cleared_) ok = run(clear_);
  for (std::size_t i = 0; ok && i < dirtySlots_.size(); ++i) {
    const Slot& s = slots_[static_cast<std::size_t>(dirtySlots_[i])];
    // The slot's name outlives the statement's use of it: no copy.
    sqlite3_bind_text(upsert_, 1, s.name.data(), static_cast<int>(s.name.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, s.value);
    ok = run(upsert_);
  }
  sqlite3_clear_bindings(upsert_);
  if (ok) ok = run(end_);
  // A failed COMMIT may leave the transaction open; roll it back so nothing half-done stays.
  if (!ok && !sqlite3_get_autocommit(db_)) run(rollback_);
  return ok;
}

}  // namespace tobira
