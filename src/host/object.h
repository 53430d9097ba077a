// Scene objects: a tree per scene, reached through generation-checked handles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/assets.h"
#include "host/math.h"

namespace tobira {

class Host;
class Component;
class Descriptor;

// A handle to a scene object. It reads as absent once the object is destroyed (the slot's
// generation moves on), so a stale handle can never reach another object. Operations on an
// absent handle do nothing and reads return defaults: the game treats a vanished object as gone.
class SceneObject {
 public:
  SceneObject() = default;
  SceneObject(Host* host, std::uint32_t index, std::uint32_t generation)
      : host_(host), index_(index), generation_(generation) {}

  bool exists() const;
  explicit operator bool() const { return exists(); }
  bool operator==(const SceneObject& o) const {
    return host_ == o.host_ && index_ == o.index_ && generation_ == o.generation_;
  }

  const std::string& name() const;
  SceneObject parent() const;

  // Show and hide. Active in hierarchy means this object and all its ancestors are active.
  void setActive(bool active) const;
  void show() const { setActive(true); }
  void hide() const { setActive(false); }
  bool activeSelf() const;
  bool activeInHierarchy() const;

  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p) const;
  void setLocalPosition(float x, float y, float z) const { setLocalPosition(Vec3{x, y, z}); }

  // Image: a picture and a colour with opacity. Objects without an image read none / white.
  bool hasImage() const;
  Picture picture() const;
  void setPicture(Picture p) const;
  Color color() const;
  void setColor(Color c) const;

  void setText(std::string_view text) const;
  void setTextColor(Color c) const;  // objects without a text read and write nothing
  Color textColor() const;

  Vec2 size() const;
  void setSize(Vec2 size) const;
  bool hasButton() const;
  // Children in draw order; an index past the end reads as absent.
  std::size_t childCount() const;
  SceneObject child(std::size_t i) const;
  // In canvas units; the part of the canvas where the object can be seen (its ancestors' masks).
  Rect worldRect() const;
  Rect clipRect() const;

  // The first component of type T on this object, or nullptr. Never keep the pointer: keep the
  // object handle and ask again, so a destroyed object reads as absent.
  template <class T>
  T* component() const;
  Component* componentWith(const Descriptor& type) const;
  Component* componentOfType(std::string_view typeName) const;

  // Taps pass through to what lies beneath: neither a button nor the picture takes them.
  void letTapsThrough() const;

  // Survive scene loads.
  void keepAcrossScenes() const;
  void destroy() const;

  // Plays a clip once on this object's sound player, overlapping what already plays.
  void playOneShot(Sound clip) const;

  Host* host() const { return host_; }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }

 private:
  Host* host_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// The sound player on an object: what the game keeps as its audio source.
class SoundPlayer {
 public:
  SoundPlayer() = default;
  explicit SoundPlayer(SceneObject owner) : owner_(owner) {}
  void playOneShot(Sound clip) const { owner_.playOneShot(clip); }
  SceneObject owner() const { return owner_; }

 private:
  SceneObject owner_;
};

}  // namespace tobira
