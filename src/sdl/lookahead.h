// Pictures one tap ahead: every tap the player could make now is tried on a copy of the game in a
// worker thread, and what it would show is rasterized there before the player taps.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/host.h"
#include "sdl/picture_cache.h"
#include "shell/viewport.h"

struct SDL_Surface;

namespace tobira::sdl {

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
  Viewport viewport;          // where the window draws the canvas
  int maxSize = 4096;
  std::size_t byteLimit = 0;
  // Textures already made (sizeKey), kept and not made again, and the bytes each holds.
  std::unordered_map<std::string, std::size_t> have;

  // Reads the live host. False when there is nothing to look ahead from (no scene, or one that
  // has not started yet).
  bool take(Host& live, const Viewport& viewport, const PictureCache& cache);
  // The game's part of that alone: scene, store, objects, fields, pending steps and buttons.
  bool takeGame(Host& live);
  // False when nothing takes a tap now and nothing under way is due within a trial's reach: the
  // last look ahead's pictures are still the best guess.
  bool worthLooking() const;
};

class Lookahead {
 public:
  struct Ready {
    std::string picture;  // content path
    PictureSize size;
    bool made = false;  // false: the texture is held already and only to be kept
    // The first of a look ahead's list: from here on what older ones wanted is not one tap away.
    // The pictures it keeps come right after it, before any it makes.
    bool listStarts = false;
    Raster raster;
  };

  // `wake` is called on the worker thread whenever pictures are ready (to wake the main loop).
  Lookahead(std::string contentDir, std::function<void()> wake);
  ~Lookahead();
  Lookahead(const Lookahead&) = delete;
  Lookahead& operator=(const Lookahead&) = delete;

  // Replaces whatever the worker was looking at with this state.
  void lookFrom(GameSnapshot snapshot);
  // Main thread: the next rasterized picture, if one is ready.
  bool take(Ready* out);
  // True while the worker has a job or results not yet taken.
  bool busy() const;

  // What the worker would prepare for a snapshot, in the order it would; for tests. Runs here.
  static std::vector<Ready> wanted(const std::string& contentDir, const GameSnapshot& snapshot);

 private:
  class Sandbox;
  struct Want {
    std::string picture;
    PictureSize size;
    int depth = 0;  // how many changed frames after the tap it first shows
  };
  static std::vector<Want> lookAt(const std::string& contentDir, const GameSnapshot& job,
                                  std::unique_ptr<Sandbox>& sandbox, const std::function<bool()>& stop);
  static void lookInto(const std::string& contentDir, const GameSnapshot& job, bool intoNextScene,
                       std::unique_ptr<Sandbox>& sandbox, const std::function<bool()>& stop,
                       std::vector<Want>* wants, std::unordered_set<std::string>* seen);
  void run();

  std::string contentDir_;
  std::function<void()> wake_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::unique_ptr<GameSnapshot> job_;
  std::uint64_t jobSerial_ = 0;
  bool working_ = false;
  bool stop_ = false;
  std::deque<Ready> ready_;
  std::size_t readyBytes_ = 0;
  std::thread thread_;
};

}  // namespace tobira::sdl
