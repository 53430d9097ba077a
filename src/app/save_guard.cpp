// Keeping a save file safe from a script that stops half way.
#include "app/save_guard.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tobira::script {

SaveGuard::SaveGuard(const std::string& savePath, const fs::path& backupDir) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    Entry e{fs::path(savePath + suffix), backupDir / ("saved" + std::string(suffix)), false};
    std::error_code ec;
    if (fs::exists(e.live, ec)) {
      fs::copy_file(e.live, e.backup, fs::copy_options::overwrite_existing);
      e.existed = true;
    }
    entries_.push_back(e);
  }
}

bool SaveGuard::restore(std::string* error) {
  bool ok = true;
  for (const Entry& e : entries_) {
    std::error_code ec;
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
