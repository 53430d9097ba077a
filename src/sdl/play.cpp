// `tobira play`: the window, the frame loop, pausing in the background and a clean quit.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "host/error.h"
#include "host/host.h"
#include "sdl/display_loss.h"
#include "sdl/input.h"
#include "sdl/mixer_audio.h"
#include "sdl/platform.h"
#include "sdl/screen.h"
#include "sdl/sdl.h"
#include "shell/frame_pacer.h"
#include "shell/house_ads.h"
#include "shell/session_record.h"

namespace tobira::sdl {
namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program's statics are made, as close to launch as this code can see.
const Clock::time_point kLaunched = Clock::now();

// With TOBIRA_LAUNCH_TIMES set (and not 0), where the launch's time goes: one line per step as it
// ends, and the first frame's. The core's steps run on a worker beside the display's. A normal
// launch prints nothing of it.
bool launchTimesAsked() {
  static const bool on = [] {
    const char* v = SDL_getenv("TOBIRA_LAUNCH_TIMES");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return on;
}

void launchStep(const char* step) {
  if (!launchTimesAsked()) return;
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kLaunched).count();
  std::cerr << "launch: " << step << " at " << us / 1000 << "." << us / 100 % 10 << " ms\n";
}

// Making a texture of a full view costs about a millisecond: a few per turn keep a frame on time.
constexpr int kAdoptionsPerTurn = 3;
constexpr int kAdoptionPauseMs = 2;

// No display named at all: probing every driver without one only prints the drivers' own
// complaints.
bool noDisplayNamed(std::string* why) {
#if defined(__linux__) && !defined(__ANDROID__)
  auto unset = [](const char* name) {
    const char* v = SDL_getenv(name);
    return !v || !*v;  // an empty DISPLAY names no display either
  };
  if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
    *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return true;
  }
#endif
  (void)why;
  return false;
}

// Connects to the display: false, with why, when there is none to draw on.
bool noDisplay(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *why = SDL_GetError();
    return true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
    *why = std::string("the video driver is ") + (driver ? driver : "none");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    *why = "no display is attached";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
  }
  return false;
}

// The largest portrait window that fits the screen with a margin.
void initialWindowSize(Vec2 canvas, int* w, int* h) {
  SDL_Rect usable{0, 0, 1280, 720};
  SDL_GetDisplayUsableBounds(0, &usable);
  float height = std::min(canvas.y, static_cast<float>(usable.h) * 0.9f);
  float width = height * canvas.x / canvas.y;
  if (width > static_cast<float>(usable.w) * 0.9f) {
    width = static_cast<float>(usable.w) * 0.9f;
    height = width * canvas.y / canvas.x;
  }
  *w = std::max(180, static_cast<int>(width));
  *h = std::max(320, static_cast<int>(height));
}

std::string defaultSavePath() {
  char* dir = SDL_GetPrefPath("tobira", "tobira");
  if (!dir) return {};
  std::string path = std::string(dir) + "save.db";
  SDL_free(dir);
  return path;
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

bool openWindow(Vec2 canvas, Window* out) {
  int w, h;
  initialWindowSize(canvas, &w, &h);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A phone game on a laptop's touch screen: touches stay touches, mouse stays mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  out->window = SDL_CreateWindow("Tobira", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!out->window) return false;
  SDL_SetWindowMinimumSize(out->window, 180, 320);
  out->renderer = createWindowRenderer(out->window);
  return out->renderer != nullptr;
}

// The game without its window: content, save, scene and sound. Nothing here needs the display,
// so it is made while the window opens.
struct Core {
  std::unique_ptr<Host> host;
  HouseAds* ads = nullptr;
  std::unique_ptr<MixerAudio> audio;

  Core(const PlayOptions& options, std::string savePath, std::ostream& warnings) {
    HostOptions ho;
    ho.contentDir = options.contentDir.empty() ? "content" : options.contentDir;
    ho.savePath = std::move(savePath);
    ho.warnings = &warnings;
    ho.platform = platform();
    ho.ads = std::make_unique<HouseAds>();
    host = std::make_unique<Host>(std::move(ho));
    launchStep("content and save open");
    ads = static_cast<HouseAds*>(&host->ads());
    // The device opens after the first frame; what the scene plays before waits for it.
    audio = std::make_unique<MixerAudio>(host->assets(), warnings, MixerAudio::Later{});
    host->setAudioOut(audio.get());
    host->loadSceneNow(options.scene);
    launchStep("scene loaded");
  }
  ~Core() {
    if (host) host->setAudioOut(nullptr);
    audio.reset();
    host.reset();  // commits what the last frame left pending
  }
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
};

void wakeLoop() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

class Game {
 public:
  Game(Window& window, std::unique_ptr<Core> core, std::ostream* record, const std::string& scene)
      : window_(window),
        warnings_(std::cerr),
        core_(std::move(core)),
        host_(core_->host),
        ads_(core_->ads),
        audio_(core_->audio) {
    if (host_->canvasSize() != kDefaultCanvas) {
      int w, h;
      initialWindowSize(host_->canvasSize(), &w, &h);
      SDL_SetWindowSize(window.window, w, h);
    }
    screen_ = std::make_unique<Screen>(window.renderer, *host_, true, wakeLoop);  // wakes for textures
    if (record) {
      record_ = std::make_unique<SessionRecord>(*record);
      record_->launch(*host_, scene);
    }
  }
  ~Game() {
    screen_.reset();
    core_.reset();
  }

  int run();
  // After a failure inside a frame the store keeps the last whole frame: nothing is committed.
  void abandon() {
    if (host_) host_->setAudioOut(nullptr);
    (void)host_.release();
  }

 private:
  void handle(const SDL_Event& e);
  void setPaused(bool paused);
  void frame();
  void wake();
  Micros realNow() const;
  std::optional<Micros> nextStepIn() const;
  Viewport viewport() const;

  Window& window_;
  std::ostream& warnings_;
  std::unique_ptr<Core> core_;
  std::unique_ptr<Host>& host_;
  HouseAds* ads_ = nullptr;
  std::unique_ptr<MixerAudio>& audio_;
  std::unique_ptr<Screen> screen_;
  PointerEvents taps_;
  bool quit_ = false, paused_ = false, minimized_ = false, background_ = false;
  bool firstFrameLogged_ = false;
  FramePacer pacer_;
  std::uint64_t heard_ = ~std::uint64_t{0};  // drawn changes when the music was last matched
  bool needsDraw_ = true;                    // nothing shown yet, or the window lost what it showed
  bool woken_ = false;                       // input came since the last frame
  std::unique_ptr<SessionRecord> record_;
};

Viewport Game::viewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(window_.renderer, &w, &h);
  return Viewport(host_->canvasSize(), w, h);
}

void Game::setPaused(bool paused) {
  paused = paused || minimized_ || background_;
  if (paused == paused_) return;
  paused_ = paused;
  audio_->pause(paused);
  if (paused) host_->store().checkpoint();
  // Time in the background is not game time.
  pacer_.restart(realNow());
  needsDraw_ = true;
}

void Game::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // also the window's close button, SIGINT and SIGTERM
    case SDL_APP_TERMINATING:
      quit_ = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      background_ = true;
      setPaused(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      setPaused(false);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        minimized_ = true;
        setPaused(true);
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        minimized_ = false;
        setPaused(false);
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        needsDraw_ = true;
        wake();
      }
      return;
    case SDL_KEYDOWN:
      if (e.key.repeat) return;
      wake();
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
          if (!paused_) {
            const std::size_t queued = host_->queuedTaps();
            pressBack(*host_, ads_);
            // An advert closed by the key is no tap of the game's.
            if (record_ && host_->queuedTaps() > queued) record_->noteBack();
          }
          return;
        case SDLK_F11: {
          bool full = SDL_GetWindowFlags(window_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          return;
        }
        default:
          return;
      }
    default:
      if (paused_) return;
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERDOWN ||
          e.type == SDL_FINGERUP) {
        wake();
        if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP) screen_->tapped();  // taps land on release
      }
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_.window, &ww, &wh);
      taps_.handle(e, viewport(), ww, wh, *host_, ads_);
      return;
  }
}

Micros Game::realNow() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kLaunched).count();
}

std::optional<Micros> Game::nextStepIn() const {
  std::optional<Micros> due = host_->scheduler().nextDue();
  if (!due) return std::nullopt;
  return std::max<Micros>(*due - host_->now(), 0);
}

void Game::frame() {
  FramePacer::Steps steps = pacer_.begin(realNow());
  const std::uint64_t plays = host_->totalPlays(), commits = host_->store().commitsWritten();
  const std::optional<Micros> due = nextStepIn();
  const Micros before = host_->now();
  if (record_) {
    record_->deliverTaps(*host_);
    for (int i = 0; i < steps.whole; ++i) record_->frame(*host_, FramePacer::kInterval);
    record_->frame(*host_, steps.last);
  } else {
    for (int i = 0; i < steps.whole; ++i) host_->frame(FramePacer::kInterval);
    host_->frame(steps.last);
  }
  const bool stepsRan = due && before + *due <= host_->now();

  if (host_->drawnChanges() != heard_) {
    heard_ = host_->drawnChanges();
    audio_->updateMusic(*host_);
  }
  const bool changed = screen_->show(viewport(), needsDraw_) && !needsDraw_;
  needsDraw_ = false;
  const bool quiet = !changed && !stepsRan && !woken_ && host_->totalPlays() == plays &&
                     host_->store().commitsWritten() == commits;
  woken_ = false;
  pacer_.end(quiet, nextStepIn());
  if (pacer_.sleeping()) {
    // Standing still: the moment for work that must not fall inside a frame.
    screen_->lookAhead(viewport());
    if (host_->store().checkpointDue()) host_->store().checkpoint();
  }
  if (!firstFrameLogged_) {
    firstFrameLogged_ = true;
    if (launchTimesAsked()) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kLaunched).count();
      warnings_ << "first frame after " << ms << " ms\n";
    }
    // The device's opening takes nothing from the first frame's cores; it wakes the loop to start
    // what waited for it.
    audio_->openInBackground(wakeLoop);
  }
}

void Game::wake() {
  woken_ = true;
  pacer_.wake(realNow());
}

int Game::run() {
  pacer_.restart(realNow());
  while (!quit_ && !displayLost()) {
    SDL_Event e;
    if (paused_) {
      // Nothing runs in the background; wait for the app to come back.
      if (SDL_WaitEventTimeout(&e, 250)) handle(e);
      while (!quit_ && SDL_PollEvent(&e)) handle(e);
      continue;
    }
    // Sound that waited for the device starts as soon as it is open, whatever the frames do.
    if (audio_->finishOpening()) audio_->updateMusic(*host_);
    // Pictures rasterized ahead become textures between frames, a few at a time.
    const bool more = screen_->adoptPrepared(kAdoptionsPerTurn);
    Micros wait = pacer_.wakeAt() - realNow();
    if (wait > 0) {
      // Sleep until the next frame is due or an event comes; then look again.
      int ms = static_cast<int>((wait + 999) / 1000);
      if (more) ms = std::min(ms, kAdoptionPauseMs);
      if (SDL_WaitEventTimeout(&e, ms)) {
        handle(e);
        while (!quit_ && SDL_PollEvent(&e)) handle(e);
      }
      continue;
    }
    while (!quit_ && SDL_PollEvent(&e)) handle(e);
    if (quit_ || paused_) continue;
    frame();
  }
  host_->store().checkpoint();
  if (record_) record_->finish(*host_);
  return 0;
}

}  // namespace

// With no session bus named, the D-Bus library SDL connects through starts one by forking a
// helper. A fork while the core loads on another thread can leave that helper stuck on a lock the
// thread held, and SDL then waits for it for ever: the window never opens. A game has no use for a
// bus it would have to start, so an unnamed one is named as one that is not there. Set before any
// thread starts, as setenv must be.
static void noSessionBusToStart() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
#endif
}

int play(const PlayOptions& options) {
  keepTheHeapSmall();
  noSessionBusToStart();
  std::string why;
  auto noDisplayError = [&] {
    std::cerr << "tobira play: no display (" << why
              << "); run scene scripts with `tobira script FILE` or draw a frame with "
                 "`tobira screenshot --script FILE --out PNG`\n";
    return 2;
  };
  if (noDisplayNamed(&why)) return noDisplayError();
  std::string savePath = options.savePath.empty() ? defaultSavePath() : options.savePath;
  if (savePath.empty()) {
    std::cerr << "tobira play: no folder for the save (" << SDL_GetError()
              << "); give one with --save PATH\n";
    SDL_Quit();
    return 1;
  }
  // The content, the save and the first scene load while SDL connects to the display and opens
  // the window; a failure there is told once the window is up, as if made in turn.
  std::future<std::unique_ptr<Core>> core =
      std::async(std::launch::async, [&] { return std::make_unique<Core>(options, savePath, std::cerr); });
  if (noDisplay(&why)) {
    core.wait();
    return noDisplayError();
  }
  launchStep("display connected");
  // The record is opened before the game starts: a file that cannot be written stops nothing later.
  std::optional<std::ofstream> record;
  if (!options.recordPath.empty()) {
    record.emplace(options.recordPath, std::ios::trunc);
    if (!*record) {
      std::cerr << "tobira play: cannot write the record to " << options.recordPath << "\n";
      core.wait();
      SDL_Quit();
      return 2;
    }
  }
  int status = 1;
  {
    Window window;
    // The scene is not in yet: the window opens at the default canvas and is fitted once it is.
    if (!openWindow(kDefaultCanvas, &window)) {
      std::cerr << "tobira play: cannot open a window: " << SDL_GetError() << "\n";
      core.wait();
    } else {
      launchStep("window open");
      watchDisplay(window.window);
      std::unique_ptr<Game> game;
      try {
        game = std::make_unique<Game>(window, core.get(), record ? &*record : nullptr, options.scene);
      } catch (const std::exception& e) {
        std::cerr << "tobira play: " << e.what() << "\n";
      }
      if (game) {
        try {
          status = game->run();
        } catch (const std::exception& e) {
          std::cerr << "tobira play: error: " << e.what() << "\n";
          game->abandon();
          status = 1;
        }
      }
      game.reset();
    }
    if (displayLost()) {
      std::cerr << "tobira play: the display is gone" << (status == 0 ? "; the game is saved" : "") << "\n";
      // Nothing of the window is torn down: on a dead connection that waits for ever.
      window.renderer = nullptr;
      window.window = nullptr;
      return status;
    }
  }
  IMG_Quit();
  SDL_Quit();
  return status;
}

}  // namespace tobira::sdl
