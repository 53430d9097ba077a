// Keeping a save file safe from a script that stops half way.
#include "app/save_guard.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tobira::script {

SaveGuard::SaveGuard(const std::string& savePath, const fs::path& backupDir) {
  // The settings file goes with the save: a script that stops leaves both as they were.
  for (const char* suffix :
       {"", "-journal", "-wal", "-shm", ".settings", ".settings-journal", ".settings-wal", ".settings-shm"}) {
    Entry e{fs::path(savePath + suffix), backupDir / ("saved" + std::string(suffix)), false};
    std::error_code ec;
    if (fs::exists(e.live, ec)) {
      fs::copy_file(e.live, e.backup, fs::copy_options::overwrite_existing);
      e.existed = true;
    }
    entries_.push_back(e);
  }
}

namespace {

// True when both files hold the same bytes.
bool sameBytes(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const auto size = fs::file_size(a, ec);
  if (ec || size != fs::file_size(b, ec) || ec) return false;
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  char bx[1 << 14], by[1 << 14];
  while (x && y) {
    x.read(bx, sizeof bx);
    y.read(by, sizeof by);
    if (x.gcount() != y.gcount() || std::memcmp(bx, by, static_cast<std::size_t>(x.gcount())) != 0)
      return false;
  }
  return x.eof() && y.eof();
}

}  // namespace

bool SaveGuard::restore(std::string* error) {
  bool ok = true;
  for (const Entry& e : entries_) {
    std::error_code ec;
    // What the script left as it was needs no putting back (and may be read-only).
    if (e.existed ? sameBytes(e.live, e.backup) : !fs::exists(fs::symlink_status(e.live, ec))) continue;
    if (e.existed) {
      // Beside the live file first, then renamed over it: an interrupted copy never leaves a
      // half-written save.
      fs::path next = e.live;
      next += ".restoring";
      fs::copy_file(e.backup, next, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::rename(next, e.live, ec);
      if (ec) {
        std::error_code ignored;
        fs::remove(next, ignored);
      }
    } else {
      fs::remove(e.live, ec);
    }
    if (ec) {
      ok = false;
      *error = e.live.string() + ": " + ec.message();
    }
  }
  return ok;
}

}  // namespace tobira::script
