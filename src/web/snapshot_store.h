// The preference store's backend for front ends without a database: one snapshot of every key
// per commit, written whole under one name (a localStorage key in the browser, a file under node).
#pragma once
#include <map>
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
    bool ok = true;                   // false: the medium cannot be used at all (`text` says why)
    std::optional<std::string> text;  // absent: nothing saved under that name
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

// A snapshot is a JSON object of integers, {"key": value, ...}, keys sorted. The backend keeps
// each key's serialised entry, so a commit costs its changed keys and one join, however many
// keys the save holds.
class SnapshotBackend : public StoreBackend {
 public:
  SnapshotBackend(std::unique_ptr<SnapshotMedium> medium, std::string name);
  // A snapshot that does not parse is set aside under NAME.damaged (NAME.damaged-2, ... when that
  // is taken) with one warning, and the game starts fresh. One too large for a copy beside it
  // (a full quota) is moved instead: removed, then written under the new name, and put back if
  // that fails. When storage takes no write at all it is left as it is and the game plays in
  // memory.
  StoreContents load(const Warn& warn) override;
  bool commit(const StoreFrame& frame, std::string* why) override;
  std::string describe() const override { return medium_->describe(name_); }

  // Parses a snapshot, or says why not.
  static bool parse(const std::string& text, StoreRows* rows, std::string* why);

 private:
  bool setAside(const std::string& text, const std::string& aside, std::string* why);
  const std::string& join();

  std::unique_ptr<SnapshotMedium> medium_;
  std::string name_;
  std::map<std::string, std::string, std::less<>> entries_;  // key -> `"key":value`
  std::size_t entryBytes_ = 0;                               // their lengths, summed
  std::string text_;                                         // the last snapshot joined, its buffer reused
};

}  // namespace tobira::web
