// Which pictures the player's next taps would show: every tap the player could make now is tried
// on a headless copy of the game, and what it would draw, placed as the output places it, is
// listed. A front end rasterizes the list ahead of need; this part speaks no platform.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/host.h"
#include "shell/placement.h"
#include "shell/viewport.h"

namespace tobira {

// The live game's state as far as what it shows next depends on it, taken on the main thread.
struct GameSnapshot {
  struct Object {
    std::string name;
    bool active = true;
    Vec3 position;
    bool hasImage = false;
    std::string picture;  // content path, empty for none
    Color color;
    bool hasText = false;
    std::string text;
  };
  struct Fields {
    const Descriptor* type = nullptr;
    std::vector<double> numbers;  // int, bool and float fields, and their arrays, in table order
    std::vector<std::string> texts;
  };
  // A scheduled step of one of the scene's components: a chain or an animation under way.
  struct Step {
    std::size_t component = 0;  // index in `components`
    int step = 0;
    Micros in = 0;  // due this long after the snapshot
  };
  std::string scene;
  std::vector<std::pair<std::string, int>> store;
  std::vector<Object> objects;  // the scene's objects, tree order
  std::vector<Fields> components;
  std::vector<Step> pending;  // in the order they would run
  std::vector<Vec2> taps;     // canvas points of the buttons the player can tap now
  // Which of `taps` is the back button's (none: -1). It is the tap a player makes most, so what
  // it shows is made before the close-ups a view offers.
  int backTap = -1;
  Viewport viewport;   // where the output draws the canvas
  int maxSize = 4096;  // the output's largest texture side
  // What the output may hold of what the look ahead wants, in bytes.
  std::size_t byteLimit = 0;
  // Pictures the output holds already (sizeKey), kept and not made again, and the bytes each holds.
  std::unordered_map<std::string, std::size_t> have;

  // The game's part: scene, store, objects, fields, pending steps and buttons. False when there
  // is nothing to look ahead from (no scene, or one that has not started yet).
  bool takeGame(Host& live);
  // False when nothing takes a tap now and nothing under way is due within a trial's reach: the
  // last look ahead's pictures are still the best guess.
  bool worthLooking() const;
};

// A picture at a size and part, as one key.
std::string sizeKey(const std::string& path, const PictureSize& size);
// The bytes of a part's pixels.
std::size_t bytesOf(const PictureSize& size);

// A picture a look ahead wants made.
struct PictureWant {
  std::string picture;  // content path
  PictureSize size;
  int depth = 0;      // how many changed frames after the tap it first shows
  bool back = false;  // first shown by the back button's tap
  // The bytes the output holds of it already (from the snapshot's `have`); none: to be made.
  std::optional<std::size_t> held;
};

// The search over the game, one look ahead after another. Not thread-safe: one worker owns it.
class LookaheadSearch {
 public:
  struct Options {
    // A trial tap that leads into another scene is followed there. Without, the trial stops at
    // the scene's request and the copy stays in its scene: the next look ahead from it reads no
    // scene again (for a front end that covers a new scene's first view itself).
    bool intoNextScene = true;
  };
  explicit LookaheadSearch(std::string contentDir) : LookaheadSearch(std::move(contentDir), Options{}) {}
  LookaheadSearch(std::string contentDir, Options options);
  ~LookaheadSearch();
  LookaheadSearch(const LookaheadSearch&) = delete;
  LookaheadSearch& operator=(const LookaheadSearch&) = delete;

  // What a look ahead from `job` wants, in the order worth making it: what a tap shows at once
  // first, the back button's before the rest, the largest first; then what an older look ahead
  // for the same output was given to `carry` and had not made. `stop` cuts the trials short.
  std::vector<PictureWant> wanted(const GameSnapshot& job, const std::function<bool()>& stop);
  // The rest of a look ahead superseded before it made it: still a good guess, after the next
  // one's own (a tap's chain can hide where it leads from the state after the tap).
  void carry(std::vector<PictureWant> rest, const GameSnapshot& job);

  // The wants already held that are kept at once, before anything is made, within the
  // snapshot's byte limit: until kept they count as an older look ahead's, and a picture made
  // meanwhile could push them out. Indices into `wants`.
  static std::vector<std::size_t> keptFirst(const std::vector<PictureWant>& wants, const GameSnapshot& job);

 private:
  class Sandbox;
  std::vector<PictureWant> search(const GameSnapshot& job, const std::function<bool()>& stop);
  void lookInto(const GameSnapshot& job, bool intoNextScene, const std::function<bool()>& stop,
                std::vector<PictureWant>* wants, std::unordered_set<std::string>* seen);
  bool readyFor(const GameSnapshot& from);

  std::string contentDir_;
  Options options_;
  std::unique_ptr<Sandbox> sandbox_;  // one copy of the game at a time, kept between look aheads
  std::vector<PictureWant> carried_;
  Viewport carriedFor_;
  int carriedMax_ = 0;
};

}  // namespace tobira
