// Targets and text judged on a phone, over every object of a loaded scene and over each state
// the scene's tour shows.
#include "host/phone_fit.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "host/error.h"
#include "host/host.h"
#include "host/time.h"

namespace tobira {
namespace {

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  std::string s = buf;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

float widthOf(const Rect& r) {
  return r.right - r.left;
}
float heightOf(const Rect& r) {
  return r.top - r.bottom;
}
bool hasArea(const Rect& r) {
  return widthOf(r) > 0 && heightOf(r) > 0;
}
bool within(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

// A button as a player sees it in one state: where it takes taps and where it is drawn, both cut
// to the canvas and its ancestors' masks.
struct Spot {
  std::uint32_t index;
  std::uint32_t order;  // draw order: later lies above
  Rect hit, drawn;
};

class PhoneFit {
 public:
  PhoneFit(Host& host, const std::string& file, const PhoneRules& phone, std::vector<std::string>& problems)
      : host_(host), file_(file), phone_(phone), problems_(problems) {
    const Vec2 c = host.canvasSize();
    pxPerUnit_ = std::min(phone.width / c.x, phone.height / c.y);
    canvas_ = Rect{-c.x / 2, -c.y / 2, c.x / 2, c.y / 2};
    phoneName_ = number(phone.width) + " × " + number(phone.height) + " phone";
  }

  // Every object, shown or not: its labels and its button's own size.
  void checkObjects() {
    for (std::uint32_t r : host_.roots()) checkTree(r);
  }

  // The spots shown in the scene's present state.
  void checkState(const std::string& state) {
    std::vector<Spot> spots;
    std::vector<std::pair<std::uint32_t, Rect>> blockers;
    std::uint32_t order = 0;
    for (std::uint32_t r : host_.roots()) collect(r, canvas_, order, spots, blockers);
    // A spot wholly under a catcher drawn above it is out of reach: not a spot in this state.
    std::erase_if(spots, [&](const Spot& s) {
      return std::any_of(blockers.begin(), blockers.end(),
                         [&](const auto& b) { return b.first > s.order && within(s.hit, b.second); });
    });
    const float least = phone_.minTarget / pxPerUnit_;
    for (const Spot& s : spots) {
      const float w = widthOf(s.hit), h = heightOf(s.hit);
      if (w >= least && h >= least) continue;
      targetProblem(s.index, w, h, " in " + state + " (cut by the canvas or a mask)");
    }
    for (std::size_t a = 0; a < spots.size(); ++a)
      for (std::size_t b = a + 1; b < spots.size(); ++b) overlap(spots[a], spots[b], state);
  }

  // The state as it is, then with each hidden object that holds a button and whose parent is
  // shown, one at a time: the panels, cards and opened parts a tap shows.
  void checkWithHiddenParts(const std::string& state) {
    checkState(state);
    std::vector<std::uint32_t> hidden;
    for (std::uint32_t r : host_.roots()) findHidden(r, true, hidden);
    for (std::uint32_t i : hidden) {
      ObjectData* d = host_.data(host_.handle(i));
      d->active = true;
      checkState(state + " with " + echo(d->name) + " shown");
      d->active = false;
    }
  }

 private:
  void checkTree(std::uint32_t index) {
    const SceneObject o = host_.handle(index);
    const ObjectData* d = host_.data(o);
    if (!d) return;
    if (d->hasText) checkText(o, *d);
    if (takesTaps(*d)) {
      const Rect r = host_.hitRect(o);
      const float least = phone_.minTarget / pxPerUnit_;
      if (widthOf(r) < least || heightOf(r) < least) targetProblem(index, widthOf(r), heightOf(r), "");
    }
    for (std::uint32_t c : d->children) checkTree(c);
  }

  static bool takesTaps(const ObjectData& d) { return d.hasButton && d.button.hitTest == HitTest::Rect; }

  void checkText(SceneObject o, const ObjectData& d) {
    const std::string& v = d.text.value;
    // What the code fills in is a message, a hint or a figure; several words make a line to read.
    const bool read = v.empty() || v.find_first_of(" \n") != std::string::npos;
    const float units = d.text.size * host_.worldScale(o);
    const float px = units * pxPerUnit_;
    const float least = read ? phone_.minReadText : phone_.minText;
    if (px >= least - 0.01f) return;
    std::string at = units == d.text.size ? "" : " (" + number(units) + " units at its scale)";
    add(d.name, "text.size",
        number(d.text.size) + at + " is " + number(px) + " CSS px on a " + phoneName_ + "; " +
            (read ? "a line a player reads" : "a label") + " needs " + number(least) + " px (" +
            number(least / pxPerUnit_ / host_.worldScale(o)) + " here)");
  }

  void targetProblem(std::uint32_t index, float w, float h, const std::string& where) {
    if (!small_.insert(index).second) return;
    const ObjectData* d = host_.data(host_.handle(index));
    add(d->name, d->hitMargin == Vec2{} ? "size" : "hitMargin",
        "the tappable spot is " + number(w) + " × " + number(h) + " units (" + number(w * pxPerUnit_) +
            " × " + number(h * pxPerUnit_) + " CSS px on a " + phoneName_ + ")" + where + "; a thumb needs " +
            number(phone_.minTarget) + " px (" + number(phone_.minTarget / pxPerUnit_) +
            " units) each way: grow its hit margin or the object");
  }

  // Hit areas may overlap only where both are drawn: there the topmost takes the tap, as it always
  // did. A margin reaching into another spot takes taps that were that spot's, or leaves a tap to
  // draw order between two margins. Points of the overlap ask the host's own hit test, so that
  // what covers both (a panel, a spot drawn above) counts as it does for a finger.
  void overlap(const Spot& a, const Spot& b, const std::string& state) {
    const Rect both = a.hit.intersect(b.hit);
    if (!hasArea(both) || within(both, a.drawn.intersect(b.drawn))) return;
    const SceneObject sa = host_.handle(a.index), sb = host_.handle(b.index);
    SceneObject reaching, other;
    // Only where a margin is: the overlap less the part both draw, in up to four strips.
    const Rect core = both.intersect(a.drawn).intersect(b.drawn);
    std::vector<Rect> parts;
    if (!hasArea(core)) {
      parts.push_back(both);
    } else {
      parts = {{both.left, both.bottom, core.left, both.top},
               {core.right, both.bottom, both.right, both.top},
               {core.left, both.bottom, core.right, core.bottom},
               {core.left, core.top, core.right, both.top}};
      std::erase_if(parts, [](const Rect& r) { return !hasArea(r); });
    }
    constexpr int kSteps = 8;
    for (std::size_t k = 0; k < parts.size() * kSteps * kSteps && !reaching; ++k) {
      const Rect& part = parts[k / (kSteps * kSteps)];
      const float i = static_cast<float>(k % (kSteps * kSteps) / kSteps), j = static_cast<float>(k % kSteps);
      const Vec2 p{part.left + widthOf(part) * (i + 0.5f) / kSteps,
                   part.bottom + heightOf(part) * (j + 0.5f) / kSteps};
      const SceneObject now = host_.hitTest(p), drawn = host_.hitTestDrawn(p);
      if (!(now == sa || now == sb)) continue;
      if (drawn == sa || drawn == sb) {
        if (!(drawn == now)) reaching = now, other = drawn;  // a margin took the other's tap
      } else if (!a.drawn.contains(p) && !b.drawn.contains(p)) {
        reaching = now, other = now == sa ? sb : sa;  // two margins: draw order decides
      }
    }
    if (!reaching || !overlaps_.insert({reaching.index(), other.index()}).second) return;
    const ObjectData* r = host_.data(reaching);
    const ObjectData* o = host_.data(other);
    add(r->name, r->hitMargin == Vec2{} ? "size" : "hitMargin",
        "its hit area overlaps that of " + echo(o->name) + " in " + state + " (" + number(widthOf(both)) +
            " × " + number(heightOf(both)) + " units around " + number(both.centre().x) + ", " +
            number(both.centre().y) + "); keep each spot's hit area clear of the others'");
  }

  void collect(std::uint32_t index, Rect clip, std::uint32_t& order, std::vector<Spot>& spots,
               std::vector<std::pair<std::uint32_t, Rect>>& blockers) {
    const SceneObject o = host_.handle(index);
    const ObjectData* d = host_.data(o);
    if (!d || !d->active) return;
    const std::uint32_t at = order++;
    const Rect rect = host_.worldRect(o);
    if (takesTaps(*d)) {
      Spot s{index, at, host_.hitRect(o).intersect(clip), rect.intersect(clip)};
      if (hasArea(s.hit)) spots.push_back(s);
    }
    if (d->hasImage && d->image.blocksTaps) blockers.push_back({at, rect.intersect(clip)});
    const Rect inner = d->mask ? clip.intersect(rect) : clip;
    for (std::uint32_t c : d->children) collect(c, inner, order, spots, blockers);
  }

  bool holdsButton(std::uint32_t index) const {
    const ObjectData* d = host_.data(host_.handle(index));
    if (!d) return false;
    if (takesTaps(*d)) return true;
    return std::any_of(d->children.begin(), d->children.end(),
                       [&](std::uint32_t c) { return holdsButton(c); });
  }

  void findHidden(std::uint32_t index, bool parentShown, std::vector<std::uint32_t>& out) const {
    const ObjectData* d = host_.data(host_.handle(index));
    if (!d || !parentShown) return;
    if (!d->active) {
      if (holdsButton(index)) out.push_back(index);
      return;
    }
    for (std::uint32_t c : d->children) findHidden(c, true, out);
  }

  void add(const std::string& object, const std::string& field, const std::string& message) {
    problems_.push_back(printable(file_ + ": object " + echo(object) + ": field " + field + ": " + message));
  }

  Host& host_;
  const std::string& file_;
  const PhoneRules& phone_;
  std::vector<std::string>& problems_;
  float pxPerUnit_ = 1;
  Rect canvas_;
  std::string phoneName_;
  std::set<std::uint32_t> small_;
  std::set<std::pair<std::uint32_t, std::uint32_t>> overlaps_;
};

}  // namespace

void checkPhoneFit(Host& host, const std::string& file, const PhoneRules& phone, const SceneTour& tour,
                   std::vector<std::string>& problems) {
  if (!phone.enabled()) return;
  PhoneFit fit(host, file, phone, problems);
  fit.checkObjects();
  // What a player first meets: the scene once its opening fades and start steps have run.
  const std::string scene = host.currentScene();
  for (Micros t = 0; t < secondsToMicros(phone.settleSeconds) && host.currentScene() == scene;
       t += host.frameDuration())
    host.frame();
  if (host.currentScene() != scene) return;  // the scene moves on by itself: nothing stays to judge
  fit.checkWithHiddenParts("the scene as it opens");
  if (tour) tour(host, [&](const std::string& state) { fit.checkWithHiddenParts(state); });
}

}  // namespace tobira
