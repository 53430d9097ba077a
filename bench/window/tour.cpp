// The window's figures that need a display: every frame's cost while the shipped walkthrough is
// played by taps at the pace a player taps (60 frames a second of real time), then a visit to
// every view, and the process's peak memory after it. Run under Xvfb by bench/window/measure.sh.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "native/platform.h"
#include "sdl/screen.h"
#include "shell/house_ads.h"

namespace tobira::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr Micros kFrame = 16'667;

std::string key(Picture p, const PictureSize& s) {
  return p.path() + " " + std::to_string(s.part.w) + "x" + std::to_string(s.part.h);
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

struct Figures {
  std::vector<double> tapFrames;   // drawn frames within half a second of a tap (view changes)
  std::vector<double> jumpFrames;  // drawn frames of the visit to every view
  double sceneEntry = 0;           // the worst frame that loaded a scene
  int over = 0;                    // tap frames over one 60 Hz frame
  int rasterizedInFrame = 0;       // of them, frames that rasterized a picture themselves
};

class Tour {
 public:
  Tour(SDL_Window* window, SDL_Renderer* renderer, const std::string& content, const std::string& save)
      : window_(window) {
    HostOptions o;
    o.contentDir = content;
    o.savePath = save;
    o.platform = native::platform();
    o.ads = std::make_unique<HouseAds>();  // as the window has: the player closes adverts
    host_ = std::make_unique<Host>(std::move(o));
    ads_ = static_cast<HouseAds*>(&host_->ads());
    screen_ = std::make_unique<sdl::Screen>(renderer, *host_, true, nullptr);
    next_ = Clock::now();
  }

  Viewport viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &w, &h);
    return Viewport(host_->canvasSize(), w, h);
  }

  // One frame as the window's loop runs it, paced to real time; its cost when it drew.
  void frame(std::vector<double>* into) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    int serial = host_->sceneSerial();
    std::uint64_t r0 = screen_->drawer().pictures().rasterizations();
    std::set<std::string> before;
    if (why) pictures().forEachTexture([&](Picture p, const PictureSize& s) { before.insert(key(p, s)); });
    Clock::time_point t0 = Clock::now();
    host_->frame(kFrame);
    // A player closes an interstitial by its close button half a second after it comes up.
    if (!interstitialOnScreen(*ads_)) {
      adShown_ = 0;
    } else if (++adShown_ == 30) {
      ads_->takeTap(kCloseRect.centre(), kCloseRect.centre());
      screen_->tapped();
      sinceTap_ = 0;  // the view it uncovers is a tap's frame like any other
      if (!into) into = &figures.tapFrames;
    }
    bool drew = screen_->show(viewport(), false);
    Clock::duration spent = Clock::now() - t0 + pendingTap_;
    pendingTap_ = {};
    if (host_->sceneSerial() != serial) {
      figures.sceneEntry = std::max(figures.sceneEntry, ms(spent));
    } else if (drew && into) {
      into->push_back(ms(spent));
      const bool rasterized = screen_->drawer().pictures().rasterizations() != r0;
      if (into == &figures.tapFrames && why) {
        std::string made;
        pictures().forEachTexture([&](Picture p, const PictureSize& s) {
          if (!before.count(key(p, s))) made += " " + key(p, s);
        });
        char line[300];
        std::snprintf(line, sizeof line,
                      "%.1f ms, %d frames after tap %d, %s; at the tap %d frames settled, %s; %s", ms(spent),
                      sinceTap_, taps_, lastTap_.c_str(), settledAtTap_,
                      busyAtTap_ ? "looking ahead" : "look ahead done",
                      rasterized ? "rasterized in the frame:" : "nothing rasterized");
        slowest.emplace_back(ms(spent), line + made);
        std::sort(slowest.begin(), slowest.end(), std::greater<>());
        if (slowest.size() > 5) slowest.pop_back();
      }
      if (into == &figures.tapFrames && ms(spent) > 1000.0 / 60) ++figures.over;
      if (rasterized) ++figures.rasterizedInFrame;
    }
    if (why) {
      // Where the peak of memory comes: read after every frame (a few tens of microseconds).
      long hwm = statusKb("VmHWM:");
      if (hwm > peakKb) {
        peakKb = hwm;
        peakAt = std::to_string(sinceTap_) + " frames after " + (lastTap_.empty() ? "the launch" : lastTap_) +
                 ", textures " + std::to_string(pictures().bytes() >> 20) + " MB" +
                 (screen_->preparing() ? ", looking ahead" : "");
      }
    }
    // Standing still for a few frames is when the loop looks ahead.
    quiet_ = drew ? 0 : quiet_ + 1;
    if (quiet_ == 3) {
      screen_->lookAhead(viewport());
      settledFor_ = 0;
    } else if (quiet_ < 3) {
      settledFor_ = -1;
    } else {
      ++settledFor_;
    }
    // Between frames, as the loop does: textures of what the lookahead made, then sleep.
    next_ += std::chrono::microseconds(kFrame);
    while (screen_->adoptPrepared(3) && Clock::now() + std::chrono::milliseconds(3) < next_)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_until(next_);
    if (Clock::now() > next_ + std::chrono::milliseconds(50)) next_ = Clock::now();
  }

  void frames(int n, bool afterTap) {
    for (int i = 0; i < n; ++i) frame(afterTap && i < 30 ? &figures.tapFrames : nullptr);
  }

  // The script's commands that drive the game; its checks are the scene scripts' business.
  void play(const std::string& script) {
    std::ifstream in(script);
    std::string line;
    auto run = [&](int n) {
      for (int i = 0; i < n; ++i, ++sinceTap_) frame(sinceTap_ < 30 ? &figures.tapFrames : nullptr);
    };
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string cmd, arg;
      words >> cmd >> arg;
      if (cmd == "launch") {
        host_->requestScene(arg);
        run(1);
      } else if (cmd == "frames") {
        run(std::stoi(arg));
      } else if (cmd == "wait") {
        run(static_cast<int>(std::ceil(std::stod(arg) * 60 - 1e-9)));
      } else if (cmd == "tap") {
        SceneObject o = host_->find(arg);
        if (!o) continue;
        Clock::time_point t0 = Clock::now();
        lastTap_ = arg;
        ++taps_;
        settledAtTap_ = settledFor_;
        busyAtTap_ = screen_->preparing();
        host_->tap(host_->worldRect(o).centre());
        screen_->tapped();
        pendingTap_ = Clock::now() - t0;
        sinceTap_ = 0;
      }
    }
  }

  // Every view of the game scene in turn, as its navigation shows one: the view's name, Display.
  void visitEveryView() {
    if (host_->currentScene() != "GameScene") {
      host_->requestScene("GameScene");
      frames(120, false);
    }
    Component* move = host_->findComponent("MoveManager", nullptr);
    SceneObject panel = host_->findAny("move");
    const ObjectData* d = host_->data(panel);
    if (!move || !d) return;
    std::vector<std::string> views;
    for (std::uint32_t c : d->children) {
      const std::string& name = host_->handle(c).name();
      if (name != "Unused") views.push_back(name);
    }
    auto* wallNo = static_cast<std::string*>(move->descriptor().findField("wallNo")->address(*move));
    const HandlerInfo* display = move->descriptor().findHandler("Display");
    for (const std::string& v : views) {
      *wallNo = v;
      display->invoke(*move);
      lastTap_ = "the jump to " + v;  // where --why says the peak came
      sinceTap_ = 0;
      for (int i = 0; i < 20; ++i, ++sinceTap_) frame(i < 5 ? &figures.jumpFrames : nullptr);
      ++visited;
    }
  }

  Figures figures;
  int visited = 0;
  bool why = false;  // print the slowest tap frames and what came before them, and where the peak came
  std::vector<std::pair<double, std::string>> slowest;
  long peakKb = 0;
  std::string peakAt;
  const sdl::PictureCache& pictures() { return screen_->drawer().pictures(); }

 private:
  SDL_Window* window_;
  std::unique_ptr<Host> host_;
  HouseAds* ads_ = nullptr;
  int adShown_ = 0;
  int sinceTap_ = 1000;  // frames since the last tap
  std::unique_ptr<sdl::Screen> screen_;
  Clock::time_point next_;
  Clock::duration pendingTap_{};
  int quiet_ = 0;
  int settledFor_ = -1;  // frames since the look ahead started, -1 while drawing
  std::string lastTap_;
  int taps_ = 0;  // taps of the script so far
  int settledAtTap_ = -1;
  bool busyAtTap_ = false;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

int run(int argc, char** argv) {
  int width = 720, height = 1280;
  std::string content = "content", script = "tests/walkthrough/full_game.tscript";
  bool why = false;
  for (int i = 1; i < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--why") {
      why = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "window_tour: " << flag << " needs a value\n";
      return 2;
    }
    std::string value = argv[i + 1];
    if (flag == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2) continue;
    if (flag == "--content")
      content = value;
    else if (flag == "--script")
      script = value;
    else {
      std::cerr << "usage: window_tour [--size WxH] [--content DIR] [--script FILE] [--why]\n";
      return 2;
    }
  }
  sdl::keepTheHeapSmall();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "window_tour: no display: " << SDL_GetError() << "\n";
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("Tobira tour", 0, 0, width, height, 0);
  SDL_Renderer* renderer = window ? sdl::createWindowRenderer(window) : nullptr;
  if (!renderer) {
    std::cerr << "window_tour: cannot open a window: " << SDL_GetError() << "\n";
    return 2;
  }
  char dir[] = "/tmp/tobira-tour-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string save = std::string(dir) + "/save.db";
  int status = 0;
  {
    Tour tour(window, renderer, content, save);
    tour.why = why;
    tour.play(script);
    tour.visitEveryView();
    const Figures& f = tour.figures;
    std::printf("size %dx%d\n", width, height);
    std::printf(
        "tap frames %zu, median %.1f ms, p95 %.1f ms, worst %.1f ms, over 16.7 ms: %d (%d rasterizing)\n",
        f.tapFrames.size(), percentile(f.tapFrames, 0.5), percentile(f.tapFrames, 0.95),
        percentile(f.tapFrames, 1), f.over, f.rasterizedInFrame);
    std::printf("views visited %d, jump frames median %.1f ms, worst %.1f ms\n", tour.visited,
                percentile(f.jumpFrames, 0.5), percentile(f.jumpFrames, 1));
    std::printf("worst scene-entry frame %.1f ms\n", f.sceneEntry);
    std::printf("textures %zu (%.1f MB of a %.0f MB budget), rasterized in a frame %llu\n",
                tour.pictures().size(), static_cast<double>(tour.pictures().bytes()) / (1 << 20),
                static_cast<double>(tour.pictures().budget()) / (1 << 20),
                static_cast<unsigned long long>(tour.pictures().rasterizations()));
    std::printf("peak RSS %.1f MB, RSS now %.1f MB\n", static_cast<double>(statusKb("VmHWM:")) / 1024,
                static_cast<double>(statusKb("VmRSS:")) / 1024);
    if (why) {
      std::printf("the peak came %s\n", tour.peakAt.c_str());
      for (const auto& [spent, line] : tour.slowest) std::printf("slow: %s\n", line.c_str());
    }
  }
  std::remove(save.c_str());
  std::remove((save + "-wal").c_str());
  std::remove((save + "-shm").c_str());
  std::remove(dir);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  IMG_Quit();
  SDL_Quit();
  return status;
}

}  // namespace
}  // namespace tobira::bench

int main(int argc, char** argv) {
  return tobira::bench::run(argc, argv);
}
