// Snapshot stores: the whole table as one JSON object, written in one piece per changed frame.
#include "web/snapshot_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace tobira::web {
namespace {

// Failures come back as return values and reasons, since the std::error_code overloads used here
// do not throw for filesystem errors.
class FileMedium : public SnapshotMedium {
 public:
  Read read(const std::string& name) override {
    std::error_code ec;
    // A missing file is no failure: the default Read has ok true and text absent, which load takes
    // as a fresh start.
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
    // A bare file name has no parent folder to make. An error here is not reported on its own,
    // because opening the file below then fails and gives the reason.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::string temp = name + ".new";
    {
      // The inner scope closes the stream before the rename. The flush comes before the test so
      // that a failed write of buffered bytes shows in the stream's state.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
      out.flush();
      if (!out) {
        *why = "cannot write " + temp;
        fs::remove(temp, ec);
        return false;
      }
    }
    fs::rename(temp, name, ec);
    if (ec) {
      *why = "cannot replace " + name + ": " + ec.message();
      // This call overwrites ec, so the message above has to be built first.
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

}  // namespace

std::unique_ptr<SnapshotMedium> fileMedium() {
  return std::make_unique<FileMedium>();
}

SnapshotBackend::SnapshotBackend(std::unique_ptr<SnapshotMedium> medium, std::string name)
    : medium_(std::move(medium)), name_(std::move(name)) {}

namespace {

// dump() adds the quotes and escapes the key, so the key a"b with value 3 becomes "a\"b":3 and the
// joined text stays valid JSON.
std::string entry(std::string_view key, int value) {
  return nlohmann::json(std::string(key)).dump() + ":" + std::to_string(value);
}

}  // namespace

const std::string& SnapshotBackend::join() {
  text_.clear();
  // Room for the entries, at most one comma per entry, and two braces. For "a":1 and "b":20 that
  // is 11 + 2 + 2 = 15 bytes, and the result {"a":1,"b":20} takes 14.
  text_.reserve(entryBytes_ + entries_.size() + 2);
  text_ += '{';
  for (const auto& [key, e] : entries_) {
    if (text_.size() > 1) text_ += ',';
    text_ += e;
  }
  text_ += '}';
  return text_;
}

namespace {

// The host keeps the settings under the save's name with this suffix; a warning says which it is
// and what the game does about it.
bool isSettings(const std::string& name) {
  const std::string suffix = ".settings";
  return name.size() >= suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool SnapshotBackend::parse(const std::string& text, StoreRows* rows, std::string* why) {
  // The false turns exceptions off, so bad text gives a discarded value to test for.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    *why = "not JSON";
    return false;
  }
  if (!j.is_object()) {
    *why = "not a JSON object";
    return false;
  }
  StoreRows out;
  for (const auto& [key, value] : j.items()) {
    // One bad value refuses the whole snapshot: 1.5 is no integer, and 2147483648 does not fit an
    // int. The caller's rows are assigned after the loop, so a refusal leaves them untouched.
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
  if (parse(*r.text, &contents.rows, &why)) {
    // Seeds entries_ from the snapshot. Each commit writes the joined entries and nothing else, so
    // without this the first one would drop every key it did not change.
    for (const auto& [key, value] : contents.rows) {
      std::string e = entry(key, value);
      entryBytes_ += e.size();
      entries_.insert_or_assign(key, std::move(e));
    }
    return contents;
  }
  contents.rows.clear();
  // Never lose a save, even one that cannot be read: keep it under a free name of its own.
  std::string aside = name_ + ".damaged";
  for (int n = 2; n < 100 && medium_->read(aside).text; ++n) aside = name_ + ".damaged-" + std::to_string(n);
  std::string failed;
  const bool settings = isSettings(name_);
  const std::string what = (settings ? "the settings file " : "the saved game ") + medium_->describe(name_);
  if (!setAside(*r.text, aside, &failed)) {
    warn(what + " does not parse (" + why + ") and cannot be set aside (" + failed +
         "); it is left as it is and " +
         (settings ? "changes to the settings are not saved this time" : "this game is not saved"));
    contents.cannotWrite = "";
    return contents;
  }
  // Runs after setAside has succeeded, so the text already exists under the other name. If
  // setAside had to move it, the name is gone already and this does nothing.
  medium_->remove(name_);
  warn(what + " does not parse (" + why + "); set aside as " + medium_->describe(aside) +
       (settings ? "; the settings are back to their defaults, the saved game is not touched"
                 : "; starting a new game"));
  return contents;
}

bool SnapshotBackend::setAside(const std::string& text, const std::string& aside, std::string* why) {
  if (medium_->write(aside, text, why)) return true;
  // Perhaps no room for two copies: see that storage takes writes at all, then move it.
  std::string probe;
  // The probe has a reason string of its own, so why still tells what stopped the full copy.
  if (!medium_->write(aside, "", &probe)) return false;
  medium_->remove(name_);
  if (medium_->write(aside, text, why)) return true;
  // The probe's entry must not stay behind as if it were a kept save, and the original then goes
  // back into the room it had.
  medium_->remove(aside);
  if (!medium_->write(name_, text, &probe)) *why += "; and it could not be put back (" + probe + ")";
  return false;
}

bool SnapshotBackend::commit(const StoreFrame& frame, std::string* why) {
  // Clearing comes before the changes, so a frame with both ends up holding just its own changes.
  if (frame.cleared) {
    entries_.clear();
    entryBytes_ = 0;
  }
  for (const StoreChange& c : frame.changed) {
    std::string e = entry(c.key, c.value);
    // The map's std::less<> lets find take c.key as it is; an owned string is made just for a new
    // key.
    auto it = entries_.find(c.key);
    if (it == entries_.end()) {
      entryBytes_ += e.size();
      entries_.emplace(std::string(c.key), std::move(e));
    } else {
      // A shorter entry makes the unsigned difference wrap, and the addition wraps it back: with
      // 11 bytes held, "b":20 becoming "b":3 adds 5 - 6 and leaves 10.
      entryBytes_ += e.size() - it->second.size();
      it->second = std::move(e);
    }
  }
  // A failed write leaves the entries as the table is: the retry's frame repeats these changes.
  return medium_->write(name_, join(), why);
}

}  // namespace tobira::web
