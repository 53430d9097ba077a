// Where each part of the game's state sits among the words, and what the rules read there: the
// layout a codec builds from its host, and the rule lookups on a state laid out so.
#include <algorithm>
#include <stdexcept>

#include "app/explore_state.h"

namespace tobira::explore {

// Returns the index of `key`, giving a new key the next free one: the first key seen gets 0, the
// second 1. `names_` and `index_` grow together under the lock, so an index once given keeps its
// name. The workers share one table, so the numbers depend on which of them meets a key first.
int KeyTable::index(std::string_view key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = index_.find(std::string(key));
  if (it != index_.end()) return it->second;
  int i = static_cast<int>(names_.size());
  names_.emplace_back(key);
  index_.emplace(std::string(key), i);
  return i;
}

// Returns a copy made under the lock, since another worker adding a key may move the strings in
// `names_`. An index that was not given out throws std::out_of_range.
std::string KeyTable::name(int index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return names_.at(static_cast<std::size_t>(index));
}

int KeyTable::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(names_.size());
}

namespace {

bool listed(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// "Type.field" split in two.
std::pair<std::string, std::string> splitField(const std::string& ref) {
  // The split is at the first dot, so "A.b.c" gives "A" and "b.c". A reference with no dot, or
  // with nothing before or after it, is refused.
  auto dot = ref.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size())
    throw std::runtime_error("bad field reference " + ref + " (Type.field)");
  return {ref.substr(0, dot), ref.substr(dot + 1)};
}

}  // namespace

StateCodec::StateCodec(Host& host, const Rules& rules, KeyTable& keys)
    : host_(host), rules_(rules), keys_(keys) {
  // The order matters: layOut() fixes the slots and the totals that size the masks of the later
  // steps, and findRuleFields() sets `selectedWord_`, which findDevices() clears from the context.
  // The base capture comes last, once the layout is complete.
  layOut();
  markCosmetic();
  findRuleFields();
  findDevices();
  capture(base_);
}

// Every field of the scene's components, then its objects, parents before children.
void StateCodec::layOut() {
  for (Component* c : host_.components()) {
    const ObjectData* d = host_.data(c->object());
    // Components on objects of another scene get no slots, so their fields are no part of the laid
    // out state.
    if (d && d->scene == host_.sceneSerial()) comps_.push_back(c);
  }
  for (Component* c : comps_)
    for (const FieldInfo& f : c->descriptor().fields()) addField(*c, f);
  // Roots and children are pushed in reverse so that they pop in their own order, each object
  // followed by its whole subtree.
  std::vector<std::uint32_t> stack(host_.roots().rbegin(), host_.roots().rend());
  while (!stack.empty()) {
    std::uint32_t i = stack.back();
    stack.pop_back();
    const ObjectData* d = host_.data(host_.handle(i));
    if (!d || d->scene != host_.sceneSerial()) continue;
    Slot s{Kind::Object, nullptr, i, words_, kObjectWords, texts_, d->name};
    words_ += kObjectWords;
    if (d->hasText) ++texts_;
    slots_.push_back(std::move(s));
    for (auto c = d->children.rbegin(); c != d->children.rend(); ++c) stack.push_back(*c);
  }
  // Words from here on belong to the store, two for each key index; see store().
  objectEnd_ = words_;
  wordSlot_.assign(words_, 0);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    // Text slots own no words: their `word` is merely the total reached when they were added, and
    // belongs to the next slot that has words.
    if (s.kind == Kind::Text || s.kind == Kind::TextArray) continue;
    for (std::uint32_t k = 0; k < s.count; ++k) wordSlot_[s.word + k] = static_cast<std::uint32_t>(i);
  }
}

// What the hash leaves out: colours, texts on screen, the rules' cosmetic types, fields, objects
// and keys, and the ambient steps.
void StateCodec::markCosmetic() {
  hashWord_.assign(words_, true);
  hashText_.assign(texts_, true);
  for (const Slot& s : slots_) {
    if (s.kind == Kind::Object) {
      // Words 0 to 4 (shown, x, y, z, picture) stay in the hash.
      for (std::uint32_t w = 5; w < kObjectWords; ++w) hashWord_[s.word + w] = false;  // colour
      if (host_.data(host_.handle(s.object))->hasText) hashText_[s.text] = false;
      continue;
    }
    auto [type, field] = splitField(s.label);
    if (!listed(rules_.cosmeticTypes, type) && !listed(rules_.cosmeticFields, s.label)) continue;
    bool isText = s.kind == Kind::Text || s.kind == Kind::TextArray;
    for (std::uint32_t k = 0; k < s.count; ++k)
      (isText ? hashText_[s.text + k] : hashWord_[s.word + k]) = false;
  }
  // This drops the object's own words; its children and the fields of its components keep their
  // places in the hash.
  for (const std::string& name : rules_.cosmeticObjects) {
    SceneObject o = host_.findAny(name);
    if (!o) throw std::runtime_error("no object " + name + " in scene " + rules_.scene);
    for (const Slot& s : slots_)
      if (s.kind == Kind::Object && s.object == o.index())
        for (std::uint32_t w = 0; w < kObjectWords; ++w) hashWord_[s.word + w] = false;
  }
  for (const std::string& key : rules_.cosmeticKeys) {
    cosmeticKeyNames_.push_back(key);
    // Asking for the index also registers the key, so a cosmetic key has its number even before a
    // store holds it. The mask grows to fit: index 7 on an empty mask makes it 8 long, with just
    // the last entry true.
    std::size_t k = static_cast<std::size_t>(keys_.index(key));
    if (cosmeticKey_.size() <= k) cosmeticKey_.resize(k + 1, false);
    cosmeticKey_[k] = true;
  }
  // Indexed by a component's place in `comps_`, then by step number; both under-way checks rely on
  // this shape.
  ambient_.resize(comps_.size());
  for (std::size_t i = 0; i < comps_.size(); ++i) {
    const Descriptor& d = comps_[i]->descriptor();
    ambient_[i].resize(d.steps().size());
    for (std::size_t k = 0; k < d.steps().size(); ++k)
      ambient_[i][k] = listed(rules_.ambientSteps, d.typeName() + "." + d.steps()[k].name);
  }
}

// The view, the selection, the blocking fields and the ending.
void StateCodec::findRuleFields() {
  const Slot* view = slotOfField(rules_.viewField);
  if (!view || (view->kind != Kind::Text && view->kind != Kind::Int))
    throw std::runtime_error("the view field " + rules_.viewField +
                             " is not a text or int field of the scene");
  viewIsText_ = view->kind == Kind::Text;
  // Both places are stored, but view() reads just the one that `viewIsText_` selects.
  viewText_ = view->text, viewWord_ = view->word;
  selectedWord_ = wordOfField(rules_.selectedField);
  for (const std::string& f : rules_.blockedFields) {
    blockedWords_.push_back(wordOfField(f));
    // Blocking is kept in two forms: word indexes to ask a capture, and pointers into the
    // components to ask the running host without capturing. The slot is known to exist here and to
    // be an int, as wordOfField() throws otherwise.
    blockedLive_.push_back(static_cast<int*>(slotOfField(f)->at));
  }
  // An ending object takes precedence over an ending field. `endedLive_` is set in the field case
  // alone, which is how liveEnded() tells the two apart.
  if (!rules_.endedShown.empty()) {
    endedByObject_ = true;
    const Slot* at = objectSlot(rules_.endedShown);
    if (!at) throw std::runtime_error("no object " + rules_.endedShown + " in scene " + rules_.scene);
    endedWord_ = at->word;
    endedObject_ = at->object;
  } else {
    endedWord_ = wordOfField(rules_.endedField);
    endedLive_ = static_cast<int*>(slotOfField(rules_.endedField)->at);
  }
}

const StateCodec::Slot* StateCodec::objectSlot(const std::string& name) const {
  SceneObject o = host_.findAny(name);
  return o ? objectSlot(o) : nullptr;
}

// Gives nullptr for a null handle or an object without a slot. The pointer stays good after
// layOut(), as `slots_` no longer grows then.
const StateCodec::Slot* StateCodec::objectSlot(SceneObject o) const {
  for (const Slot& s : slots_)
    if (s.kind == Kind::Object && o && s.object == o.index()) return &s;
  return nullptr;
}

// Each device's position words, and the words its buttons are taken to read.
void StateCodec::findDevices() {
  // One entry is added for each rule device, in the same order, so a device number means the same
  // in both lists. The order of `words` is also the order of values in a position, which
  // placeDevice() writes back one by one.
  for (const Rules::Device& dev : rules_.devices) {
    DeviceWords d{dev.name, {}, dev.handlers};
    for (const std::string& ref : dev.fields) {
      const Slot* s = slotOfField(ref);
      if (s && s->kind == Kind::IntArray) {
        for (std::uint32_t k = 0; k < s->count; ++k) d.words.push_back(s->word + k);
        continue;
      }
      // Objects: whether each shows, and its picture (a light is on or off, a dial turns).
      auto [type, field] = splitField(ref);
      const FieldInfo* info = nullptr;
      for (Component* c : comps_) {
        if (c->descriptor().typeName() != type) continue;
        info = c->descriptor().findField(field);
        std::vector<SceneObject> objects;
        if (info && info->kind == FieldKind::ObjectArray)
          for (SceneObject o : *static_cast<Array<SceneObject>*>(info->address(*c))) objects.push_back(o);
        if (info && info->kind == FieldKind::Object)
          objects.push_back(*static_cast<SceneObject*>(info->address(*c)));
        for (SceneObject o : objects)
          if (const Slot* os = objectSlot(o)) {
            // Two words an object: shown at offset 0, picture at offset 4. A device of three
            // lights thus has positions of six values. Place and colour are left out, so a tap
            // that alters a hashed one of these is not a move inside the device.
            d.words.push_back(os->word);
            d.words.push_back(os->word + 4);
          }
      }
      if (!info) throw std::runtime_error("device " + dev.name + ": no field " + ref);
    }
    devices_.push_back(std::move(d));
  }
  // With no `deviceReads` every laid out word and text counts as context; otherwise all start out
  // and the fields of the listed types are put in.
  contextWord_.assign(words_, rules_.deviceReads.empty());
  contextText_.assign(texts_, rules_.deviceReads.empty());
  for (const Slot& s : slots_) {
    if (s.kind == Kind::Object || !listed(rules_.deviceReads, splitField(s.label).first)) continue;
    bool isText = s.kind == Kind::Text || s.kind == Kind::TextArray;
    for (std::uint32_t k = 0; k < s.count; ++k)
      (isText ? contextText_[s.text + k] : contextWord_[s.word + k]) = true;
  }
  // Cleared last, so that the selection stays out even when the whole state or its own component
  // type is read.
  contextWord_[selectedWord_] = false;
}

void StateCodec::addField(Component& c, const FieldInfo& f) {
  // Both running totals are recorded, but only the one matching the kind advances below. An int
  // array of 4 starting at word 10 takes words 10 to 13, and the next slot starts at 14. Array
  // sizes are read once, here, so the layout holds for arrays that keep their length.
  Slot s{Kind::Int, f.address(c), 0, words_, 1, texts_, f.label};
  switch (f.kind) {
    case FieldKind::Int:
      s.kind = Kind::Int;
      break;
    case FieldKind::Bool:
      s.kind = Kind::Bool;
      break;
    case FieldKind::Float:
      s.kind = Kind::Float;
      break;
    case FieldKind::IntArray:
      s.kind = Kind::IntArray;
      s.count = static_cast<std::uint32_t>(static_cast<Array<int>*>(s.at)->size());
      break;
    case FieldKind::FloatArray:
      s.kind = Kind::FloatArray;
      s.count = static_cast<std::uint32_t>(static_cast<Array<float>*>(s.at)->size());
      break;
    case FieldKind::Text:
      s.kind = Kind::Text;
      break;
    case FieldKind::TextArray:
      s.kind = Kind::TextArray;
      s.count = static_cast<std::uint32_t>(static_cast<Array<std::string>*>(s.at)->size());
      break;
    default:  // objects, pictures and sounds come from the scene and stay as loaded
      return;
  }
  bool isText = s.kind == Kind::Text || s.kind == Kind::TextArray;
  if (isText)
    texts_ += s.count;
  else
    words_ += s.count;
  // Despite its name, the list holds slot indexes, not words; the size before the push is the
  // index this slot is about to get.
  fieldWords_.emplace_back(f.label, static_cast<std::uint32_t>(slots_.size()));
  slots_.push_back(std::move(s));
}

// The first slot with this label wins when several components share a type. Kinds that addField()
// skips, such as objects, are not found, which is why findDevices() looks those up through the
// descriptors.
const StateCodec::Slot* StateCodec::slotOfField(const std::string& ref) const {
  for (const auto& [label, slot] : fieldWords_)
    if (label == ref) return &slots_[slot];
  return nullptr;
}

// Accepts plain int fields only: a bool or an int array is refused like a missing field, so
// callers may treat the slot's `at` as an int pointer.
std::uint32_t StateCodec::wordOfField(const std::string& ref) const {
  const Slot* s = slotOfField(ref);
  if (!s || s->kind != Kind::Int)
    throw std::runtime_error("no int field " + ref + " in scene " + rules_.scene);
  return s->word;
}

bool StateCodec::liveBlocked() const {
  return std::any_of(blockedLive_.begin(), blockedLive_.end(), [](const int* v) { return *v != 0; });
}

bool StateCodec::liveEnded() const {
  if (endedLive_) return *endedLive_ == rules_.endedValue;
  const ObjectData* d = host_.data(host_.handle(endedObject_));
  return d && d->active;
}

bool StateCodec::liveUnderWay() const {
  for (const Scheduler::Entry& e : host_.scheduler().entries()) {
    Component* c = e.target.get();
    auto at = std::find(comps_.begin(), comps_.end(), c);
    // Steps waiting on anything outside `comps_` do not count.
    if (at == comps_.end()) continue;
    const auto& steps = ambient_[static_cast<std::size_t>(at - comps_.begin())];
    // A step number outside the component's list counts as under way, since it cannot be looked up
    // as ambient.
    if (e.step < 0 || static_cast<std::size_t>(e.step) >= steps.size() ||
        !steps[static_cast<std::size_t>(e.step)])
      return true;
  }
  return false;
}

std::string StateCodec::view(const Capture& s) const {
  return viewIsText_ ? s.texts[viewText_] : std::to_string(s.words[viewWord_]);
}
int StateCodec::selected(const Capture& s) const {
  return s.words[selectedWord_];
}
bool StateCodec::blocked(const Capture& s) const {
  return std::any_of(blockedWords_.begin(), blockedWords_.end(),
                     [&](std::uint32_t w) { return s.words[w] != 0; });
}
bool StateCodec::ended(const Capture& s) const {
  return endedByObject_ ? s.words[endedWord_] != 0 : s.words[endedWord_] == rules_.endedValue;
}
bool StateCodec::underWay(const Capture& s) const {
  // The pending entries index `ambient_` directly, so the capture must come from a codec with this
  // same layout.
  return std::any_of(s.pending.begin(), s.pending.end(), [&](const PendingStep& p) {
    return !ambient_[p.component][static_cast<std::size_t>(p.step)];
  });
}

std::vector<std::pair<std::string, int>> StateCodec::store(const Capture& s, bool cosmeticToo) const {
  std::vector<std::pair<std::string, int>> out;
  // Each key index has a pair of words, a presence flag and the value. With `objectEnd_` at 100,
  // the pair at 106 is key 3 and its value is word 107. A flag of 0 means the key is absent, which
  // differs from a key present with value 0. The bound is this capture's own size, as the key
  // table may have grown since it was taken.
  for (std::size_t at = objectEnd_; at + 1 < s.words.size(); at += 2) {
    if (!s.words[at]) continue;
    std::string name = keys_.name(static_cast<int>((at - objectEnd_) / 2));
    if (!cosmeticToo && listed(cosmeticKeyNames_, name)) continue;
    out.emplace_back(std::move(name), s.words[at + 1]);
  }
  // Sorting by name makes the lists of two captures comparable whatever order the keys were
  // numbered in.
  std::sort(out.begin(), out.end());
  return out;
}

int StateCodec::intField(const Capture& s, const std::string& name) const {
  return s.words[wordOfField(name)];
}

// Both captures must have this codec's layout, as they are compared index by index. With
// `hashedOnly` the cosmetic parts are passed over, so what remains explains why two states hash
// apart. Texts shown by objects are not compared in either mode.
std::vector<std::string> StateCodec::differences(const Capture& a, const Capture& b, bool hashedOnly) const {
  std::vector<std::string> out;
  for (const Slot& s : slots_) {
    bool isText = s.kind == Kind::Text || s.kind == Kind::TextArray || false;
    if (s.kind == Kind::Object) {
      // The names follow the order of an object's words, so a change to that order or to
      // `kObjectWords` must be made here too.
      static const char* const parts[] = {"shown", "x", "y", "z", "picture", "r", "g", "b", "a"};
      for (std::uint32_t k = 0; k < kObjectWords; ++k) {
        std::uint32_t i = s.word + k;
        if (hashedOnly && !hashWord_[i]) continue;
        if (a.words[i] != b.words[i]) out.push_back(s.label + "." + parts[k]);
      }
      continue;
    }
    for (std::uint32_t k = 0; k < s.count; ++k) {
      if (isText) {
        std::uint32_t i = s.text + k;
        if (hashedOnly && !hashText_[i]) continue;
        if (a.texts[i] != b.texts[i])
          out.push_back(s.label + "[" + std::to_string(k) + "] " + a.texts[i] + " / " + b.texts[i]);
      } else {
        std::uint32_t i = s.word + k;
        if (hashedOnly && !hashWord_[i]) continue;
        if (a.words[i] != b.words[i])
          out.push_back(s.label + "[" + std::to_string(k) + "] " + std::to_string(a.words[i]) + " / " +
                        std::to_string(b.words[i]));
      }
    }
  }
  // The store is compared as a whole and reported as one entry, without the keys that differ.
  auto sa = store(a, !hashedOnly), sb = store(b, !hashedOnly);
  if (sa != sb) out.push_back("store");
  if (a.pending != b.pending) out.push_back("pending steps");
  return out;
}

}  // namespace tobira::explore
