// Snapshot stores: the whole table as one JSON object, written in one piece per changed frame.
#include "web/snapshot_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tobira::web {
namespace {

// Keeps the preference table as one JSON text under one name in a medium. A commit turns the
// frame's table into sorted JSON and replaces the saved text; a load reads that text, parses it
// and returns the rows. Text that does not parse is copied to another name before the original is
// removed. The browser flag is shared by the whole process and is read when a store is opened, so
// it must be set before that.
class FileMedium : public SnapshotMedium {
 public:
  Read read(const std::string& name) override {
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) return {};
    std::ifstream in(name, std::ios::binary);
    if (!in) return Read{false, "cannot read " + name};
    std::ostringstream text;
    text << in.rdbuf();
    return Read{true, text.str()};
  }
  bool write(const std::string& name, const std::string& text, std::string* why) override {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(name);
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::string temp = name + ".new";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
      // Flushing here makes a full disk show in the stream state tested next, while the old
      // snapshot is still untouched.
      out.flush();
      if (!out) {
        *why = "cannot write " + temp;
        fs::remove(temp, ec);
        return false;
      }
    }
    // The block above has closed the stream, so a finished file is moved into place.
    fs::rename(temp, name, ec);
    if (ec) {
      *why = "cannot replace " + name + ": " + ec.message();
      // The reason is already built from ec, which this call overwrites.
      fs::remove(temp, ec);
      return false;
    }
    return true;
  }
  void remove(const std::string& name) override {
    std::error_code ec;
    std::filesystem::remove(name, ec);
  }
  std::string describe(const std::string& name) const override { return name; }
};

bool browserStorage = false;

}  // namespace

std::unique_ptr<SnapshotMedium> fileMedium() {
  return std::make_unique<FileMedium>();
}

void useBrowserStorage(bool browser) {
  browserStorage = browser;
}

bool browserStorageChosen() {
  return browserStorage;
}

SnapshotBackend::SnapshotBackend(std::unique_ptr<SnapshotMedium> medium, std::string name)
    : medium_(std::move(medium)), name_(std::move(name)) {}

std::string SnapshotBackend::snapshot(const PreferenceStore& table) {
  std::vector<std::pair<std::string_view, int>> rows;
  table.forEach([&](std::string_view key, int value) { rows.emplace_back(key, value); });
  // Sorting gives equal tables equal text whatever order forEach visits them in, and ordered_json
  // keeps that order: b=2, a=1 becomes {"a":1,"b":2}.
  std::sort(rows.begin(), rows.end());
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, value] : rows) j[std::string(key)] = value;
  return j.dump();
}

bool SnapshotBackend::parse(const std::string& text, StoreRows* rows, std::string* why) {
  // With exceptions turned off, bad text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    *why = "not JSON";
    return false;
  }
  if (!j.is_object()) {
    *why = "not a JSON object";
    return false;
  }
  // Rows gather in a local list, so a failure halfway leaves the caller's rows unchanged.
  StoreRows out;
  for (const auto& [key, value] : j.items()) {
    // Comparing as long long refuses 2147483648 before get<int>() could narrow it; 1.0 is refused
    // as a floating-point number.
    if (!value.is_number_integer() || value.get<long long>() < std::numeric_limits<int>::min() ||
        value.get<long long>() > std::numeric_limits<int>::max()) {
      *why = "the value of \"" + key + "\" is not an integer";
      return false;
    }
    out.emplace_back(key, value.get<int>());
  }
  *rows = std::move(out);
  return true;
}

StoreContents SnapshotBackend::load(const Warn& warn) {
  StoreContents contents;
  SnapshotMedium::Read r = medium_->read(name_);
  if (!r.ok) {
    contents.cannotWrite = r.text.value_or("storage unavailable");
    return contents;
  }
  if (!r.text) return contents;
  std::string why;
  if (parse(*r.text, &contents.rows, &why)) return contents;
  contents.rows.clear();
  // Never lose a save, even one that cannot be read: keep it under a free name of its own.
  std::string aside = name_ + ".damaged";
  // A read that fails also carries text, its reason, so a name that cannot be read counts as
  // taken.
  for (int n = 2; n < 100 && medium_->read(aside).text; ++n) aside = name_ + ".damaged-" + std::to_string(n);
  std::string failed;
  if (!medium_->write(aside, *r.text, &failed)) {
    warn("saved game " + medium_->describe(name_) + " does not parse (" + why + ") and cannot be set aside (" +
         failed + "); it is left as it is and this game is not saved");
    contents.cannotWrite = "";
    return contents;
  }
  // Removed only once the copy is written, so a failed copy never costs the original.
  medium_->remove(name_);
  warn("saved game " + medium_->describe(name_) + " does not parse (" + why + "); set aside as " +
       medium_->describe(aside) + ", starting a new game");
  return contents;
}

bool SnapshotBackend::commit(const StoreFrame& frame, std::string* why) {
  if (!frame.table) {
    *why = "no table to write";
    return false;
  }
  return medium_->write(name_, snapshot(*frame.table), why);
}

}  // namespace tobira::web
