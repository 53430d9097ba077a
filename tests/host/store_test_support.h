// What the store's tests share: a scratch folder, a file's bytes, a database made from SQL, and a
// store opened on a file that must open without a warning.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "host/store.h"
#include "native/platform.h"

namespace tobira::store_test {

namespace fs = std::filesystem;

// Each instance owns a fresh folder until its destructor runs. Declare it before any store opened
// inside it, so that the store is closed first.
class TempDir {
 public:
  TempDir() {
    // A writable array, since mkdtemp replaces the six X's in place.
    char name[] = "/tmp/tobira-store-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempDir() {
    // Removing entries needs write and search rights on the folder, which a test may have taken
    // away.
    chmod(path_.c_str(), 0700);
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Counts newlines, so "a\nb" gives 1: an unended last line is left out.
inline int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A file that cannot be opened reads as empty.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline void makeDb(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT_EQ leaves only this function; the calling test runs on unless it checks for a fatal
  // failure.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

inline std::unique_ptr<PreferenceStore> openQuiet(const std::string& path) {
  std::ostringstream warnings;
  auto store = native::platform().openStore(path, warnings);
  EXPECT_EQ(warnings.str(), "") << "opening " << path;
  return store;
}

}  // namespace tobira::store_test
