// The game's state as the search keeps it: every field of the scene's components, every object's
// shown flag, position, picture and colour, the store, and the steps under way, as a row of
// 32-bit words (texts beside them). Taken from a host and put back into one of the same scene.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/explore.h"
#include "host/host.h"

namespace tobira::explore {

struct PendingStep {
  std::uint32_t component = 0;  // index among the scene's components, in scene order
  std::int32_t step = 0;
  Micros in = 0;  // due this long after the state was taken
  bool operator==(const PendingStep&) const = default;
};

// A whole state, in buffers reused from one capture to the next.
struct Capture {
  std::vector<std::int32_t> words;
  std::vector<std::string> texts;
  std::vector<PendingStep> pending;  // due order
};

// A state as it is stored: what differs from the scene's state after its first frame.
struct Packed {
  std::vector<std::pair<std::uint32_t, std::int32_t>> words;
  std::vector<std::pair<std::uint32_t, std::string>> texts;
  std::vector<PendingStep> pending;
  std::size_t bytes() const {
    std::size_t n =
        sizeof(*this) + words.capacity() * sizeof(words[0]) + pending.capacity() * sizeof(PendingStep);
    for (const auto& t : texts) n += sizeof(t) + t.second.capacity();
    return n;
  }
};

// The store's keys, numbered once for every worker: a key's value sits at the same word in
// every state whichever worker took it.
class KeyTable {
 public:
  int index(std::string_view key);
  std::string name(int index) const;
  int size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> index_;
};

// What the search reads of a device: the words of its positions.
struct DeviceWords {
  std::string name;
  std::vector<std::uint32_t> words;
  std::vector<std::string> handlers;  // words in its buttons' handler names
};

// One host's layout of the state. Every worker builds its own on its own host; the layouts agree
// word for word, since each host loaded the same scene the same way.
class StateCodec {
 public:
  // `host` has loaded the rules' scene and run its first frame. Throws std::runtime_error when a
  // rule names something the scene does not have.
  StateCodec(Host& host, const Rules& rules, KeyTable& keys);

  void capture(Capture& out);
  void restore(const Capture& state);
  // The hash of what decides the game's future: every word and text but the cosmetic ones, and
  // the steps under way but the ambient ones.
  std::uint64_t hash(const Capture& state) const;

  void pack(const Capture& state, Packed& out) const;
  void unpack(const Packed& state, Capture& out) const;

  const Capture& base() const { return base_; }
  std::size_t wordCount() const { return objectEnd_ + 2 * static_cast<std::size_t>(keys_.size()); }

  // The same read from the host as it runs, without a capture.
  bool liveBlocked() const;
  bool liveEnded() const;
  bool liveUnderWay() const;
  // Puts back only these words of a state (a device's positions, say).
  void restoreWords(const Capture& state, const std::vector<std::uint32_t>& words);

  // Rule lookups on a state.
  std::string view(const Capture& s) const;
  int selected(const Capture& s) const;
  bool blocked(const Capture& s) const;
  bool ended(const Capture& s) const;
  bool underWay(const Capture& s) const;  // a step that is not ambient is pending
  // The store's keys and values in a state, those the hash covers, sorted by name.
  std::vector<std::pair<std::string, int>> store(const Capture& s, bool cosmeticToo = false) const;
  // The int field `name` ("Type.field") in a state; throws when there is none.
  int intField(const Capture& s, const std::string& name) const;
  std::uint32_t intWord(const std::string& name) const { return wordOfField(name); }

  const std::vector<DeviceWords>& devices() const { return devices_; }
  // The hash of what device `device`'s buttons read in a state: its positions, the rules'
  // deviceReads fields, the store and the steps under way.
  std::uint64_t deviceContext(const Capture& s, std::size_t device) const;
  // Puts every device not in `keep` back to its positions at the scene's start.
  void resetDevices(Capture& s, const std::vector<bool>& keep) const;
  // Labels of the words that differ between two states (for reports and debugging).
  std::vector<std::string> differences(const Capture& a, const Capture& b, bool hashedOnly) const;

  Host& host() { return host_; }
  const std::vector<Component*>& components() const { return comps_; }

 private:
  enum class Kind : std::uint8_t { Int, Bool, Float, IntArray, FloatArray, Text, TextArray, Object };
  static constexpr std::uint32_t kObjectWords = 9;  // shown, x, y, z, picture, r, g, b, a
  struct Slot {
    Kind kind;
    void* at = nullptr;        // field storage
    std::uint32_t object = 0;  // host object index
    std::uint32_t word = 0;    // first word
    std::uint32_t count = 0;   // words (or texts) it takes
    std::uint32_t text = 0;    // first text
    std::string label;
  };
  void writeWord(const Slot& s, std::uint32_t k, const Capture& in);
  void layOut();
  void markCosmetic();
  void findRuleFields();
  void findDevices();
  void addField(Component& c, const FieldInfo& f);
  const Slot* objectSlot(const std::string& name) const;
  const Slot* objectSlot(SceneObject o) const;
  std::uint64_t hashOf(const Capture& s, const std::vector<bool>& words, const std::vector<bool>& texts,
                       const std::vector<std::uint32_t>* alsoWords, std::uint64_t seed) const;
  std::uint32_t wordOfField(const std::string& ref) const;
  const Slot* slotOfField(const std::string& ref) const;

  Host& host_;
  const Rules& rules_;
  KeyTable& keys_;
  std::vector<Component*> comps_;
  std::vector<Slot> slots_;
  std::uint32_t words_ = 0, texts_ = 0;
  std::size_t objectEnd_ = 0;  // words of fields and objects; the store's follow
  std::vector<bool> hashWord_, hashText_;
  std::vector<bool> contextWord_, contextText_;  // the deviceReads fields' (all words when none)
  std::vector<std::vector<bool>> ambient_;       // per component, per step
  std::vector<std::pair<std::string, std::uint32_t>> fieldWords_;
  std::vector<std::uint32_t> blockedWords_;
  std::vector<int*> blockedLive_;
  int* endedLive_ = nullptr;
  std::uint32_t endedObject_ = 0;
  std::vector<std::uint32_t> wordSlot_;
  std::uint32_t viewWord_ = 0, viewText_ = 0, selectedWord_ = 0, endedWord_ = 0;
  bool viewIsText_ = true, endedByObject_ = false;
  std::vector<DeviceWords> devices_;
  std::vector<bool> cosmeticKey_;
  std::vector<std::string> cosmeticKeyNames_;
  Capture base_;
  std::unordered_map<std::string, int> localKeys_;
  std::vector<std::string> localNames_;
  const std::string& keyName(std::size_t k);
};

}  // namespace tobira::explore
