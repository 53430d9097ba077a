// The SQLite store backend: reading and checking the file, moving a damaged one aside, one
// transaction per frame, and the log's checkpoint between frames.
#include "native/store_sqlite.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace tobira::native {

namespace {

namespace fs = std::filesystem;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStmt {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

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
  StoreRows rows;
};

ReadOutcome outcomeOf(int rc) {
  // No room for the shared-memory index (a full disk): the file itself may be sound.
  if (rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_SHMMAP)
    return ReadOutcome::ReadOnly;
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return ReadOutcome::ReadOnly;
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
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Stmt st(raw);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) break;
    if (!row(st.get())) return false;
  }
  if (rc != SQLITE_DONE) {
    out.outcome = outcomeOf(rc);
    out.reason = sqlite3_errmsg(db);
  }
  return rc == SQLITE_DONE;
}

std::string columnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(st, column)) : "";
}

ReadResult corrupt(std::string reason) {
  return {ReadOutcome::Corrupt, std::move(reason), {}};
}

// One row of the prefs table; false with `bad` set when it is not ours. Types are checked before
// any value is read: reading converts, and a converted column's type is no longer known.
bool readRow(sqlite3_stmt* st, StoreRows& rows, std::string& bad) {
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
    bad = "a key that is not text";
    return false;
  }
  std::string key = columnText(st, 0);
  bool integer = sqlite3_column_type(st, 1) == SQLITE_INTEGER;
  sqlite3_int64 v = integer ? sqlite3_column_int64(st, 1) : 0;
  if (!integer || v < INT_MIN || v > INT_MAX) {
    bad = "key \"" + key + "\" holds a value that is not a 32-bit integer";
    return false;
  }
  rows.emplace_back(std::move(key), static_cast<int>(v));
  return true;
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
  if (!query(db, "SELECT key, value FROM prefs", r,
             [&](sqlite3_stmt* st) { return readRow(st, r.rows, bad); })) {
    if (!bad.empty()) return corrupt(bad);
  }
  return r;
}

bool present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// A name next to `path` that nothing holds yet, companions included: PATH.corrupt-<UTC time>[-n].
std::string asideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::string base = path + ".corrupt-" + stamp;
  auto taken = [](const std::string& name) {
    if (present(name)) return true;
    for (const char* suffix : kCompanions)
      if (present(name + suffix)) return true;
    return false;
  };
  std::string name = base;
  for (int n = 1; taken(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Moves the file (when there is one) and its journal companions aside together: a stale
// write-ahead log left at PATH would be replayed into the fresh store, or deleted by SQLite.
bool moveAside(const std::string& path, const std::string& aside, std::string* why) {
  std::error_code ec;
  if (present(path)) {
    fs::rename(path, aside, ec);
    if (ec) {
      *why = ec.message();
      return false;
    }
  }
  for (const char* suffix : kCompanions) {
    std::string companion = path + suffix;
    if (!present(companion)) continue;
    fs::rename(companion, aside + suffix, ec);
    if (ec) {
      *why = "could not move " + companion + ": " + ec.message();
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

// Another process holding the file briefly should not cost a frame more than this.
constexpr int kBusyWaitMs = 100;

Db openDb(const std::string& name, int flags, int* rc) {
  sqlite3* raw = nullptr;
  *rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  if (*rc != SQLITE_OK) return nullptr;
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyWaitMs);
  return db;
}

StoreContents cannotWrite(std::string why, StoreRows rows = {}) {
  return {std::move(rows), std::move(why)};
}

// WAL with synchronous=NORMAL: a commit is an append to the log, with no fsync in the frame; a
// killed process keeps every commit that returned, and a power cut loses at most the last few whole
// commits, never one half-written. The log is folded in by checkpoint(), between frames.
const char* const kSetup =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// SQLite runs its own checkpoint inside a commit once the log passes this many pages; we run it
// between frames when the log has passed the same size.
constexpr int kCheckpointPages = 1000;

class SqliteBackend final : public StoreBackend {
 public:
  explicit SqliteBackend(std::string path) : path_(std::move(path)) {}
  StoreContents load(const Warn& warn) override;
  bool commit(const StoreFrame& frame, std::string* why) override;
  void checkpoint() override;
  bool checkpointDue() const override { return logPages_ >= kCheckpointPages; }

 private:
  std::optional<StoreContents> checkPlace();
  std::optional<StoreContents> keepOrphanLog(const Warn& warn);
  std::optional<StoreContents> readOnly(const std::string& reason, ReadResult& read);
  StoreContents recover(const ReadResult& read, const Warn& warn);
  // Makes `db` the store's file: journal settings, table and kept statements. Empty when it can
  // take writes, else the reason.
  std::optional<std::string> attach(Db db);
  std::optional<std::string> create();
  bool run(sqlite3_stmt* st, std::string* why);

  std::string path_;
  Db db_;  // declared before the statements, so they are finalized before it closes
  Stmt begin_, end_, rollback_, upsert_, clear_;
  int logPages_ = 0;
  bool failing_ = false;  // the last commit failed: the next ones do not wait for a lock
};

// The directory made, and nothing but a regular file (or a link to one) where the file goes.
std::optional<StoreContents> SqliteBackend::checkPlace() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty() && !fs::exists(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) return cannotWrite("cannot create the directory " + parent.string() + ": " + ec.message());
  } else if (!parent.empty() && !fs::is_directory(parent, ec)) {
    return cannotWrite(parent.string() + " is not a directory");
  }
  fs::file_status link = fs::symlink_status(path_, ec);
  fs::file_status target = fs::status(path_, ec);
  if (fs::is_symlink(link) && !fs::exists(target)) return cannotWrite("it is a symbolic link to nothing");
  if (fs::exists(target) && !fs::is_regular_file(target)) return cannotWrite("it is not a regular file");
  return std::nullopt;
}

// A write-ahead log whose database is gone or empty may hold a whole saved game, and SQLite deletes
// such a log when it opens the database: keep it aside first.
std::optional<StoreContents> SqliteBackend::keepOrphanLog(const Warn& warn) {
  std::error_code ec;
  const std::string log = path_ + "-wal";
  std::uintmax_t logSize = fs::file_size(log, ec);
  if (ec || logSize == 0) return std::nullopt;
  std::uintmax_t size = fs::file_size(path_, ec);
  if (!ec && size > 0) return std::nullopt;
  std::string aside = asideName(path_);
  std::string why;
  if (!moveAside(path_, aside, &why)) {
    warn("preference store " + path_ +
         " has a write-ahead log without its database, which could not be moved to " + aside + "-wal (" +
         why + "); playing without saving");
    return cannotWrite("");
  }
  warn("preference store " + path_ + " has a write-ahead log without its database; moved it to " + aside +
       "-wal and started an empty store");
  return std::nullopt;
}

// A write-ahead-logged file in a directory we cannot write: read it as it stands, keep the game's
// changes in memory. Nothing when even that fails.
std::optional<StoreContents> SqliteBackend::readOnly(const std::string& reason, ReadResult& read) {
  int rc = SQLITE_OK;
  Db ro = openDb(fileUri(path_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &rc);
  read = ro ? readStore(ro.get()) : ReadResult{ReadOutcome::Unreadable, sqlite3_errstr(rc), {}};
  if (read.outcome == ReadOutcome::Ok)
    return cannotWrite("cannot open its write-ahead log: " + reason, read.rows);
  if (read.outcome == ReadOutcome::ReadOnly) read.outcome = ReadOutcome::Unreadable;
  return std::nullopt;
}

// A damaged or unreadable file goes aside, never deleted, and the game starts from an empty store.
StoreContents SqliteBackend::recover(const ReadResult& read, const Warn& warn) {
  std::string aside = asideName(path_);
  std::string why;
  const char* what = read.outcome == ReadOutcome::Corrupt ? "is corrupt" : "cannot be read";
  if (!moveAside(path_, aside, &why)) {
    // Nothing is lost: the file stays where it was, and the game plays from an empty store.
    warn("preference store " + path_ + " " + what + " (" + read.reason + ") and could not be moved to " +
         aside + " (" + why + "); playing without saving");
    return cannotWrite("");
  }
  warn("preference store " + path_ + " " + what + " (" + read.reason + "); moved it to " + aside +
       " and started an empty store");
  if (auto failed = create()) return cannotWrite(*failed);
  int rc = SQLITE_OK;
  Db db = openDb(path_, SQLITE_OPEN_READWRITE, &rc);
  if (!db) return cannotWrite(sqlite3_errstr(rc));
  if (auto failed = attach(std::move(db))) return cannotWrite(*failed);
  return {};
}

StoreContents SqliteBackend::load(const Warn& warn) {
  if (auto refused = checkPlace()) return *refused;
  if (auto refused = keepOrphanLog(warn)) return *refused;
  std::error_code ec;
  if (!present(path_)) {
    if (auto failed = create()) return cannotWrite(*failed);
  } else if (fs::file_size(path_, ec) == 0 && !ec) {
    // The game never leaves an empty file (it creates the file whole): something cut it short.
    return recover(corrupt("the file is empty"), warn);
  }

  int rc = SQLITE_OK;
  Db db = openDb(path_, SQLITE_OPEN_READWRITE, &rc);
  ReadResult read;
  if (!db) {
    read = {ReadOutcome::Unreadable, sqlite3_errstr(rc), {}};
  } else {
    read = readStore(db.get());
  }

  switch (read.outcome) {
    case ReadOutcome::Ok:
      if (sqlite3_db_readonly(db.get(), "main") == 1) return cannotWrite("the file is read-only", read.rows);
      if (auto failed = attach(std::move(db))) return cannotWrite(*failed, read.rows);
      return {read.rows, std::nullopt};
    case ReadOutcome::ReadOnly:
      db.reset();
      if (auto contents = readOnly(std::string(read.reason), read)) return *contents;
      if (read.outcome == ReadOutcome::Busy)
        return cannotWrite("it is in use by another process (" + read.reason + ")");
      break;
    case ReadOutcome::Busy:
      return cannotWrite("it is in use by another process (" + read.reason + ")");
    case ReadOutcome::Corrupt:
    case ReadOutcome::Unreadable:
      break;
  }
  db.reset();
  return recover(read, warn);
}

// A new store file appears whole, header and table included, or not at all: it is made under
// another name and renamed into place, so a process killed meanwhile never leaves an empty file.
std::optional<std::string> SqliteBackend::create() {
  const std::string fresh = path_ + ".new";
  std::error_code ec;
  // Only a creation cut short leaves these; they are ours.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(fresh + suffix, ec);
  int rc = SQLITE_OK;
  Db db = openDb(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
  if (!db) return std::string("cannot create it: ") + sqlite3_errstr(rc);
  std::optional<std::string> failed;
  if (sqlite3_exec(db.get(), kSetup, nullptr, nullptr, nullptr) != SQLITE_OK)
    failed = std::string("cannot create it: ") + sqlite3_errmsg(db.get());
  db.reset();  // closing folds the log into the file and removes it
  if (!failed) {
    fs::rename(fresh, path_, ec);
    if (ec) failed = "cannot create it: " + ec.message();
  }
  if (failed)
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(fresh + suffix, ec);
  return failed;
}

std::optional<std::string> SqliteBackend::attach(Db db) {
  bool ok = sqlite3_exec(db.get(), kSetup, nullptr, nullptr, nullptr) == SQLITE_OK;
  auto prepare = [&](const char* sql, Stmt& st) {
    sqlite3_stmt* raw = nullptr;
    ok = ok && sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) == SQLITE_OK;
    st.reset(raw);
  };
  prepare("BEGIN IMMEDIATE", begin_);
  prepare("COMMIT", end_);
  prepare("ROLLBACK", rollback_);
  prepare(
      "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      upsert_);
  prepare("DELETE FROM prefs", clear_);
  if (!ok) {
    std::string why = sqlite3_errmsg(db.get());
    for (Stmt* st : {&begin_, &end_, &rollback_, &upsert_, &clear_}) st->reset();
    return why;
  }
  // No checkpoint inside a commit; the hook only counts the log's pages for checkpointDue().
  sqlite3_wal_autocheckpoint(db.get(), 0);
  sqlite3_wal_hook(
      db.get(),
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteBackend*>(self)->logPages_ = pages;
        return SQLITE_OK;
      },
      this);
  db_ = std::move(db);
  return std::nullopt;
}

bool SqliteBackend::run(sqlite3_stmt* st, std::string* why) {
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE && why->empty()) *why = sqlite3_errmsg(db_.get());
  sqlite3_reset(st);
  return rc == SQLITE_DONE;
}

bool SqliteBackend::commit(const StoreFrame& frame, std::string* why) {
  // A transaction a failed rollback left open would make every later BEGIN fail.
  std::string ignored;
  if (!sqlite3_get_autocommit(db_.get())) run(rollback_.get(), &ignored);
  if (!run(begin_.get(), why)) return false;
  bool ok = true;
  if (frame.cleared) ok = run(clear_.get(), why);
  sqlite3_stmt* upsert = upsert_.get();
  for (std::size_t i = 0; ok && i < frame.changed.size(); ++i) {
    const StoreChange& c = frame.changed[i];
    // The key outlives the statement's use of it: no copy.
    sqlite3_bind_text(upsert, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, c.value);
    ok = run(upsert, why);
  }
  sqlite3_clear_bindings(upsert);
  if (ok) ok = run(end_.get(), why);
  // A failed COMMIT may leave the transaction open; roll it back so nothing half-done stays.
  if (!ok && !sqlite3_get_autocommit(db_.get())) run(rollback_.get(), why);
  // Once a lock has outlasted one wait, the store's retry delay does the waiting: a changed frame
  // under a held lock then costs no wait of its own.
  if (ok == failing_) sqlite3_busy_timeout(db_.get(), ok ? kBusyWaitMs : 0);
  failing_ = !ok;
  return ok;
}

void SqliteBackend::checkpoint() {
  int logged = 0;
  int folded = 0;
  // Passive: takes what no reader holds and never waits; a busy file simply waits for next time.
  if (sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &folded) == SQLITE_OK)
    logPages_ = logged - folded;
}

}  // namespace

std::unique_ptr<StoreBackend> sqliteStoreBackend(std::string path) {
  return std::make_unique<SqliteBackend>(std::move(path));
}

}  // namespace tobira::native
