// The look ahead's search: trial taps on a headless copy of the game, and the pictures they show.
#include "shell/lookahead_search.h"

#include <algorithm>
#include <ostream>

#include "shell/draw_list.h"

namespace tobira {
namespace {

// Long enough for a tap's chain to show where it leads: the title's start loads the game after
// 5 s; beyond that the copy has drifted too far from the game to be worth drawing.
constexpr int kTrialFrames = 6 * 60;
constexpr Micros kTrialFrame = 16'667;
constexpr int kCalmFrames = 3;
// A look ahead taken while something moves lets it finish before a trial tap: the garden's fade
// holds taps off for most of a second.
constexpr int kSettleFrames = 90;
// Pictures one tap into the scene a tap leads to come after everything of this scene's.
constexpr int kNextSceneDepth = 1 << 20;

// The objects of the scene load `serial`, parents before children, in drawing order.
void treeOrder(const Host& host, int serial, std::vector<std::uint32_t>* out) {
  out->clear();
  std::vector<std::uint32_t> stack(host.roots().rbegin(), host.roots().rend());
  while (!stack.empty()) {
    std::uint32_t i = stack.back();
    stack.pop_back();
    const ObjectData* d = host.data(host.handle(i));
    if (!d || d->scene != serial) continue;
    out->push_back(i);
    for (auto c = d->children.rbegin(); c != d->children.rend(); ++c) stack.push_back(*c);
  }
}

// The centres of the buttons a player can tap now, among `order`, and which is the back button's.
void tapsOf(const Host& host, const std::vector<std::uint32_t>& order, std::vector<Vec2>* out, int* back) {
  out->clear();
  *back = -1;
  const Vec2 c = host.canvasSize();
  const Rect canvas{-c.x / 2, -c.y / 2, c.x / 2, c.y / 2};
  for (std::uint32_t i : order) {
    SceneObject o = host.handle(i);
    const ObjectData& d = *host.data(o);
    if (!d.hasButton || d.button.hitTest != HitTest::Rect || !host.activeInHierarchy(i)) continue;
    Vec2 centre = host.worldRect(o).centre();
    if (!canvas.contains(centre) || !host.clipRect(o).contains(centre) || host.hitTest(centre) != o) continue;
    if (d.backKey) *back = static_cast<int>(out->size());
    out->push_back(centre);
  }
}

std::vector<Component*> sceneComponents(const Host& host) {
  std::vector<Component*> out;
  for (Component* c : host.components()) {
    const ObjectData* d = host.data(c->object());
    if (d && d->scene == host.sceneSerial()) out.push_back(c);
  }
  return out;
}

template <class T>
void saveArray(const Array<T>& a, GameSnapshot::Fields* f) {
  f->numbers.push_back(static_cast<double>(a.size()));
  for (const T& v : a) f->numbers.push_back(static_cast<double>(v));
}

void saveFields(Component& c, GameSnapshot::Fields* f) {
  f->type = &c.descriptor();
  for (const FieldInfo& info : c.descriptor().fields()) {
    void* at = info.address(c);
    switch (info.kind) {
      case FieldKind::Int:
        f->numbers.push_back(*static_cast<int*>(at));
        break;
      case FieldKind::Bool:
        f->numbers.push_back(*static_cast<bool*>(at) ? 1 : 0);
        break;
      case FieldKind::Float:
        f->numbers.push_back(*static_cast<float*>(at));
        break;
      case FieldKind::Text:
        f->texts.push_back(*static_cast<std::string*>(at));
        break;
      case FieldKind::IntArray:
        saveArray(*static_cast<Array<int>*>(at), f);
        break;
      case FieldKind::FloatArray:
        saveArray(*static_cast<Array<float>*>(at), f);
        break;
      case FieldKind::TextArray: {
        auto& a = *static_cast<Array<std::string>*>(at);
        f->numbers.push_back(static_cast<double>(a.size()));
        for (const std::string& s : a) f->texts.push_back(s);
        break;
      }
      default:  // objects, pictures and sounds come from the scene and stay as loaded
        break;
    }
  }
}

// Reads back what saveFields wrote; false when the shapes disagree.
class FieldReader {
 public:
  explicit FieldReader(const GameSnapshot::Fields& f) : f_(f) {}
  bool number(double* v) {
    if (n_ >= f_.numbers.size()) return false;
    *v = f_.numbers[n_++];
    return true;
  }
  bool text(std::string* v) {
    if (t_ >= f_.texts.size()) return false;
    *v = f_.texts[t_++];
    return true;
  }
  template <class T>
  bool array(Array<T>& a) {
    double n = 0;
    if (!number(&n)) return false;
    a.items().resize(static_cast<std::size_t>(n));
    for (T& v : a) {
      double x = 0;
      if (!number(&x)) return false;
      v = static_cast<T>(x);
    }
    return true;
  }

 private:
  const GameSnapshot::Fields& f_;
  std::size_t n_ = 0, t_ = 0;
};

bool loadFields(Component& c, const GameSnapshot::Fields& f) {
  if (&c.descriptor() != f.type) return false;
  FieldReader r(f);
  double n = 0;
  for (const FieldInfo& info : c.descriptor().fields()) {
    void* at = info.address(c);
    bool ok = true;
    switch (info.kind) {
      case FieldKind::Int:
        ok = r.number(&n), *static_cast<int*>(at) = static_cast<int>(n);
        break;
      case FieldKind::Bool:
        ok = r.number(&n), *static_cast<bool*>(at) = n != 0;
        break;
      case FieldKind::Float:
        ok = r.number(&n), *static_cast<float*>(at) = static_cast<float>(n);
        break;
      case FieldKind::Text:
        ok = r.text(static_cast<std::string*>(at));
        break;
      case FieldKind::IntArray:
        ok = r.array(*static_cast<Array<int>*>(at));
        break;
      case FieldKind::FloatArray:
        ok = r.array(*static_cast<Array<float>*>(at));
        break;
      case FieldKind::TextArray: {
        auto& a = *static_cast<Array<std::string>*>(at);
        ok = r.number(&n);
        a.items().resize(static_cast<std::size_t>(n));
        for (std::string& s : a) ok = ok && r.text(&s);
        break;
      }
      default:
        break;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string sizeKey(const std::string& path, const PictureSize& s) {
  const PixelBox& p = s.part;
  return path + " " + std::to_string(s.width) + "x" + std::to_string(s.height) + " " + std::to_string(p.x) +
         "," + std::to_string(p.y) + " " + std::to_string(p.w) + "x" + std::to_string(p.h);
}

std::size_t bytesOf(const PictureSize& s) {
  return static_cast<std::size_t>(s.part.w) * static_cast<std::size_t>(s.part.h) * 4;
}

bool GameSnapshot::takeGame(Host& live) {
  scene = live.currentScene();
  if (scene.empty()) return false;
  const std::vector<Component*> comps = sceneComponents(live);
  // A scene loads at the end of a frame and starts in the next: until then its state is the
  // file's, which the copy, already started, would take for the game's.
  for (const Component* c : comps)
    if (!c->started() && live.activeInHierarchy(c->object().index())) return false;
  store.clear();
  live.store().forEach([&](std::string_view key, int value) { store.emplace_back(std::string(key), value); });

  std::vector<std::uint32_t> order;
  treeOrder(live, live.sceneSerial(), &order);
  objects.clear();
  for (std::uint32_t i : order) {
    const ObjectData& d = *live.data(live.handle(i));
    objects.push_back(Object{d.name, d.active, d.position, d.hasImage,
                             d.image.picture.none() ? std::string() : d.image.picture.path(), d.image.color,
                             d.hasText, d.text.value});
  }
  tapsOf(live, order, &taps, &backTap);
  components.clear();
  for (Component* comp : comps) {
    components.emplace_back();
    saveFields(*comp, &components.back());
  }
  // What is under way goes on in the copy as it will here: a tap during a view's fade, say,
  // lands on the view the fade ends on.
  std::vector<Scheduler::Entry> steps = live.scheduler().entries();
  std::sort(steps.begin(), steps.end(), [](const Scheduler::Entry& a, const Scheduler::Entry& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  pending.clear();
  for (const Scheduler::Entry& e : steps) {
    auto at = std::find(comps.begin(), comps.end(), e.target.get());
    if (at == comps.end()) continue;  // a step of something already gone is dropped here too
    pending.push_back(
        Step{static_cast<std::size_t>(at - comps.begin()), e.step, std::max<Micros>(e.due - live.now(), 0)});
  }
  return true;
}

bool GameSnapshot::worthLooking() const {
  if (!taps.empty()) return true;
  return std::any_of(pending.begin(), pending.end(),
                     [](const Step& p) { return p.in < (kSettleFrames + kTrialFrames) * kTrialFrame; });
}

// A headless copy of the game, put into the live game's state before every trial tap.
class LookaheadSearch::Sandbox {
 public:
  Sandbox(const std::string& contentDir, const GameSnapshot& s, bool holdScenes) : scene_(s.scene) {
    HostOptions o;
    o.contentDir = contentDir;
    o.warnings = &quiet_;  // the copy's complaints are the live game's, already told
    o.holdSceneChanges = holdScenes;
    host_ = std::make_unique<Host>(std::move(o));
    for (const auto& [key, value] : s.store) host_->store().setInt(key, value);
    host_->loadSceneNow(s.scene);
    host_->frame(kTrialFrame);  // every start step runs, as in the live game long ago
    treeOrder(*host_, host_->sceneSerial(), &order_);
  }

  const std::string& scene() const { return scene_; }
  bool spoiled() const { return spoiled_; }

  // Puts the copy into the snapshot's state. False when the two no longer have the same shape.
  bool restore(const GameSnapshot& s) {
    if (spoiled_ || s.objects.size() != order_.size()) return false;
    if (held_) {
      // A trial that asked for another scene may have written the store on the way (a new game
      // wipes it); the copy goes on in this scene, so it takes the game's store back.
      host_->dropSceneRequest();
      host_->store().deleteAll();
      for (const auto& [key, value] : s.store) host_->store().setInt(key, value);
      host_->store().commit();
      held_ = false;
    }
    for (std::size_t i = 0; i < order_.size(); ++i) {
      ObjectData* d = host_->data(host_->handle(order_[i]));
      const GameSnapshot::Object& o = s.objects[i];
      if (!d || d->name != o.name) return false;
      d->active = o.active;
      d->position = o.position;
      d->hasImage = o.hasImage;
      d->image.picture = o.picture.empty() ? Picture() : host_->assets().picture(o.picture);
      d->image.color = o.color;
      d->hasText = o.hasText;
      d->text.value = o.text;
    }
    std::vector<Component*> comps = sceneComponents(*host_);
    if (comps.size() != s.components.size()) return false;
    for (std::size_t i = 0; i < comps.size(); ++i)
      if (!loadFields(*comps[i], s.components[i])) return false;
    host_->scheduler().clear();
    for (const GameSnapshot::Step& p : s.pending) {
      if (p.component >= comps.size()) return false;
      host_->scheduler().add(comps[p.component]->ref(), p.step, host_->now() + p.in);
    }
    return true;
  }

  // What is under way runs out first, as a player's tap usually comes after it has: its frames
  // are wanted before any tap's. False when it changed the scene (the copy is spoiled).
  bool settle(const GameSnapshot& s, std::vector<PictureWant>* wants, std::unordered_set<std::string>* seen) {
    if (s.pending.empty()) return true;
    const int serial = host_->sceneSerial();
    runUntilCalm(kSettleFrames, host_->drawnChanges(), s, false, wants, seen);
    if (host_->sceneSerial() == serial) return true;
    spoiled_ = true;
    return false;
  }

  // The copy's game as it stands, what is still pending and its buttons included.
  bool read(GameSnapshot* out) { return out->takeGame(*host_); }

  // One tap on the settled copy (none: the player waits), then frames until things calm down;
  // every picture shown on the way is wanted.
  void trial(const Vec2* tap, bool back, const GameSnapshot& s, std::vector<PictureWant>* wants,
             std::unordered_set<std::string>* seen) {
    const int serial = host_->sceneSerial();
    const std::uint64_t before = host_->drawnChanges();  // a tap can change what shows at once
    if (tap) host_->tap(*tap);
    back_ = back;
    runUntilCalm(kTrialFrames, before, s, true, wants, seen);
    back_ = false;
    if (host_->sceneSerial() != serial) spoiled_ = true;
  }

 private:
  // Frames until nothing is drawn anew and nothing is pending, or `most` frames; what they show
  // (drawn changes past `seenChanges`) is wanted, a tap's later frames after its first.
  void runUntilCalm(int most, std::uint64_t seenChanges, const GameSnapshot& s, bool deepen,
                    std::vector<PictureWant>* wants, std::unordered_set<std::string>* seen) {
    int depth = 0, calm = 0;
    for (int f = 0; f < most; ++f) {
      host_->frame(kTrialFrame);
      if (!host_->requestedScene().empty()) {  // held: what this scene shows ends here
        held_ = true;
        break;
      }
      if (host_->drawnChanges() == seenChanges) {
        if (host_->scheduler().size() == 0 && ++calm >= kCalmFrames) break;
        continue;
      }
      calm = 0;
      seenChanges = host_->drawnChanges();
      collect(s, depth, wants, seen);
      if (deepen) ++depth;
    }
  }

  void collect(const GameSnapshot& s, int depth, std::vector<PictureWant>* wants,
               std::unordered_set<std::string>* seen) {
    list_.build(*host_);
    for (const DrawRecord& r : list_.records()) {
      if (r.kind != DrawKind::Picture || r.layer != DrawLayer::Scene || r.color.a <= 0) continue;
      const AssetRecord* a = host_->assets().record(r.picture);
      if (!a || !isSvgPath(a->path)) continue;
      // Placed as the window will place it: what cannot be seen is not made.
      const Placement at = placePicture(r.rect, r.clip, s.viewport);
      if (at.shown.empty()) continue;
      const PictureSize size = withinTextureLimit(PictureSize(at.whole.w, at.whole.h, at.part), s.maxSize);
      if (!seen->insert(sizeKey(a->path, size)).second) continue;
      wants->push_back(PictureWant{a->path, size, depth, back_, std::nullopt});
    }
  }

  std::ostream quiet_{nullptr};
  std::string scene_;
  std::unique_ptr<Host> host_;
  std::vector<std::uint32_t> order_;
  DrawList list_;
  bool spoiled_ = false;
  bool held_ = false;  // a trial stopped at a held scene request
  bool back_ = false;  // the trial under way is the back button's
};

LookaheadSearch::LookaheadSearch(std::string contentDir, Options options)
    : contentDir_(std::move(contentDir)), options_(options) {}

LookaheadSearch::~LookaheadSearch() = default;

std::vector<PictureWant> LookaheadSearch::wanted(const GameSnapshot& job, const std::function<bool()>& stop) {
  std::vector<PictureWant> wants;
  try {
    wants = search(job, stop);
  } catch (...) {
    sandbox_.reset();  // a copy that failed half-way is in no state to be restored
    throw;
  }
  if (job.viewport == carriedFor_ && job.maxSize == carriedMax_) {
    std::unordered_set<std::string> listed;
    for (const PictureWant& w : wants) listed.insert(sizeKey(w.picture, w.size));
    for (PictureWant& w : carried_)
      if (listed.insert(sizeKey(w.picture, w.size)).second) wants.push_back(std::move(w));
  }
  carried_.clear();
  for (PictureWant& w : wants) {
    auto had = job.have.find(sizeKey(w.picture, w.size));
    w.held = had == job.have.end() ? std::nullopt : std::optional<std::size_t>(had->second);
  }
  return wants;
}

void LookaheadSearch::carry(std::vector<PictureWant> rest, const GameSnapshot& job) {
  carried_ = std::move(rest);
  carriedFor_ = job.viewport;
  carriedMax_ = job.maxSize;
}

std::vector<std::size_t> LookaheadSearch::keptFirst(const std::vector<PictureWant>& wants,
                                                    const GameSnapshot& job) {
  // Keeping holds nothing more, so only the held count against the limit here.
  std::vector<std::size_t> out;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < wants.size() && bytes <= job.byteLimit; ++i) {
    if (!wants[i].held) continue;
    bytes += *wants[i].held;
    out.push_back(i);
  }
  return out;
}

std::vector<PictureWant> LookaheadSearch::search(const GameSnapshot& job, const std::function<bool()>& stop) {
  std::vector<PictureWant> wants;
  std::unordered_set<std::string> seen;
  lookInto(job, options_.intoNextScene, stop, &wants, &seen);
  // What a tap shows at once comes first; the later frames of its chain after. Among those, the
  // back button's first: a view offers more close-ups than the budget holds, and the way back is
  // the tap a player makes most. Then the largest first: a small picture missed is made inside a
  // frame in a moment, a whole view is not.
  std::stable_sort(wants.begin(), wants.end(), [](const PictureWant& a, const PictureWant& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.back != b.back) return a.back;
    return bytesOf(a.size) > bytesOf(b.size);
  });
  return wants;
}

// The copy in the state `from`; false when there is none.
bool LookaheadSearch::readyFor(const GameSnapshot& from) {
  if (!sandbox_ || sandbox_->scene() != from.scene || !sandbox_->restore(from)) {
    sandbox_.reset();  // one copy of the game at a time
    sandbox_ = std::make_unique<Sandbox>(contentDir_, from, !options_.intoNextScene);
    if (!sandbox_->restore(from)) return false;
  }
  return true;
}

void LookaheadSearch::lookInto(const GameSnapshot& job, bool intoNextScene, const std::function<bool()>& stop,
                               std::vector<PictureWant>* wants, std::unordered_set<std::string>* seen) {
  // A tap that leads into another scene (the title's start) is followed one tap further there:
  // the first view of a scene is seen only for a moment before the player taps on.
  std::vector<GameSnapshot> entered;
  auto enter = [&] {
    GameSnapshot next;
    if (intoNextScene && sandbox_->read(&next)) {
      next.viewport = job.viewport;
      next.maxSize = job.maxSize;
      entered.push_back(std::move(next));
    }
    sandbox_.reset();
  };
  auto lookIntoEntered = [&] {
    for (const GameSnapshot& next : entered) {
      if (stop()) break;
      const std::size_t first = wants->size();
      lookInto(next, false, stop, wants, seen);
      for (std::size_t i = first; i < wants->size(); ++i) (*wants)[i].depth += kNextSceneDepth;
    }
  };
  // With something under way, it runs out once and the trials start from where it leaves the
  // game, with the buttons it leaves; otherwise from the live game.
  const GameSnapshot* from = &job;
  GameSnapshot settled;
  if (!job.pending.empty()) {
    if (!readyFor(job)) return;
    if (!sandbox_->settle(job, wants, seen)) {
      enter();
      lookIntoEntered();
      return;
    }
    if (!sandbox_->read(&settled)) {
      sandbox_.reset();
      return;
    }
    from = &settled;
  }
  // The back button goes first, so what it shows is wanted as its own even where another tap
  // shows it too.
  std::vector<const Vec2*> trials;
  const Vec2* back = from->backTap >= 0 && from->backTap < static_cast<int>(from->taps.size())
                         ? &from->taps[static_cast<std::size_t>(from->backTap)]
                         : nullptr;
  if (back) trials.push_back(back);
  for (const Vec2& tap : from->taps)
    if (&tap != back) trials.push_back(&tap);
  // With nothing to tap and something still to come (the title's start loading the game), the
  // trial is waiting for it.
  if (trials.empty() && !from->pending.empty()) trials.push_back(nullptr);
  for (const Vec2* tap : trials) {
    if (stop() || !readyFor(*from)) break;
    sandbox_->trial(tap, tap && tap == back, job, wants, seen);
    if (sandbox_->spoiled()) enter();
  }
  lookIntoEntered();
}

}  // namespace tobira
