// The scene host's internals: object data, the frame, taps, scene loads. The loader, the app and the
// front ends use this; game code sees only game_host.h.
#pragma once
#ifdef TOBIRA_GAME_CODE
#error "game code uses host/game_host.h, not the host's internals"
#endif
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets.h"
#include "host/component.h"
#include "host/game_host.h"
#include "host/math.h"
#include "host/object.h"
#include "host/platform.h"
#include "host/scheduler.h"
#include "host/services.h"
#include "host/store.h"
#include "host/time.h"

namespace tobira {

struct Image {
  Picture picture;
  Color color;
  bool blocksTaps = false;  // an image that catches taps (the input blocker is one)
};

struct Text {
  std::string value;
  float size = 32;
  Color color{0, 0, 0, 1};
};

struct Binding {
  ComponentRef target;
  const HandlerInfo* handler = nullptr;
  std::string label;  // "Component.Handler" as written in the scene file
};

enum class HitTest { Rect, Never };

struct Button {
  std::vector<Binding> bindings;  // run in this order on one tap
  HitTest hitTest = HitTest::Rect;
};

inline constexpr std::uint32_t kNoObject = 0xffffffffu;

// The canvas of a scene that gives none, and of the host before its first scene.
inline constexpr Vec2 kDefaultCanvas{720, 1280};

struct ObjectData {
  std::string name;
  std::uint32_t generation = 0;
  bool alive = false;
  bool active = true;
  bool kept = false;
  int scene = 0;  // serial of the scene load that made it
  std::uint32_t parent = kNoObject;
  std::vector<std::uint32_t> children;
  Vec3 position;
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 inside the size; children are placed relative to this point
  float scale = 1;
  bool mask = false;  // children are drawn and hit only inside this object's rectangle
  bool hasImage = false;
  Image image;
  bool hasText = false;
  Text text;
  bool hasButton = false;
  Button button;
  bool backKey = false;  // the device's back key taps this button (front ends)
  // How far a button's hit area reaches beyond its rectangle on each side, in its own units.
  Vec2 hitMargin;
  Sound music;  // loops while the object is shown (front end)
  std::vector<std::uint32_t> components;
};

// Receives one-shot plays as they happen (the front end's mixer); headless there is none.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual void playOneShot(Sound clip) = 0;
};

struct HostOptions {
  std::string contentDir = "content";
  // Where the platform keeps the save: a file's path, a key of the browser's storage. Empty: the
  // store lives in memory only. A place needs a platform that keeps stores (a FatalError otherwise).
  std::string savePath;
  // The player's settings, which a new game does not wipe; empty: beside the save, or in memory.
  std::string settingsPath;
  std::ostream* warnings = nullptr;  // standard error when null
  // The front end's platform (native/platform.h, the SDL window's, the web core's); the default
  // keeps every store in memory and records addresses.
  Platform platform;
  std::unique_ptr<AdService> ads;  // recording services when null
  Micros frameDuration = secondsToMicros(1.0 / 60);
  // A requested scene stays requested and is never loaded (a copy that looks no further than
  // its own scene, and reading the next would cost more than it tells).
  bool holdSceneChanges = false;
};

class Host final : public GameHost {
 public:
  explicit Host(HostOptions options);
  ~Host();  // a clean quit: pending store changes are committed

  AssetLibrary& assets() { return assets_; }
  PreferenceStore& store() override { return *store_; }
  PreferenceStore& settings() override;  // opened on first use
  Browser& browser() override { return *browser_; }
  AdService& ads() override { return *ads_; }
  Scheduler& scheduler() { return scheduler_; }
  std::ostream& warnings() { return *warnings_; }

  // Time.
  Micros now() const override { return now_; }
  Micros frameDuration() const { return frameDuration_; }
  void setFrameDuration(Micros dt) { frameDuration_ = dt; }
  float frameTime() const override { return frameTime_; }
  std::uint64_t frameCount() const { return frameCount_; }

  // One frame: advance the clock by dt, then input, start, per-frame, scheduled steps, scene
  // change, store commit.
  void frame();
  void frame(Micros dt);

  // Scenes. A requested load happens at the end of the current (or next) frame.
  void requestScene(std::string name) override;
  void loadSceneNow(const std::string& name);  // throws ContentError; nothing is created then
  const std::string& requestedScene() const { return pendingScene_; }  // empty: none
  void dropSceneRequest() { pendingScene_.clear(); }
  const std::string& currentScene() const override { return currentScene_; }
  int sceneSerial() const { return sceneSerial_; }
  Vec2 canvasSize() const { return canvas_; }
  Color background() const { return background_; }
  void setCanvas(Vec2 size, Color background) { canvas_ = size, background_ = background, ++drawnChanges_; }
  // What the player is told about saving, drawn over the game by every front end (the draw list's
  // notice layer): empty while every store writes; a line while one cannot; for a few seconds once
  // it can again, and at the start when a store can only be kept in memory this run.
  const char* saveNotice() const { return notice_; }
  static constexpr Micros kSavedAgainFor = 4'000'000;
  static constexpr Micros kMemoryOnlyFor = 8'000'000;
  // Counts real changes to what is drawn; a front end redraws only when it moved.
  std::uint64_t drawnChanges() const { return drawnChanges_; }
  void noteDrawnChange() { ++drawnChanges_; }

  // Objects.
  SceneObject createObject(std::string name, SceneObject parent = {});
  // Inline: game code reaches every object through this, many times a frame.
  ObjectData* data(SceneObject o) {
    if (o.host() != this || o.index() >= objects_.size()) return nullptr;
    ObjectData& d = objects_[o.index()];
    return d.alive && d.generation == o.generation() ? &d : nullptr;
  }
  const ObjectData* data(SceneObject o) const { return const_cast<Host*>(this)->data(o); }
  SceneObject handle(std::uint32_t index) const;
  SceneObject find(std::string_view name) const override;
  SceneObject findAny(std::string_view name) const;  // shown or hidden
  const std::vector<std::uint32_t>& roots() const { return roots_; }
  bool activeInHierarchy(std::uint32_t index) const;
  void destroy(SceneObject o);
  void keep(SceneObject o);

  // Geometry in canvas units (origin at the centre, y up).
  Vec2 worldPosition(SceneObject o) const;
  float worldScale(SceneObject o) const;
  Rect worldRect(SceneObject o) const;
  // Where a tap reaches the object's button: its rectangle grown by the hit margin.
  Rect hitRect(SceneObject o) const;
  // The part of the canvas in which the object may be seen and hit (masks of its ancestors).
  Rect clipRect(SceneObject o) const;

  // Components.
  Component* addComponent(SceneObject o, const Descriptor& d);  // create() is not called
  // create() of a fresh scene read from `file`, which a refusing component names.
  void createComponents(int sceneSerial, std::string_view file = {});
  // The scene file whose components are being made, else the current scene's.
  std::string sceneFile() const;
  Component* resolve(ComponentRef r) const;
  Component* componentAt(std::uint32_t slot) const;  // the live component in a slot, or null
  std::vector<Component*> components() const override;
  // A component by type name unique among the loaded scenes, or "Object/Type". Null with a
  // reason in `error` otherwise.
  Component* findComponent(std::string_view reference, std::string* error) const;

  // Taps. queueTap delivers in the next frame's input phase; tap runs the handlers at once.
  void queueTap(Vec2 canvasPoint);
  // Moves the taps queued for the next frame into `out` (a recording front end delivers them
  // itself, between frames).
  std::size_t queuedTaps() const { return tapQueue_.size(); }
  void takeQueuedTaps(std::vector<Vec2>* out) {
    out->insert(out->end(), tapQueue_.begin(), tapQueue_.end());
    tapQueue_.clear();
  }
  SceneObject tap(Vec2 canvasPoint);
  SceneObject hitTest(Vec2 canvasPoint) const;
  // The same on the drawn rectangles alone, as if no button had a hit margin.
  SceneObject hitTestDrawn(Vec2 canvasPoint) const;
  void press(SceneObject button);

  // Sounds.
  void playOneShot(SceneObject from, Sound clip);
  std::uint64_t playCount(Sound clip) const;
  std::uint64_t totalPlays() const override { return totalPlays_; }
  void setAudioOut(AudioOut* out) { audio_ = out; }
  // Muted one-shots are still counted, only not heard; music is not a one-shot.
  void setEffectsMuted(bool muted) override { effectsMuted_ = muted; }
  bool effectsMuted() const { return effectsMuted_; }

 private:
  void destroyIndex(std::uint32_t index);
  void changeScene();
  void compactComponents();
  void destroyComponents(std::uint32_t objectIndex);
  void updateNotice();
  void collectHits(std::uint32_t index, Vec2 p, Rect clip, bool margins, SceneObject* hit) const;

  std::ostream* warnings_;
  AssetLibrary assets_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<PreferenceStore> settings_;
  std::string settingsPath_;
  struct SettingsWarnings;
  std::unique_ptr<SettingsWarnings> settingsWarnings_;
  Platform platform_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<AdService> ads_;
  Scheduler scheduler_;
  AudioOut* audio_ = nullptr;
  bool effectsMuted_ = false;

  Micros now_ = 0;
  Micros frameDuration_;
  float frameTime_ = 0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t drawnChanges_ = 0;
  const char* notice_ = "";
  std::uint64_t recoveriesSeen_ = 0;
  Micros noticeUntil_ = 0;
  bool wantsSave_ = false;
  bool saveMemoryOnlyTold_ = false, settingsMemoryOnlyTold_ = false;
  const char* memoryOnly_ = nullptr;
  Micros memoryOnlyUntil_ = 0;

  std::string currentScene_;
  std::string creatingFile_;  // set only inside createComponents
  std::string pendingScene_;
  bool holdScenes_ = false;
  int sceneSerial_ = 0;
  Vec2 canvas_ = kDefaultCanvas;
  Color background_{0.227f, 0.165f, 0.118f, 1};

  std::vector<ObjectData> objects_;
  std::vector<std::uint32_t> freeObjects_;
  std::vector<std::uint32_t> roots_;

  struct ComponentSlot {
    std::unique_ptr<Component> component;
    std::uint32_t generation = 0;
  };
  std::vector<ComponentSlot> componentSlots_;
  std::vector<std::uint32_t> freeComponents_;
  std::vector<std::uint32_t> order_;  // live components in scene order
  std::vector<std::uint32_t> unstarted_;
  bool componentsDied_ = false;
  // Destroyed components wait here until the frame ends: one may be running when it dies.
  std::vector<std::unique_ptr<Component>> graveyard_;
  std::vector<std::uint32_t> dyingComponents_;

  std::vector<Vec2> tapQueue_;
  std::vector<std::uint64_t> playCounts_;
  std::uint64_t totalPlays_ = 0;
};

}  // namespace tobira
