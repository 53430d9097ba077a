// Helpers for the tests that run the real `tobira` binary against its save file: a scratch folder,
// starting the binary with its output in files, and reading a save as SQLite sees it.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/store.h"

namespace tobira::reliability {

namespace fs = std::filesystem;

inline const std::string kBinary = TOBIRA_BINARY;
inline const std::string kSource = TOBIRA_SOURCE_DIR;

class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/tobira-reliability-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~ScratchDir() {
    std::error_code ec;
    // Undo whatever a case locked, then remove everything.
    for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
    chmod(path_.c_str(), 0700);
    fs::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The bytes of a regular file; nothing for anything else (a FIFO would wait for a writer).
inline std::string readBytes(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A child running `tobira ARGS...` with stdout and stderr in files; `inChild` runs after the fork,
// before exec (dropping privileges, limits).
struct Child {
  pid_t pid = -1;
};

inline Child start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& out, const std::string& err,
                   const std::function<void()>& inChild = nullptr) {
  std::vector<std::string> argv = {kBinary};
  argv.insert(argv.end(), args.begin(), args.end());
  Child c;
  c.pid = fork();
  if (c.pid != 0) return c;
  int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (o < 0 || e < 0) _exit(120);
  dup2(o, 1);
  dup2(e, 2);
  for (const std::string& kv : env) putenv(const_cast<char*>(kv.c_str()));
  if (inChild) inChild();
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  if (chdir(kSource.c_str()) != 0) _exit(121);
  execv(raw[0], raw.data());
  _exit(122);
}

// The exit status, or 128 + the signal.
inline int finish(Child c) {
  int status = 0;
  waitpid(c.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A save as SQLite reads it after a crash: read from a copy of the file and its log, so the
// original stays exactly as the process left it.
struct SaveState {
  std::string error;      // why it could not be read; empty when it was
  std::string integrity;  // PRAGMA integrity_check's first line
  StoreRows rows;
};

inline SaveState readSave(const std::string& path, const std::string& scratch) {
  SaveState s;
  std::error_code ec;
  const std::string copy = scratch + "/check.db";
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy + suffix, ec);
  fs::copy_file(path, copy, ec);
  if (ec) {
    s.error = "cannot copy: " + ec.message();
    return s;
  }
  if (fs::exists(path + "-wal")) fs::copy_file(path + "-wal", copy + "-wal", ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    s.error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return s;
  }
  auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    if (rc != SQLITE_DONE && s.error.empty()) s.error = std::string(sql) + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(st);
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
    if (s.integrity.empty()) s.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  });
  bool hasTable = false;
  each("SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", [&](sqlite3_stmt*) { hasTable = true; });
  if (hasTable) {
    each("SELECT key, value FROM prefs", [&](sqlite3_stmt* st) {
      if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
        s.error = "a row that is not a text key and an integer";
        return;
      }
      s.rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          sqlite3_column_int(st, 1));
    });
  }
  sqlite3_close(db);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy + suffix, ec);
  return s;
}

}  // namespace tobira::reliability
