// A store backend holding its rows in memory, with write failures to inject: the store's tests
// show what a store that cannot write does, whoever runs them (permissions do not bind root).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/store.h"

namespace tobira {

class MemoryBackend : public StoreBackend {
 public:
  // What survives the store: the committed rows and the failures to inject.
  struct Disk {
    std::map<std::string, int, std::less<>> rows;
    std::optional<std::string> refuseWrites;  // load reports that it cannot write, for this reason
    int commitsBeforeFailure = -1;            // >= 0: that many commits succeed, then every one fails
    int attempts = 0, commits = 0;            // commits tried, and those that landed
  };
  explicit MemoryBackend(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {}

  StoreContents load(const Warn&) override {
    StoreContents contents;
    for (const auto& [key, value] : disk_->rows) contents.rows.emplace_back(key, value);
    contents.cannotWrite = disk_->refuseWrites;
    return contents;
  }

  bool commit(const StoreFrame& frame, std::string* why) override {
    ++disk_->attempts;
    if (disk_->commitsBeforeFailure == 0) {
      *why = "injected write failure";
      return false;
    }
    if (disk_->commitsBeforeFailure > 0) --disk_->commitsBeforeFailure;
    if (frame.cleared) disk_->rows.clear();
    for (const StoreChange& c : frame.changed) disk_->rows.insert_or_assign(std::string(c.key), c.value);
    ++disk_->commits;
    return true;
  }

 private:
  std::shared_ptr<Disk> disk_;
};

}  // namespace tobira
