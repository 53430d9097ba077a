// The headless scene host: the frame and its phases, the object tree, components, taps, scenes.
#include "host/host.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <streambuf>

#include "host/error.h"
#include "host/scene_loader.h"

namespace tobira {

namespace {

void stampArrayLabels(Component& c) {
  // visitArray skips fields that are not arrays. The arrays are given the address of the label
  // inside the descriptor, so the field table must stay in place while components exist.
  for (const FieldInfo& f : c.descriptor().fields())
    visitArray(f.kind, f.address(c), [&](auto& array) { array.setLabel(&f.label); });
}

}  // namespace

// The settings file sits beside the save: when the save cannot be written either (a full disk,
// a read-only folder), the save's one warning says it all.
struct Host::SettingsWarnings : std::streambuf {
  explicit SettingsWarnings(Host& h) : host(h), out(this) {}
  // The character is reported as written even when it is dropped; returning eof would put the
  // stream in a failed state and silence later warnings too.
  int overflow(int c) override {
    if (c != traits_type::eof() && saveWorks()) host.warnings_->put(static_cast<char>(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (saveWorks()) host.warnings_->write(s, n);
    return n;
  }
  // Asked at each write rather than once, so the answer follows the state of the save store at
  // that moment.
  bool saveWorks() const { return host.store_ && host.store_->persistent(); }
  Host& host;
  std::ostream out;
};

Host::Host(HostOptions options)
    : warnings_(options.warnings ? options.warnings : &std::cerr),
      assets_(options.contentDir),
      platform_(std::move(options.platform)),
      ads_(options.ads ? std::move(options.ads) : std::make_unique<AdService>()),
      frameDuration_(options.frameDuration),
      holdScenes_(options.holdSceneChanges) {
  settingsPath_ = options.settingsPath;
  // With no path of its own the settings file is named after the save: "game.sav" gives
  // "game.sav.settings". If both paths are empty, settings() keeps the rows in memory.
  if (settingsPath_.empty() && !options.savePath.empty()) settingsPath_ = options.savePath + ".settings";
  // Asked now, not when the settings are first read: a save that cannot be kept is a wiring fault.
  if (!settingsPath_.empty() && !platform_.stores)
    throw FatalError("the store " + (options.savePath.empty() ? settingsPath_ : options.savePath) +
                     " is asked for on a platform that keeps no store");
  browser_ = platform_.openBrowser(*warnings_);
  store_ = platform_.openStore(options.savePath, *warnings_);
  // Remembered so that updateNotice speaks of a save in memory only when a save file was asked
  // for.
  wantsSave_ = !options.savePath.empty();
  objects_.reserve(2048);
  componentSlots_.reserve(256);
  tapQueue_.reserve(16);
}

Host::~Host() {
  // A clean quit does not wait for a retry delay; what still cannot be written is said.
  for (PreferenceStore* s : {store_.get(), settings_.get()}) {
    // settings_ is still null when nothing called settings() during the run.
    if (!s) continue;
    s->flush();
    if (s->failing() && s->dirty())
      *warnings_ << "warning: cannot write preference store " << s->path() << " at quit (" << s->failure()
                 << "); the changes made since it last could be written are lost\n"
                 << std::flush;
  }
  settings_.reset();  // before the warnings it may write to
}

namespace {
const char* const kSaveFailing = "Can't save right now. Keep the game open: it saves as soon as it can.";
const char* const kSettingsFailing = "Can't save your settings right now. Trying again.";
const char* const kSavedAgain = "Saved again. Your progress is safe.";
const char* const kSaveMemoryOnly =
    "This game can't be saved here. Your progress lasts until the game is closed.";
const char* const kSettingsMemoryOnly =
    "Your settings can't be saved here. They last until the game is closed.";
}  // namespace

// Picks the one notice to show, after the frame's commits so that it reflects their outcome. The
// memory-only message comes first while its time lasts, then a failing save, then failing
// settings, then the short message that saving works again.
void Host::updateNotice() {
  // A store that could not be opened for writing plays in memory for the whole run: said once.
  if (!saveMemoryOnlyTold_ && wantsSave_ && !store_->persistent()) {
    // Marking both as told keeps a second memory-only message from following for the settings.
    saveMemoryOnlyTold_ = settingsMemoryOnlyTold_ = true;  // the settings cannot fare better
    memoryOnly_ = kSaveMemoryOnly;
    memoryOnlyUntil_ = now_ + kMemoryOnlyFor;
  }
  if (!settingsMemoryOnlyTold_ && settings_ && !settingsPath_.empty() && !settings_->persistent()) {
    settingsMemoryOnlyTold_ = true;
    memoryOnly_ = kSettingsMemoryOnly;
    memoryOnlyUntil_ = now_ + kMemoryOnlyFor;
  }
  // The two counts are added, so a recovery of either store makes the sum differ from the one seen
  // last frame.
  const std::uint64_t recovered = store_->recoveries() + (settings_ ? settings_->recoveries() : 0);
  const char* text = "";
  if (memoryOnly_ && now_ < memoryOnlyUntil_) {
    text = memoryOnly_;
  } else if (store_->failing()) {
    text = kSaveFailing;
  } else if (settings_ && settings_->failing()) {
    text = kSettingsFailing;
  } else if (recovered != recoveriesSeen_) {
    noticeUntil_ = now_ + kSavedAgainFor;
    text = kSavedAgain;
  } else if (notice_ == kSavedAgain && now_ < noticeUntil_) {
    // Holds the message until its time is up. A new failure is tested earlier in the chain, so it
    // replaces this text at once.
    text = kSavedAgain;
  }
  // Updated even when another notice won above; a recovery that happened under it is then not
  // announced later.
  recoveriesSeen_ = recovered;
  // Only a change of text counts as a change to the drawn picture, so a steady notice causes no
  // redraw.
  if (text == notice_) return;
  notice_ = text;
  ++drawnChanges_;
}

// ---- The frame ----------------------------------------------------------------------------

void Host::frame() {
  frame(frameDuration_);
}

void Host::frame(Micros dt) {
  // A negative step counts as zero, so the clock does not run backwards.
  if (dt < 0) dt = 0;
  now_ += dt;
  frameTime_ = static_cast<float>(microsToSeconds(dt));
  ++frameCount_;

  // Input. Taps queued before the frame began; a tap queued by a handler waits for the next.
  // What their handlers schedule waits for a later frame's step phase.
  if (!tapQueue_.empty()) {
    // The destructor lifts the hold even when a tap handler throws; otherwise the scheduler would
    // stay held after the exception.
    struct Hold {
      Scheduler& s;
      ~Hold() { s.hold(false); }
    } hold{scheduler_};
    scheduler_.hold(true);
    // The count is fixed before any handler runs. With two taps queued and one added by a handler,
    // two are handled and erased and the third stays for the next frame.
    std::size_t n = tapQueue_.size();
    for (std::size_t i = 0; i < n; ++i) tap(tapQueue_[i]);
    tapQueue_.erase(tapQueue_.begin(), tapQueue_.begin() + static_cast<std::ptrdiff_t>(n));
  }

  // Start: components of objects shown this frame, in scene order.
  if (!unstarted_.empty()) {
    // The list is compacted in place: slots of inactive objects move to the front and wait,
    // started and dead ones drop out. The size is read anew each round, so components added by a
    // start() are looked at in this same pass.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
      std::uint32_t slot = unstarted_[i];
      Component* c = componentAt(slot);
      if (!c) continue;
      if (c->started_) continue;
      if (!activeInHierarchy(c->object_.index())) {
        unstarted_[kept++] = slot;
        continue;
      }
      // Set before the call, so a start() that throws is not run a second time.
      c->started_ = true;
      c->start();
    }
    unstarted_.resize(std::min(kept, unstarted_.size()));
  }

  // Per-frame steps, in scene order; components added meanwhile wait for their start.
  for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
    // An earlier update in this loop may have destroyed or hidden this component, so both are
    // checked right before the call.
    Component* c = componentAt(order_[i]);
    if (c && c->started_ && activeInHierarchy(c->object_.index())) c->update();
  }

  scheduler_.runDue(now_);
  scheduler_.release();

  // The change waits until input, starts, updates and due steps are over, since it destroys
  // objects those phases walk through. While scenes are held, the request simply stays pending.
  if (!pendingScene_.empty() && !holdScenes_) changeScene();
  // Destroyed components are freed only here, so one may destroy its own object from a handler or
  // update and still return normally.
  if (componentsDied_) compactComponents();
  // Committed after the scene change, so what the new scene's components stored while being
  // created belongs to this frame's commit.
  store_->commit();
  if (settings_) settings_->commit();
  updateNotice();
}

namespace {

// Whether two paths name one file (a link, a hard link, the same name spelt another way).
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  // Device and inode together identify a file. If either path does not exist yet, stat fails and
  // the two count as different.
  return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

PreferenceStore& Host::settings() {
  // Opened on first use; later calls return the same store, so the checks below and their warning
  // run once.
  if (!settings_) {
    if (!settingsPath_.empty() && sameFile(settingsPath_, store_->path())) {
      // Its rows would land in the save, and a new game would wipe them.
      *warnings_ << "warning: the settings file " << settingsPath_ << " is the saved game's file ("
                 << store_->path() << "); the settings are kept in memory only, for this run\n"
                 << std::flush;
      settings_ = PreferenceStore::inMemory();
    } else if (settingsPath_.empty()) {
      settings_ = PreferenceStore::inMemory();
    } else {
      // The filter must exist before the store is opened, because opening may already write to it,
      // and it has to outlive the store that holds its stream.
      settingsWarnings_ = std::make_unique<SettingsWarnings>(*this);
      settings_ = platform_.openStore(settingsPath_, settingsWarnings_->out);
    }
  }
  return *settings_;
}

// ---- Scenes -------------------------------------------------------------------------------

void Host::requestScene(std::string name) {
  // A later request in the same frame replaces an earlier one; only the last name is loaded.
  pendingScene_ = std::move(name);
}

void Host::loadSceneNow(const std::string& name) {
  std::string previous = currentScene_;
  // Raised before loading, so objects the loader makes carry the new serial and createComponents
  // can tell them from kept ones. A failed load restores the name but not the serial.
  ++sceneSerial_;
  currentScene_ = name;
  try {
    loadSceneFile(*this, name);
  } catch (...) {
    currentScene_ = previous;
    throw;
  }
}

void Host::changeScene() {
  std::string name = std::move(pendingScene_);
  // A moved-from string has no guaranteed content, so it is emptied explicitly. Clearing before
  // the load lets a request made by the new scene's create() stand for a later frame.
  pendingScene_.clear();
  // A kept object inside a scene's tree leaves it and lives on as a root.
  for (std::uint32_t i = 0; i < objects_.size(); ++i) {
    ObjectData& d = objects_[i];
    if (!d.alive || !d.kept || d.parent == kNoObject) continue;
    // An object below a kept ancestor stays where it is, as the ancestor carries it along. For
    // kept A with kept child B, only A is moved to the roots.
    bool rootKept = false;
    for (std::uint32_t p = d.parent; p != kNoObject; p = objects_[p].parent)
      if (objects_[p].kept) rootKept = true;
    if (rootKept) continue;
    auto& siblings = objects_[d.parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), i), siblings.end());
    d.parent = kNoObject;
    roots_.push_back(i);
  }
  // The roots to destroy are gathered first because destroyIndex removes entries from roots_.
  std::vector<std::uint32_t> doomed;
  for (std::uint32_t r : roots_)
    if (!objects_[r].kept) doomed.push_back(r);
  for (std::uint32_t r : doomed) destroyIndex(r);
  scheduler_.dropDead();
  // Run before the load, so the old scene's components are gone and their slots can be reused by
  // the new one.
  compactComponents();
  loadSceneNow(name);
}

// ---- Objects ------------------------------------------------------------------------------

SceneObject Host::createObject(std::string name, SceneObject parent) {
  std::uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace_back();
  }
  ObjectData& d = objects_[index];
  // The generation survives the reset of a reused entry. Without it, a handle to the former object
  // could match the new one.
  std::uint32_t generation = d.generation;
  d = ObjectData{};
  d.generation = generation;
  d.alive = true;
  d.name = std::move(name);
  d.scene = sceneSerial_;
  ++drawnChanges_;
  // Looked up only after objects_ may have grown, since growth would leave the pointer dangling.
  // An absent or destroyed parent makes the new object a root.
  const ObjectData* p = data(parent);
  if (p) {
    d.parent = parent.index();
    objects_[parent.index()].children.push_back(index);
  } else {
    roots_.push_back(index);
  }
  return SceneObject(this, index, generation);
}

SceneObject Host::handle(std::uint32_t index) const {
  if (index >= objects_.size() || !objects_[index].alive) return {};
  return SceneObject(const_cast<Host*>(this), index, objects_[index].generation);
}

SceneObject Host::find(std::string_view name) const {
  // Names need not be unique: the lowest index wins, and because indices are reused that need not
  // be the first in scene order.
  for (std::uint32_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].alive && objects_[i].name == name && activeInHierarchy(i)) return handle(i);
  return {};
}

SceneObject Host::findAny(std::string_view name) const {
  for (std::uint32_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].alive && objects_[i].name == name) return handle(i);
  return {};
}

bool Host::activeInHierarchy(std::uint32_t index) const {
  // One inactive ancestor hides the whole branch below it, so the walk goes up to the root.
  while (index != kNoObject) {
    const ObjectData& d = objects_[index];
    if (!d.alive || !d.active) return false;
    index = d.parent;
  }
  return true;
}

void Host::destroy(SceneObject o) {
  ObjectData* d = data(o);
  if (!d) return;
  if (d->parent != kNoObject) {
    auto& siblings = objects_[d->parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), o.index()), siblings.end());
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o.index()), roots_.end());
  }
  // Already detached, the object is treated as a root by destroyIndex, which then finds nothing
  // left to erase from roots_.
  d->parent = kNoObject;
  destroyIndex(o.index());
}

void Host::destroyIndex(std::uint32_t index) {
  // Children first; the list is taken because destruction edits it.
  std::vector<std::uint32_t> children = std::move(objects_[index].children);
  // Children keep their parent index while they are destroyed, so they skip the search through
  // roots_ meant for real roots.
  for (std::uint32_t c : children) destroyIndex(c);
  destroyComponents(index);
  ObjectData& d = objects_[index];
  if (d.parent == kNoObject) roots_.erase(std::remove(roots_.begin(), roots_.end(), index), roots_.end());
  d.alive = false;
  // Handles made with the old generation no longer match, even after the index is given to another
  // object.
  ++d.generation;
  ++drawnChanges_;
  d.children.clear();
  d.components.clear();
  freeObjects_.push_back(index);
}

void Host::destroyComponents(std::uint32_t objectIndex) {
  for (std::uint32_t slot : objects_[objectIndex].components) {
    ComponentSlot& s = componentSlots_[slot];
    if (!s.component) continue;
    // Moved aside rather than deleted, because the component may be the one whose method is
    // running. The slot reads empty from now on, which is how the frame's loops skip it.
    graveyard_.push_back(std::move(s.component));
    ++s.generation;
    dyingComponents_.push_back(slot);
    componentsDied_ = true;
  }
}

void Host::compactComponents() {
  auto dead = [this](std::uint32_t slot) { return componentSlots_[slot].component == nullptr; };
  order_.erase(std::remove_if(order_.begin(), order_.end(), dead), order_.end());
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), dead), unstarted_.end());
  // The destructors run here, after the lists have dropped the dead slots.
  graveyard_.clear();
  // Slots are reused only now, once no list of the frame still names them.
  freeComponents_.insert(freeComponents_.end(), dyingComponents_.begin(), dyingComponents_.end());
  dyingComponents_.clear();
  componentsDied_ = false;
}

void Host::keep(SceneObject o) {
  if (ObjectData* d = data(o)) d->kept = true;
}

// ---- Geometry -----------------------------------------------------------------------------

Vec2 Host::worldPosition(SceneObject o) const {
  const ObjectData* d = data(o);
  if (!d) return {};
  // Each step up applies that ancestor's scale, then its position. A local (10, 0) under a parent
  // at (100, 50) with scale 2 lands at (120, 50). The object's own scale does not move it.
  Vec2 p{d->position.x, d->position.y};
  for (std::uint32_t i = d->parent; i != kNoObject; i = objects_[i].parent) {
    const ObjectData& a = objects_[i];
    p = Vec2{a.position.x + p.x * a.scale, a.position.y + p.y * a.scale};
  }
  return p;
}

float Host::worldScale(SceneObject o) const {
  const ObjectData* d = data(o);
  if (!d) return 1;
  float s = d->scale;
  for (std::uint32_t i = d->parent; i != kNoObject; i = objects_[i].parent) s *= objects_[i].scale;
  return s;
}

Rect Host::worldRect(SceneObject o) const {
  const ObjectData* d = data(o);
  if (!d) return {};
  Vec2 p = worldPosition(o);
  float s = worldScale(o);
  float w = d->size.x * s, h = d->size.y * s;
  // The pivot is a fraction of the size, measured from the lower left. A 100 by 40 object at (200,
  // 100) with pivot (0.5, 0.5) spans 150 to 250 across and 80 to 120 up.
  float left = p.x - d->pivot.x * w, bottom = p.y - d->pivot.y * h;
  return Rect{left, bottom, left + w, bottom + h};
}

Rect Host::hitRect(SceneObject o) const {
  Rect r = worldRect(o);
  const ObjectData* d = data(o);
  if (!d || !d->hasButton) return r;
  const float s = worldScale(o);
  // Margins are in the object's own units and grow with it: a margin of 10 at world scale 2 adds
  // 20 on that side.
  return Rect{r.left - d->hitMargin.x * s, r.bottom - d->hitMargin.y * s, r.right + d->hitMargin.x * s,
              r.top + d->hitMargin.y * s};
}

Rect Host::clipRect(SceneObject o) const {
  // Bounds this large stand for no clipping, so the masks can be intersected without a special
  // case for the first.
  Rect clip{-1e30f, -1e30f, 1e30f, 1e30f};
  const ObjectData* d = data(o);
  if (!d) return clip;
  // The walk starts at the parent: an object's own mask cuts its children, not itself.
  for (std::uint32_t i = d->parent; i != kNoObject; i = objects_[i].parent)
    if (objects_[i].mask) clip = clip.intersect(worldRect(handle(i)));
  return clip;
}

// ---- Components ---------------------------------------------------------------------------

Component* Host::addComponent(SceneObject o, const Descriptor& desc) {
  ObjectData* d = data(o);
  if (!d) return nullptr;
  std::uint32_t slot;
  if (!freeComponents_.empty()) {
    slot = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(componentSlots_.size());
    componentSlots_.emplace_back();
  }
  ComponentSlot& s = componentSlots_[slot];
  s.component = desc.create();
  Component& c = *s.component;
  c.host_ = this;
  c.object_ = o;
  // The reference carries the slot's current generation. destroyComponents raises it, so a
  // reference to an earlier occupant fails in resolve.
  c.ref_ = ComponentRef(this, slot, s.generation);
  stampArrayLabels(c);
  d->components.push_back(slot);
  order_.push_back(slot);
  // Only queued here: create() is left to createComponents, once field values are set, and start()
  // to a frame in which the object is active.
  unstarted_.push_back(slot);
  return &c;
}

void Host::createComponents(int sceneSerial, std::string_view file) {
  // A scene can be built from text before it is the current one (a test, the fuzzer): its refusals
  // must still name the file they came from.
  creatingFile_ = file;
  // Clears the name on every way out, also when a create() throws, so later messages name the
  // current scene again.
  struct Reset {
    std::string& file;
    ~Reset() { file.clear(); }
  } reset{creatingFile_};
  // Walked by index with the size read each time, because a create() may add components and grow
  // order_. Those on objects of this same scene get their create() in this pass too.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Component* c = componentAt(order_[i]);
    if (!c || c->created_) continue;
    const ObjectData* d = data(c->object_);
    if (!d || d->scene != sceneSerial) continue;
    // Marked before the call, so neither a nested call nor a repeat after an exception creates it
    // twice.
    c->created_ = true;
    c->create();
  }
}

std::string Host::sceneFile() const {
  return creatingFile_.empty() ? "scenes/" + currentScene_ + ".json" : creatingFile_;
}

Component* Host::componentAt(std::uint32_t slot) const {
  return slot < componentSlots_.size() ? componentSlots_[slot].component.get() : nullptr;
}

Component* Host::resolve(ComponentRef r) const {
  if (r.index() >= componentSlots_.size()) return nullptr;
  const ComponentSlot& s = componentSlots_[r.index()];
  // Compares the whole reference, generation included, so a stale one does not reach the component
  // now in the slot.
  if (!s.component || s.component->ref_ != r) return nullptr;
  return s.component.get();
}

std::vector<Component*> Host::components() const {
  std::vector<Component*> out;
  for (std::uint32_t slot : order_)
    if (Component* c = componentAt(slot)) out.push_back(c);
  return out;
}

Component* Host::findComponent(std::string_view reference, std::string* error) const {
  std::string_view objectName, type = reference;
  // The first slash splits object from type: "Door/Lock" asks for a Lock on an object named Door,
  // while "Lock" alone accepts any object.
  auto slash = reference.find('/');
  if (slash != std::string_view::npos) {
    objectName = reference.substr(0, slash);
    type = reference.substr(slash + 1);
  }
  // Checked first, so a misspelt type gets its own message instead of looking like a component
  // that is absent from the scenes.
  if (!ComponentRegistry::instance().find(type)) {
    if (error) *error = "unknown component type " + std::string(type);
    return nullptr;
  }
  Component* found = nullptr;
  int count = 0;
  for (std::uint32_t slot : order_) {
    Component* c = componentAt(slot);
    if (!c || c->descriptor().typeName() != type) continue;
    if (!objectName.empty() && c->object_.name() != objectName) continue;
    if (!found) found = c;
    // Counting goes on after the first match, because an ambiguous reference is refused rather
    // than settled by order. Components of inactive objects count too.
    ++count;
  }
  if (!found) {
    if (error)
      *error = objectName.empty() ? "no " + std::string(type) + " in the loaded scenes"
                                  : "no " + std::string(type) + " on an object " + std::string(objectName);
    return nullptr;
  }
  if (count > 1) {
    if (error)
      *error = std::string(type) + " is on " + std::to_string(count) + " objects; name one as Object/" +
               std::string(type);
    return nullptr;
  }
  return found;
}

// ---- Taps ---------------------------------------------------------------------------------

void Host::queueTap(Vec2 canvasPoint) {
  tapQueue_.push_back(canvasPoint);
}

void Host::collectHits(std::uint32_t index, Vec2 p, Rect clip, bool margins, SceneObject* hit) const {
  const ObjectData& d = objects_[index];
  // Returning here leaves out the whole subtree, so children of an inactive object take no taps.
  if (!d.active) return;
  Rect rect = worldRect(handle(index));
  // The object itself is tested against its ancestors' clip; its own mask narrows only what its
  // children get.
  Rect inner = d.mask ? clip.intersect(rect) : clip;
  // Later siblings and children lie above: the last match in draw order wins. A button's margin
  // widens where it takes taps; a mask still cuts it off.
  if (clip.contains(p)) {
    const bool button = d.hasButton && d.button.hitTest == HitTest::Rect;
    // An image that blocks taps becomes the hit even without a button. press() then does nothing,
    // which keeps the tap from reaching what lies beneath.
    const bool blocks = d.hasImage && d.image.blocksTaps;
    if ((button && (margins && d.hitMargin != Vec2{} ? hitRect(handle(index)) : rect).contains(p)) ||
        (blocks && rect.contains(p)))
      *hit = handle(index);
  }
  // A child's margin cannot reach outside a masking parent, so the subtree need not be searched.
  if (d.mask && !rect.contains(p)) return;
  for (std::uint32_t c : d.children) collectHits(c, p, inner, margins, hit);
}

SceneObject Host::hitTest(Vec2 p) const {
  SceneObject hit;
  Rect all{-1e30f, -1e30f, 1e30f, 1e30f};
  // Roots are visited in order and share one result, so a hit in a later root replaces that of an
  // earlier one.
  for (std::uint32_t r : roots_) collectHits(r, p, all, true, &hit);
  return hit;
}

SceneObject Host::hitTestDrawn(Vec2 p) const {
  SceneObject hit;
  Rect all{-1e30f, -1e30f, 1e30f, 1e30f};
  // Same search without the margins, so a button is hit only inside its own rectangle.
  for (std::uint32_t r : roots_) collectHits(r, p, all, false, &hit);
  return hit;
}

SceneObject Host::tap(Vec2 p) {
  SceneObject o = hitTest(p);
  press(o);
  return o;
}

void Host::press(SceneObject button) {
  ObjectData* d = data(button);
  if (!d || !d->hasButton) return;
  // A handler may destroy the button or load a scene: run from a copy.
  std::vector<Binding> bindings = d->button.bindings;
  for (const Binding& b : bindings) {
    // Resolved just before each call: if an earlier handler destroyed this target, the binding is
    // skipped.
    Component* c = resolve(b.target);
    if (c && b.handler) b.handler->invoke(*c);
  }
}

// ---- Sounds -------------------------------------------------------------------------------

void Host::playOneShot(SceneObject, Sound clip) {
  if (clip.none()) return;
  std::size_t id = static_cast<std::size_t>(clip.id());
  // Grows with room to spare, so not each new clip causes a resize: id 10 on an empty table makes
  // 74 zeroed counters.
  if (id >= playCounts_.size()) playCounts_.resize(id + 64, 0);
  ++playCounts_[id];
  ++totalPlays_;
  // Without an audio output the play is still counted above, so the counters work in a headless
  // run.
  if (audio_ && !effectsMuted_) audio_->playOneShot(clip);
}

std::uint64_t Host::playCount(Sound clip) const {
  std::size_t id = static_cast<std::size_t>(clip.id());
  // A clip that is absent or has no counter yet reads as zero plays, and the table is not grown by
  // asking.
  return clip.none() || id >= playCounts_.size() ? 0 : playCounts_[id];
}

}  // namespace tobira
