// Scene object handles: every operation goes through the host and reads absent once destroyed.
#include "host/object.h"

#include <algorithm>

#include "host/host.h"

namespace tobira {

namespace {
// name() returns a reference, so an absent object needs a string that outlives the call; a local
// empty string would leave the caller with a dangling reference.
const std::string kNoName;

// A channel of 1.3 is drawn as 1 and one of -0.2 as 0.
float drawn(float channel) {
  return std::clamp(channel, 0.0f, 1.0f);
}

// Drawing clamps every channel: an opacity going on below 0 or above 1 changes nothing seen.
bool drawnAlike(const Color& a, const Color& b) {
  // Compares what would be drawn, not what is stored: opacities 1.2 and 1.5 are alike, 0.9 and 1.2
  // are not.
  return drawn(a.r) == drawn(b.r) && drawn(a.g) == drawn(b.g) && drawn(a.b) == drawn(b.b) &&
         drawn(a.a) == drawn(b.a);
}
}  // namespace

// A default-made handle has no host, so that is tested before the lookup. Host::data then wants a
// live slot of the same generation: a handle of generation 3 reads absent once its slot has moved
// on to 4.
bool SceneObject::exists() const {
  return host_ && host_->data(*this) != nullptr;
}

const std::string& SceneObject::name() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d ? d->name : kNoName;
}

// A root and an absent object give the same answer, an empty handle.
SceneObject SceneObject::parent() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || d->parent == kNoObject) return {};
  return host_->handle(d->parent);
}

// Changes only this object's own flag; a hidden ancestor still hides it. Writing the value it
// already has returns early, since drawnChanges() counts real changes and a front end redraws when
// it moves.
void SceneObject::setActive(bool active) const {
  ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || d->active == active) return;
  d->active = active;
  host_->noteDrawnChange();
}

bool SceneObject::activeSelf() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->active;
}

// The host's version takes a bare index and so cannot see a stale handle. Without exists() first,
// a reused slot would answer for another object.
bool SceneObject::activeInHierarchy() const {
  return exists() && host_->activeInHierarchy(index_);
}

Vec3 SceneObject::localPosition() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d ? d->position : Vec3{};
}

void SceneObject::setLocalPosition(Vec3 p) const {
  ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || d->position == p) return;
  d->position = p;
  host_->noteDrawnChange();
}

bool SceneObject::hasImage() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->hasImage;
}

Picture SceneObject::picture() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->hasImage ? d->image.picture : Picture();
}

// An object without an image gets one here, even when the picture equals the default one; hence
// hasImage is tested before the pictures are compared.
void SceneObject::setPicture(Picture p) const {
  ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || (d->hasImage && d->image.picture == p)) return;
  d->hasImage = true;
  d->image.picture = p;
  host_->noteDrawnChange();
}

Color SceneObject::color() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->hasImage ? d->image.color : Color{};
}

void SceneObject::setColor(Color c) const {
  ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d) return;
  // Worked out before the two writes below, which would make the old state unreadable. A fade
  // going on from 1.0 to 1.4 is stored but asks for no redraw; a first image always does.
  bool seen = !d->hasImage || !drawnAlike(d->image.color, c);
  d->hasImage = true;
  d->image.color = c;  // kept unclamped: the game reads back what it wrote
  if (seen) host_->noteDrawnChange();
}

void SceneObject::setText(std::string_view text) const {
  ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || (d->hasText && d->text.value == text)) return;
  d->hasText = true;
  d->text.value.assign(text);
  host_->noteDrawnChange();
}

// Unlike setColor, this does not create what it colours: without a text the colour is dropped.
void SceneObject::setTextColor(Color c) const {
  ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || !d->hasText) return;
  const bool seen = !drawnAlike(d->text.color, c);
  d->text.color = c;
  if (seen) host_->noteDrawnChange();
}

Color SceneObject::textColor() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->hasText ? d->text.color : Color{};
}

Vec2 SceneObject::size() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d ? d->size : Vec2{};
}

void SceneObject::setSize(Vec2 size) const {
  ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || (d->size.x == size.x && d->size.y == size.y)) return;
  d->size = size;
  host_->noteDrawnChange();
}

// An object that went through letTapsThrough has the flag set but HitTest::Never, and so reads as
// having no button.
bool SceneObject::hasButton() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->hasButton && d->button.hitTest != HitTest::Never;
}

std::size_t SceneObject::childCount() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d ? d->children.size() : 0;
}

SceneObject SceneObject::child(std::size_t i) const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || i >= d->children.size()) return {};
  return host_->handle(d->children[i]);
}

Rect SceneObject::worldRect() const {
  return exists() ? host_->worldRect(*this) : Rect{};
}

Rect SceneObject::clipRect() const {
  return exists() ? host_->clipRect(*this) : Rect{};
}

// Goes through the slots in the object's own order and returns the first match. A slot may hold no
// live component, so the pointer is tested before its descriptor is read.
Component* SceneObject::componentOfType(std::string_view typeName) const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d) return nullptr;
  for (std::uint32_t slot : d->components) {
    Component* c = host_->componentAt(slot);
    if (c && c->descriptor().typeName() == typeName) return c;
  }
  return nullptr;
}

// Compares descriptors by address, not by name, so the caller must pass the very Descriptor that
// the component returns.
Component* SceneObject::componentWith(const Descriptor& type) const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d) return nullptr;
  for (std::uint32_t slot : d->components) {
    Component* c = host_->componentAt(slot);
    if (c && &c->descriptor() == &type) return c;
  }
  return nullptr;
}

// Existing bindings stay in place; only the hit test is turned off. Nothing looks different
// afterwards, so no drawn change is noted.
void SceneObject::letTapsThrough() const {
  if (ObjectData* d = host_ ? host_->data(*this) : nullptr) {
    d->hasButton = true;
    d->button.hitTest = HitTest::Never;
    d->image.blocksTaps = false;
  }
}

void SceneObject::keepAcrossScenes() const {
  if (host_) host_->keep(*this);
}

void SceneObject::destroy() const {
  if (host_) host_->destroy(*this);
}

void SceneObject::playOneShot(Sound clip) const {
  if (exists()) host_->playOneShot(*this, clip);
}

}  // namespace tobira
