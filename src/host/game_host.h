// What game code may ask of the host: objects by name, the store, the services, scenes, time.
// Objects are shown, moved, drawn and sounded through their handles (object.h); steps are
// scheduled through the component (component.h). The rest of the host is for the loader, the
// app and the front ends (host.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets.h"
#include "host/component.h"
#include "host/math.h"
#include "host/object.h"
#include "host/services.h"
#include "host/store.h"
#include "host/time.h"

namespace tobira {

class GameHost {
 public:
  virtual PreferenceStore& store() = 0;
  // The player's settings, beside the save: a new game's wipe of the store leaves them.
  virtual PreferenceStore& settings() = 0;
  virtual Browser& browser() = 0;
  virtual AdService& ads() = 0;

  virtual SceneObject find(std::string_view name) const = 0;  // active in the hierarchy, any loaded scene
  // Live components of every loaded scene, in scene order.
  virtual std::vector<Component*> components() const = 0;

  // A requested load happens at the end of the current (or next) frame.
  virtual void requestScene(std::string name) = 0;
  virtual const std::string& currentScene() const = 0;

  virtual Micros now() const = 0;
  virtual float frameTime() const = 0;  // of the current frame, in seconds

  // One-shot plays so far; muted plays still count, they are only not heard.
  virtual std::uint64_t totalPlays() const = 0;
  virtual void setEffectsMuted(bool muted) = 0;

 protected:
  GameHost() = default;
  ~GameHost() = default;
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;
};

}  // namespace tobira
