// Taking the game's state from a host and putting it back, word by word; its hashes and its
// packed form. Where each word sits is the layout's (explore_layout.cpp).
#include "app/explore_state.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tobira::explore {

namespace {

// The bit pattern is kept, not a rounded number, so a float comes back from a state exactly as it
// was. 1.0f becomes 0x3f800000, and 0.0f and -0.0f are different words.
std::int32_t bits(float f) {
  std::int32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}
float unbits(std::int32_t w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

}  // namespace

// Fills the caller's buffers in place: fields and objects up to objectEnd_, then the store, then
// the steps under way. The row's length follows the shared key table, so a later capture can be
// longer than an earlier one.
void StateCodec::capture(Capture& out) {
  out.words.resize(wordCount());
  out.texts.resize(texts_);
  std::int32_t* w = out.words.data();
  for (const Slot& s : slots_) {
    switch (s.kind) {
      case Kind::Int:
        w[s.word] = *static_cast<int*>(s.at);
        break;
      case Kind::Bool:
        w[s.word] = *static_cast<bool*>(s.at) ? 1 : 0;
        break;
      case Kind::Float:
        w[s.word] = bits(*static_cast<float*>(s.at));
        break;
      case Kind::IntArray: {
        auto& a = *static_cast<Array<int>*>(s.at);
        // The slot's word count was fixed when the layout was made. A longer array would spill
        // into the next slot's words, so a change of length ends the capture.
        if (a.size() != s.count) throw std::runtime_error(s.label + " changed its length");
        for (std::uint32_t k = 0; k < s.count; ++k) w[s.word + k] = a[k];
        break;
      }
      case Kind::FloatArray: {
        auto& a = *static_cast<Array<float>*>(s.at);
        if (a.size() != s.count) throw std::runtime_error(s.label + " changed its length");
        for (std::uint32_t k = 0; k < s.count; ++k) w[s.word + k] = bits(a[k]);
        break;
      }
      case Kind::Text:
        if (out.texts[s.text] != *static_cast<std::string*>(s.at))
          out.texts[s.text] = *static_cast<std::string*>(s.at);
        break;
      case Kind::TextArray: {
        auto& a = *static_cast<Array<std::string>*>(s.at);
        if (a.size() != s.count) throw std::runtime_error(s.label + " changed its length");
        for (std::uint32_t k = 0; k < s.count; ++k)
          if (out.texts[s.text + k] != a[k]) out.texts[s.text + k] = a[k];
        break;
      }
      case Kind::Object: {
        const ObjectData* d = host_.data(host_.handle(s.object));
        if (!d) throw std::runtime_error("object " + s.label + " was destroyed");
        // These nine words keep the order of kObjectWords, and writeWord takes them apart by the
        // same offsets. Change one and the other must follow.
        w[s.word] = d->active ? 1 : 0;
        w[s.word + 1] = bits(d->position.x);
        w[s.word + 2] = bits(d->position.y);
        w[s.word + 3] = bits(d->position.z);
        w[s.word + 4] = d->image.picture.id();
        w[s.word + 5] = bits(d->image.color.r);
        w[s.word + 6] = bits(d->image.color.g);
        w[s.word + 7] = bits(d->image.color.b);
        w[s.word + 8] = bits(d->image.color.a);
        if (d->hasText && out.texts[s.text] != d->text.value) out.texts[s.text] = d->text.value;
        break;
      }
    }
  }
  // The store: two words a key, present and value.
  std::fill(out.words.begin() + static_cast<std::ptrdiff_t>(objectEnd_), out.words.end(), 0);
  host_.store().forEach([&](std::string_view key, int value) {
    auto it = localKeys_.find(std::string(key));
    // The shared table is asked only for a key this codec has not met yet; after that its number
    // comes from localKeys_.
    int k = it != localKeys_.end() ? it->second : (localKeys_[std::string(key)] = keys_.index(key));
    std::size_t at = objectEnd_ + 2 * static_cast<std::size_t>(k);
    // A key numbered since the row was sized lies past its end. With objectEnd_ at 100, key 3
    // takes words 106 and 107 and needs a row of at least 108.
    if (at + 2 > out.words.size())
      out.words.resize(objectEnd_ + 2 * static_cast<std::size_t>(keys_.size()), 0);
    // The presence word tells a stored 0 from a key that is not in the store.
    out.words[at] = 1;
    out.words[at + 1] = value;
  });
  // Steps under way, in due order.
  out.pending.clear();
  std::vector<Scheduler::Entry> steps = host_.scheduler().entries();
  // Steps due at the same moment are ordered by seq, so equal situations give the same list and
  // the same hash.
  std::sort(steps.begin(), steps.end(), [](const Scheduler::Entry& a, const Scheduler::Entry& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (const Scheduler::Entry& e : steps) {
    auto at = std::find(comps_.begin(), comps_.end(), e.target.get());
    // A step whose target is not one of the scene's components has no index to be stored under, so
    // it is left out.
    if (at == comps_.end()) continue;
    // Time is kept as what remains, so states reached at different clock times can match. A step
    // due at 900 with the clock at 650 is stored as 250; an overdue one is stored as 0.
    out.pending.push_back(PendingStep{static_cast<std::uint32_t>(at - comps_.begin()), e.step,
                                      std::max<Micros>(e.due - host_.now(), 0)});
  }
}

// Word `k` of slot `s` written back from `in` (texts aside).
void StateCodec::writeWord(const Slot& s, std::uint32_t k, const Capture& in) {
  const std::int32_t v = in.words[s.word + k];
  switch (s.kind) {
    case Kind::Int:
      *static_cast<int*>(s.at) = v;
      break;
    case Kind::Bool:
      *static_cast<bool*>(s.at) = v != 0;
      break;
    case Kind::Float:
      *static_cast<float*>(s.at) = unbits(v);
      break;
    case Kind::IntArray:
      (*static_cast<Array<int>*>(s.at))[k] = v;
      break;
    case Kind::FloatArray:
      (*static_cast<Array<float>*>(s.at))[k] = unbits(v);
      break;
    case Kind::Object: {
      ObjectData* d = host_.data(host_.handle(s.object));
      if (k == 0) d->active = v != 0;
      if (k >= 1 && k <= 3) {
        float* p[] = {&d->position.x, &d->position.y, &d->position.z};
        *p[k - 1] = unbits(v);
      }
      if (k == 4) d->image.picture = host_.assets().pictureById(v);
      if (k >= 5) {
        float* c[] = {&d->image.color.r, &d->image.color.g, &d->image.color.b, &d->image.color.a};
        *c[k - 5] = unbits(v);
      }
      break;
    }
    // Texts have no words in the row. restore writes them itself, and restoreWords leaves them as
    // they are.
    case Kind::Text:
    case Kind::TextArray:
      break;
  }
}

// Puts back fields and objects, then the store, then the steps. The host's clock is not turned
// back; the steps are set against its present time instead.
void StateCodec::restore(const Capture& in) {
  for (const Slot& s : slots_) {
    switch (s.kind) {
      case Kind::Text:
        if (*static_cast<std::string*>(s.at) != in.texts[s.text])
          *static_cast<std::string*>(s.at) = in.texts[s.text];
        break;
      case Kind::TextArray: {
        auto& a = *static_cast<Array<std::string>*>(s.at);
        for (std::uint32_t k = 0; k < s.count; ++k)
          if (a[k] != in.texts[s.text + k]) a[k] = in.texts[s.text + k];
        break;
      }
      case Kind::Object: {
        for (std::uint32_t k = 0; k < kObjectWords; ++k) writeWord(s, k, in);
        ObjectData* d = host_.data(host_.handle(s.object));
        if (d->hasText && d->text.value != in.texts[s.text]) d->text.value = in.texts[s.text];
        break;
      }
      default:
        for (std::uint32_t k = 0; k < s.count; ++k) writeWord(s, k, in);
    }
  }
  // The writes above go straight into the objects' data, so the host has to be told that what it
  // draws may have changed.
  host_.noteDrawnChange();
  // The store: a key the state lacks can only go with all of them.
  PreferenceStore& store = host_.store();
  bool extra = false;
  store.forEach([&](std::string_view key, int) {
    auto it = localKeys_.find(std::string(key));
    int k = it != localKeys_.end() ? it->second : (localKeys_[std::string(key)] = keys_.index(key));
    std::size_t at = objectEnd_ + 2 * static_cast<std::size_t>(k);
    // A position past the row belongs to a key numbered after this state was taken, so the state
    // cannot hold it.
    if (at >= in.words.size() || in.words[at] == 0) extra = true;
  });
  if (extra) store.deleteAll();
  for (std::size_t at = objectEnd_; at + 1 < in.words.size(); at += 2) {
    if (!in.words[at]) continue;
    const std::string& key = keyName((at - objectEnd_) / 2);
    // The fallback is the complement of the wanted value, which can never equal it: for 5 it is
    // -6. A missing key therefore reads as different and is written, while a key that already
    // matches is left alone.
    if (extra || store.getInt(key, ~in.words[at + 1]) != in.words[at + 1] || !store.has(key))
      store.setInt(key, in.words[at + 1]);
  }
  // Steps left from whatever the host ran before would otherwise fire inside the restored state.
  host_.scheduler().clear();
  for (const PendingStep& p : in.pending)
    host_.scheduler().add(comps_[p.component]->ref(), p.step, host_.now() + p.in);
}

// Works only for words that belong to a slot; the store, the texts and the steps under way stay as
// the host has them.
void StateCodec::restoreWords(const Capture& in, const std::vector<std::uint32_t>& words) {
  for (std::uint32_t w : words) {
    const Slot& s = slots_[wordSlot_[w]];
    // The offset inside the slot picks the part: word 47 of an object whose slot starts at 42 is
    // offset 5, its red.
    writeWord(s, w - s.word, in);
  }
  host_.noteDrawnChange();
}

std::uint64_t StateCodec::hash(const Capture& s) const {
  return hashOf(s, hashWord_, hashText_, nullptr, 0);
}

// The device's own words are mixed in whether or not the masks cover them. The seed is device + 1,
// so two devices in one state start from different values, and neither starts from the 0 that hash
// uses.
std::uint64_t StateCodec::deviceContext(const Capture& s, std::size_t device) const {
  return hashOf(s, contextWord_, contextText_, &devices_.at(device).words, device + 1);
}

std::uint64_t StateCodec::hashOf(const Capture& s, const std::vector<bool>& words,
                                 const std::vector<bool>& texts, const std::vector<std::uint32_t>* alsoWords,
                                 std::uint64_t seed) const {
  // FNV-1a over 64-bit lanes, then a final mix: fast, and 64 bits make a collision among a few
  // million states a one in a million chance.
  std::uint64_t h = 1469598103934665603ull ^ (seed * 0x9e3779b97f4a7c15ull);
  auto mix = [&](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  const std::size_t n = std::min(s.words.size(), hashWord_.size());
  // The word's index goes in the upper half, so a 7 at word 3 and a 7 at word 4 mix differently.
  for (std::size_t i = 0; i < n; ++i)
    if (hashWord_[i] && words[i])
      mix(static_cast<std::uint32_t>(s.words[i]) | (static_cast<std::uint64_t>(i) << 32));
  if (alsoWords)
    for (std::uint32_t i : *alsoWords)
      mix(static_cast<std::uint32_t>(s.words[i]) | (static_cast<std::uint64_t>(i) << 32));
  for (std::size_t at = objectEnd_; at + 1 < s.words.size(); at += 2) {
    // Absent keys add nothing, so a row that grew because another worker numbered a new key still
    // hashes the same.
    if (!s.words[at]) continue;
    std::size_t k = (at - objectEnd_) / 2;
    if (k < cosmeticKey_.size() && cosmeticKey_[k]) continue;
    mix((static_cast<std::uint64_t>(at) << 32) ^ 0x9e3779b97f4a7c15ull);
    mix(static_cast<std::uint32_t>(s.words[at + 1]) | (static_cast<std::uint64_t>(at) << 32));
  }
  for (std::size_t i = 0; i < s.texts.size(); ++i) {
    if (i < hashText_.size() && (!hashText_[i] || !texts[i])) continue;
    // The marker carries the text's index and parts neighbours: "ab" then "c" does not mix like
    // "a" then "bc".
    mix(0xabcdef0000000000ull | i);
    for (unsigned char c : s.texts[i]) mix(c);
  }
  for (const PendingStep& p : s.pending) {
    // Ambient steps come and go without deciding anything, and counting their remaining time would
    // make equal states look new.
    if (ambient_[p.component][static_cast<std::size_t>(p.step)]) continue;
    mix((static_cast<std::uint64_t>(p.component) << 32) | static_cast<std::uint32_t>(p.step));
    mix(static_cast<std::uint64_t>(p.in));
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

// Keeps just the words and texts that differ from base_. A word past the end of base_ is compared
// with 0, which is what unpack fills in there.
void StateCodec::pack(const Capture& s, Packed& out) const {
  out.words.clear();
  out.texts.clear();
  for (std::size_t i = 0; i < s.words.size(); ++i) {
    std::int32_t b = i < base_.words.size() ? base_.words[i] : 0;
    if (s.words[i] != b) out.words.emplace_back(static_cast<std::uint32_t>(i), s.words[i]);
  }
  for (std::size_t i = 0; i < s.texts.size(); ++i)
    if (s.texts[i] != base_.texts[i]) out.texts.emplace_back(static_cast<std::uint32_t>(i), s.texts[i]);
  out.pending = s.pending;
  // Packed states are kept in large numbers and bytes() counts capacity, so spare room is given
  // back.
  out.words.shrink_to_fit();
  out.texts.shrink_to_fit();
  out.pending.shrink_to_fit();
}

// The reverse of pack: base_ first, then the differences over it. A state packed by another worker
// can be read here because the layouts and base states agree.
void StateCodec::unpack(const Packed& p, Capture& out) const {
  out.words.assign(base_.words.begin(), base_.words.end());
  out.words.resize(wordCount(), 0);
  out.texts.resize(base_.texts.size());
  for (std::size_t i = 0; i < out.texts.size(); ++i)
    if (out.texts[i] != base_.texts[i]) out.texts[i] = base_.texts[i];
  for (const auto& [i, v] : p.words) {
    if (i >= out.words.size()) out.words.resize(i + 1, 0);
    out.words[i] = v;
  }
  for (const auto& [i, t] : p.texts) out.texts[i] = t;
  out.pending = p.pending;
}

// Names are fetched in number order up to k. The reference holds until a later call adds a name,
// since the vector may then move.
const std::string& StateCodec::keyName(std::size_t k) {
  while (localNames_.size() <= k) localNames_.push_back(keys_.name(static_cast<int>(localNames_.size())));
  return localNames_[k];
}

// Changes the captured state, not the host. Worker::finish calls it before hashing and packing, so
// states that differ only in the positions of a device out of reach become one. `keep` needs an
// entry for each device.
void StateCodec::resetDevices(Capture& s, const std::vector<bool>& keep) const {
  for (std::size_t d = 0; d < devices_.size(); ++d) {
    if (keep[d]) continue;
    for (std::uint32_t w : devices_[d].words) s.words[w] = base_.words[w];
  }
}

}  // namespace tobira::explore
