// The preference store's table: slots, change tracking, one commit per changed frame, and what
// happens when the backend cannot write.
#include "host/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "host/error.h"

namespace tobira {

namespace {

// The cast to 32 bits makes a negative value hash by its bit pattern: -1 enters as 4294967295. The
// closing shifts and multiply carry high bits down into low ones before entries are summed.
std::uint64_t entryFingerprint(std::string_view key, int value) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the key, then the value mixed in
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  h ^= static_cast<std::uint32_t>(value) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}

// The commit log's descriptor, or -1; opened once per process.
int commitLog() {
  static const int fd = [] {
    const char* name = std::getenv("TOBIRA_COMMIT_LOG");
    // A variable set to nothing counts as unset.
    if (!name || !*name) return -1;
    // O_APPEND puts each line at the file's current end, so the stores sharing this descriptor
    // don't overwrite one another.
    return ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }();
  return fd;
}

// A monotonic clock: setting the wall clock can neither stretch nor skip a retry delay.
Micros steadyNow() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Unsigned addition wraps and ignores order, so rows read from a file match a table filled in
// another order. A key listed twice would count twice.
std::uint64_t storeFingerprint(const StoreRows& rows) {
  std::uint64_t sum = 0;
  for (const auto& [key, value] : rows) sum += entryFingerprint(key, value);
  return sum;
}

std::uint64_t storeFingerprint(const PreferenceStore& store) {
  std::uint64_t sum = 0;
  store.forEach([&](std::string_view key, int value) { sum += entryFingerprint(key, value); });
  return sum;
}

// ---- Opening -------------------------------------------------------------------------------

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  // The empty parentheses matter: they zero clock_, which has no initializer of its own and is
  // tested for null before each use.
  return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(std::unique_ptr<StoreBackend> backend,
                                                       std::string name, std::ostream& warnings) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->path_ = std::move(name);
  store->warnings_ = &warnings;
  commitLog();
  if (!backend) return store;
  PreferenceStore* s = store.get();
  // The callback holds a plain pointer to the store, whose path_ and warnings_ are already set, so
  // warn() works while the backend loads.
  StoreContents contents = backend->load([s](const std::string& line) { s->warn(line); });
  // Loaded rows are not marked dirty: a store that was only read has nothing to commit.
  store->load(contents.rows);
  store->backend_ = std::move(backend);
  if (contents.cannotWrite) {
    // An empty reason: the backend's own warning said so already.
    if (contents.cannotWrite->empty()) store->warnedWriteFailure_ = true;
    // Must follow the move above: failWrites() drops backend_, and a later move would put the
    // refused backend back.
    store->failWrites(*contents.cannotWrite);
  }
  return store;
}

PreferenceStore::~PreferenceStore() = default;

// One line per warning, whatever the backend's messages hold.
void PreferenceStore::warn(const std::string& line) {
  if (!warnings_) return;
  std::string flat = line;
  for (char& c : flat)
    if (c == '\n' || c == '\r') c = ' ';
  *warnings_ << "warning: " << flat << "\n" << std::flush;
}

// Gives up on the backend for the rest of the run, unlike a failed commit, which keeps it and
// retries.
void PreferenceStore::failWrites(const std::string& why) {
  backend_.reset();
  if (warnedWriteFailure_) return;
  warnedWriteFailure_ = true;
  warn("cannot write preference store " + path_ + " (" + why +
       "); its changes are kept in memory only, for this run");
}

void PreferenceStore::load(const StoreRows& rows) {
  for (const auto& [name, value] : rows) {
    Slot& s = slots_[static_cast<std::size_t>(slotFor(name))];
    s.value = value;
    s.present = true;
  }
}

// ---- The table -----------------------------------------------------------------------------

int PreferenceStore::findSlot(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

// Slots are appended and never removed, so an index handed out as a Key stays good. The new slot
// is not present until a value is assigned, and getInt() returns the default until then.
int PreferenceStore::slotFor(std::string_view name) {
  int slot = findSlot(name);
  if (slot >= 0) return slot;
  slot = static_cast<int>(slots_.size());
  slots_.push_back(Slot{std::string(name)});
  index_.emplace(std::string(name), slot);
  // Marking a slot dirty or committing it must never allocate in a frame.
  dirtySlots_.reserve(slots_.size());
  changes_.reserve(slots_.size());
  return slot;
}

PreferenceStore::Slot& PreferenceStore::slotAt(Key key) {
  return const_cast<Slot&>(static_cast<const PreferenceStore*>(this)->slotAt(key));
}

const PreferenceStore::Slot& PreferenceStore::slotAt(Key key) const {
  // The sign is tested first, since the cast would turn -1 into a huge index.
  if (key.slot < 0 || static_cast<std::size_t>(key.slot) >= slots_.size())
    throw FatalError("preference store: key slot " + std::to_string(key.slot) +
                     " was not made by this store (" + std::to_string(slots_.size()) + " keys)");
  return slots_[static_cast<std::size_t>(key.slot)];
}

PreferenceStore::Key PreferenceStore::key(std::string_view name) {
  return Key{slotFor(name)};
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
  int slot = findSlot(key);
  if (slot < 0) return defaultValue;
  return getInt(Key{slot}, defaultValue);
}

int PreferenceStore::getInt(Key key, int defaultValue) const {
  const Slot& s = slotAt(key);
  return s.present ? s.value : defaultValue;
}

void PreferenceStore::setInt(std::string_view key, int value) {
  int slot = findSlot(key);
  assign(slot >= 0 ? slot : slotFor(key), value);
}

void PreferenceStore::setChanged(Key key, int value) {
  // Called only for its range check, because assign() indexes without one.
  slotAt(key);
  assign(key.slot, value);
}

void PreferenceStore::assign(int slot, int value) {
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  // Compares with the table, not the file: with 5 stored, setting 7 and then 5 in one frame leaves
  // the slot dirty, and 5 is written again.
  if (s.present && s.value == value) return;
  s.value = value;
  s.present = true;
  changedSinceAttempt_ = true;
  markDirty(slot);
}

bool PreferenceStore::has(std::string_view key) const {
  int slot = findSlot(key);
  return slot >= 0 && slots_[static_cast<std::size_t>(slot)].present;
}

std::optional<int> PreferenceStore::peek(std::string_view key) const {
  int slot = findSlot(key);
  if (slot < 0 || !slots_[static_cast<std::size_t>(slot)].present) return std::nullopt;
  return slots_[static_cast<std::size_t>(slot)].value;
}

// The slots themselves stay, which keeps existing keys valid. Pending sets are forgotten because
// cleared_ now covers them, and it makes dirty() true even with no dirty slot.
void PreferenceStore::deleteAll() {
  for (Slot& s : slots_) {
    s.present = false;
    s.value = 0;
    s.dirty = false;
  }
  dirtySlots_.clear();
  cleared_ = true;
  changedSinceAttempt_ = true;
}

void PreferenceStore::markDirty(int slot) {
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  // The flag keeps each slot in the list once, so the list never outgrows the room slotFor()
  // reserved.
  if (s.dirty) return;
  s.dirty = true;
  dirtySlots_.push_back(slot);
}

void PreferenceStore::clearDirty() {
  for (int slot : dirtySlots_) slots_[static_cast<std::size_t>(slot)].dirty = false;
  dirtySlots_.clear();
  cleared_ = false;
}

// ---- Commits -------------------------------------------------------------------------------

void PreferenceStore::commit() {
  if (!dirty()) return;
  // With no backend the marks are simply dropped; otherwise dirty() would stay true for good.
  if (!backend_) {
    clearDirty();
    return;
  }
  // While writes fail, an unchanged frame waits for the retry delay: a held lock costs its wait
  // once per delay, not once per frame.
  if (failing_ && !changedSinceAttempt_ && (clock_ ? clock_() : steadyNow()) < retryAt_) return;
  attempt();
}

void PreferenceStore::flush() {
  if (!dirty()) return;
  if (!backend_) {
    clearDirty();
    return;
  }
  attempt();
}

void PreferenceStore::attempt() {
  changes_.clear();
  for (int slot : dirtySlots_) {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    // The view points into the slot's name, so no slot may be added until the backend returns.
    changes_.push_back({s.name, s.value});
  }
  reportCommit("pending");
  std::string why;
  const bool written = backend_->commit(StoreFrame{cleared_, changes_, this}, &why);
  changes_.clear();
  if (written) {
    ++commitsWritten_;
    reportCommit("returned");
    // Only a successful write clears the marks; after a failure the same slots, and cleared_, go
    // into the next attempt with their latest values.
    clearDirty();
    if (failing_) {
      failing_ = false;
      failure_.clear();
      retryDelay_ = 0;
      ++recoveries_;
      warn("preference store " + path_ + " can be written again; every change made meanwhile is saved");
    }
    return;
  }
  // Nothing of the frame stays in the file; its changes stay pending, with whatever comes next.
  ++failedCommits_;
  changedSinceAttempt_ = false;
  // Successive failures wait 250, 500, 1000, then 2000 ms at most. A failed attempt made early by
  // a changed frame doubles the delay too.
  retryDelay_ = failing_ ? std::min(retryDelay_ * 2, kLongestRetry) : kFirstRetry;
  retryAt_ = (clock_ ? clock_() : steadyNow()) + retryDelay_;
  failure_ = why.empty() ? "unknown error" : why;
  // One warning per outage: success resets failing_, so a later failure warns again.
  if (failing_) return;
  failing_ = true;
  warn("cannot write preference store " + path_ + " (" + failure_ +
       "); its changes are kept in memory and written as soon as it can be written again");
}

void PreferenceStore::checkpoint() {
  if (backend_) backend_->checkpoint();
}

void PreferenceStore::reportCommit(const char* stage) {
  int fd = commitLog();
  // Leaves before the fingerprint, which walks the whole table.
  if (fd < 0) return;
  char fingerprint[24];
  std::snprintf(fingerprint, sizeof fingerprint, "%016llx",
                static_cast<unsigned long long>(storeFingerprint(*this)));
  // The store's name too: the game keeps more than one store, each in its own file.
  const std::string line = std::string(stage) + " " + fingerprint + " " + path_ + "\n";
  // One write(2) per line: whole lines reach the file even when the process is killed next.
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return;
}

}  // namespace tobira
