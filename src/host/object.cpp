// Scene object handles: every operation goes through the host and reads absent once destroyed.
#include "host/object.h"

#include "host/host.h"

namespace tobira {

namespace {
const std::string kNoName;
}

bool SceneObject::exists() const {
  return host_ && host_->data(*this) != nullptr;
}

const std::string& SceneObject::name() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d ? d->name : kNoName;
}

SceneObject SceneObject::parent() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d || d->parent == kNoObject) return {};
  return host_->handle(d->parent);
}

void SceneObject::setActive(bool active) const {
  if (ObjectData* d = host_ ? host_->data(*this) : nullptr) d->active = active;
}

bool SceneObject::activeSelf() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->active;
}

bool SceneObject::activeInHierarchy() const {
  return exists() && host_->activeInHierarchy(index_);
}

Vec3 SceneObject::localPosition() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d ? d->position : Vec3{};
}

void SceneObject::setLocalPosition(Vec3 p) const {
  if (ObjectData* d = host_ ? host_->data(*this) : nullptr) d->position = p;
}

bool SceneObject::hasImage() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->hasImage;
}

Picture SceneObject::picture() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->hasImage ? d->image.picture : Picture();
}

void SceneObject::setPicture(Picture p) const {
  if (ObjectData* d = host_ ? host_->data(*this) : nullptr) {
    d->hasImage = true;
    d->image.picture = p;
  }
}

Color SceneObject::color() const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  return d && d->hasImage ? d->image.color : Color{};
}

void SceneObject::setColor(Color c) const {
  if (ObjectData* d = host_ ? host_->data(*this) : nullptr) {
    d->hasImage = true;
    d->image.color = c;
  }
}

void SceneObject::setText(std::string_view text) const {
  if (ObjectData* d = host_ ? host_->data(*this) : nullptr) {
    d->hasText = true;
    d->text.value.assign(text);
  }
}

Component* SceneObject::componentOfType(std::string_view typeName) const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d) return nullptr;
  for (std::uint32_t slot : d->components) {
    Component* c = host_->componentAt(slot);
    if (c && c->descriptor().typeName() == typeName) return c;
  }
  return nullptr;
}

Component* SceneObject::componentWith(const Descriptor& type) const {
  const ObjectData* d = host_ ? host_->data(*this) : nullptr;
  if (!d) return nullptr;
  for (std::uint32_t slot : d->components) {
    Component* c = host_->componentAt(slot);
    if (c && &c->descriptor() == &type) return c;
  }
  return nullptr;
}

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
