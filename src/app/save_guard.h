// A store file and the files SQLite keeps beside it, copied before a script runs so that a script
// that stops on an error leaves them exactly as they were.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tobira::script {

class SaveGuard {
 public:
  // Copies what exists of `savePath` and its companions into `backupDir`; throws when it cannot.
  SaveGuard(const std::string& savePath, const std::filesystem::path& backupDir);
  // Puts the files back, each whole or not at all; false with the reason when one could not be
  // (its copy is then still in the backup folder).
  bool restore(std::string* error);

 private:
  struct Entry {
    std::filesystem::path live, backup;
    bool existed;
  };
  std::vector<Entry> entries_;
};

}  // namespace tobira::script
