// The preference store's backend for front ends without a database: one snapshot of every key
// per commit, written whole under one name (a localStorage key in the browser, a file under node).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/store.h"

namespace tobira::web {

// Where snapshots live. Each call is one whole read or write, so a killed page or process leaves
// the last snapshot written, never part of one.
class SnapshotMedium {
 public:
  virtual ~SnapshotMedium() = default;
  struct Read {
    bool ok = true;                    // false: the medium cannot be used at all (`text` says why)
    std::optional<std::string> text;   // absent: nothing saved under that name
  };
  virtual Read read(const std::string& name) = 0;
  // False with a reason (quota full, storage disabled, disk full).
  virtual bool write(const std::string& name, const std::string& text, std::string* why) = 0;
  virtual void remove(const std::string& name) = 0;
  // How the name reads in a warning: `localStorage["tobira.save"]`, or a file's path.
  virtual std::string describe(const std::string& name) const = 0;
};

// Files: written to a neighbour and renamed over the snapshot.
std::unique_ptr<SnapshotMedium> fileMedium();

// A snapshot is a JSON object of integers, {"key": value, ...}, keys sorted.
class SnapshotBackend : public StoreBackend {
 public:
  SnapshotBackend(std::unique_ptr<SnapshotMedium> medium, std::string name);
  // A snapshot that does not parse is set aside under NAME.damaged (NAME.damaged-2, ... when that
  // is taken) with one warning, and the game starts fresh; when it cannot be set aside it is left
  // as it is and the game plays in memory.
  StoreContents load(const Warn& warn) override;
  bool commit(const StoreFrame& frame, std::string* why) override;

  // The snapshot text of a table; parses it back, or says why not.
  static std::string snapshot(const PreferenceStore& table);
  static bool parse(const std::string& text, StoreRows* rows, std::string* why);

 private:
  std::unique_ptr<SnapshotMedium> medium_;
  std::string name_;
};

// Which medium PreferenceStore::open(path) uses in the wasm build: the browser page asks for
// localStorage; the scene-script runner under node keeps files.
void useBrowserStorage(bool browser);
bool browserStorageChosen();

}  // namespace tobira::web
