// Bands of a picture are drawn as whole documents cut to their rows (viewBox), so each is an
// independent rasterization that any thread can run. Where the bands fall depends on the picture's
// size alone, never on the threads: the same picture gives the same pixels on any machine.
#include "sdl/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "sdl/svg_fit.h"

namespace tobira::sdl {
namespace {

// Bands start at multiples of this many rows of the whole picture. Each band parses the whole
// document again, so much thinner bands cost more than they share out.
constexpr int kBandRows = 96;
constexpr int kMaxSide = 16384;
// Work ahead of need gets this many of the pool besides its own thread: the rest stays free for
// the frame, whose thread would otherwise wait for a core behind the look ahead's bands, and
// fewer bands in flight hold less memory.
constexpr int kAheadHelpers = 2;

struct Band {
  int y = 0, h = 0;  // rows within the part
  bool drawn = false;
  std::string error;
};

// One call's bands. It lives on the caller's stack: the caller returns only after every band
// handed out has finished, and takes it out of the pool's queue before that.
struct Batch {
  std::string_view doc;
  int fullW = 0, fullH = 0;
  SDL_Rect part{};
  SDL_Surface* out = nullptr;  // each band writes its own rows
  std::vector<Band> bands;
  bool ahead = false;        // drawn ahead of need: helped only when nothing else waits
  std::atomic<int> next{0};  // the next band nobody has taken
  std::mutex m;
  std::condition_variable cv;
  int finished = 0;  // under m

  int size() const { return static_cast<int>(bands.size()); }
};

// Copies a band drawn in SDL_PIXELFORMAT_RGBA32 into its rows of the output, in the output's
// format (the same or ARGB8888, the same channels in another order).
void copyRows(const SDL_Surface* band, SDL_Surface* out, int y) {
  const std::size_t rowBytes = static_cast<std::size_t>(band->w) * 4;
  for (int row = 0; row < band->h; ++row) {
    const auto* from =
        static_cast<const Uint8*>(band->pixels) + static_cast<std::ptrdiff_t>(row) * band->pitch;
    auto* to = static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y + row) * out->pitch;
    if (out->format->format == SDL_PIXELFORMAT_RGBA32) {
      std::memcpy(to, from, rowBytes);
      continue;
    }
    for (int x = 0; x < band->w; ++x) {
      Uint32 px;
      std::memcpy(&px, from + x * 4, 4);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
      px = (px & 0xFF00FF00u) | ((px & 0xFFu) << 16) | ((px >> 16) & 0xFFu);  // ABGR to ARGB
#else
      px = (px >> 8) | (px << 24);  // RGBA to ARGB
#endif
      std::memcpy(to + x * 4, &px, 4);
    }
  }
}

void draw(Batch& b, int i) {
  Band& band = b.bands[i];
  const SvgPart part{b.part.x, b.part.y + band.y, b.part.w, band.h};
  std::string fitted = fitSvgPart(b.doc, b.fullW, b.fullH, part, &band.error);
  if (!fitted.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(fitted.data(), static_cast<int>(fitted.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, part.w, part.h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
      band.error = SDL_GetError();
    } else if (s->w != part.w || s->h != part.h || s->format->format != SDL_PIXELFORMAT_RGBA32) {
      band.error = "the SVG rasterizer made " + std::to_string(s->w) + "x" + std::to_string(s->h) +
                   " pixels for " + std::to_string(part.w) + "x" + std::to_string(part.h);
    } else {
      // Into the output at once: a band's own pixels live only while it is drawn.
      copyRows(s, b.out, band.y);
      band.drawn = true;
    }
    SDL_FreeSurface(s);
  }
  std::lock_guard lock(b.m);
  if (++b.finished == b.size()) b.cv.notify_all();
}

thread_local bool drawingAhead = false;

// The cores this process may run on: under a CPU mask (taskset, a container's cpuset) fewer than
// the machine has, and a thread more than those only takes turns.
int usableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

// Threads that take bands from the newest call not drawn ahead of need, else from the newest:
// a picture the screen needs now gets the help, and every other call's own thread keeps drawing
// its bands meanwhile, so none stops.
class Pool {
 public:
  static Pool& get() {
    static Pool pool;
    return pool;
  }

  static int size() {
    static const int n = std::clamp(usableCores() - 1, 1, 8);
    return n;
  }

  void run(Batch& b) {
    {
      std::lock_guard lock(m_);
      queue_.push_back(&b);
    }
    cv_.notify_all();
    for (int i; (i = b.next.fetch_add(1)) < b.size();) draw(b, i);
    {
      std::lock_guard lock(m_);
      auto at = std::find(queue_.begin(), queue_.end(), &b);
      if (at != queue_.end()) queue_.erase(at);
    }
    std::unique_lock lock(b.m);
    b.cv.wait(lock, [&] { return b.finished == b.size(); });
  }

  ~Pool() {
    {
      std::lock_guard lock(m_);
      stopping_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  Pool() {
    for (int i = 0; i < size(); ++i) threads_.emplace_back([this] { work(); });
  }

  // The newest call not drawn ahead of need, else the newest, while fewer than kAheadHelpers
  // of the pool help calls ahead of need; null when there is nothing to take. Under m_.
  Batch* pick() const {
    Batch* ahead = nullptr;
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
      if (!(*it)->ahead) return *it;
      if (!ahead) ahead = *it;
    }
    return aheadHelpers_ < kAheadHelpers ? ahead : nullptr;
  }

  void work() {
    std::unique_lock lock(m_);
    for (;;) {
      Batch* b = nullptr;
      cv_.wait(lock, [&] { return stopping_ || (b = pick()) != nullptr; });
      // Leaving with calls queued is safe: their callers draw whatever nobody took.
      if (stopping_) break;
      const int i = b->next.fetch_add(1);
      if (i >= b->size() - 1) queue_.erase(std::find(queue_.begin(), queue_.end(), b));  // nothing left
      if (i >= b->size()) continue;
      const bool ahead = b->ahead;
      aheadHelpers_ += ahead;
      lock.unlock();
      draw(*b, i);
      lock.lock();
      aheadHelpers_ -= ahead;
      if (ahead) cv_.notify_one();
    }
    lock.unlock();
    SDL_TLSCleanup();  // SDL's error buffer of this thread
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Batch*> queue_;  // calls with bands left, oldest first
  int aheadHelpers_ = 0;       // pool threads drawing a band ahead of need
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

int rasterThreads() {
  return Pool::size() + 1;
}

void lowerRasterPriorityOfThisThread() {
  drawingAhead = true;
}

SDL_Surface* rasterizeSvg(std::string_view doc, int fullW, int fullH, SDL_Rect part, int threads,
                          Uint32 format) {
  if (fullW <= 0 || fullH <= 0 || fullW > kMaxSide || fullH > kMaxSide) {
    SDL_SetError("cannot draw an SVG picture at %dx%d pixels", fullW, fullH);
    return nullptr;
  }
  if (part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0 || part.x > fullW - part.w ||
      part.y > fullH - part.h) {
    SDL_SetError("the part %d,%d %dx%d is not inside the %dx%d picture", part.x, part.y, part.w, part.h,
                 fullW, fullH);
    return nullptr;
  }
  // The document's faults show here once rather than in every band.
  std::string error;
  if (fitSvgPart(doc, fullW, fullH, {part.x, part.y, part.w, part.h}, &error).empty()) {
    SDL_SetError("%s", error.c_str());
    return nullptr;
  }

  if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_SetError("cannot draw an SVG picture in %s", SDL_GetPixelFormatName(format));
    return nullptr;
  }

  Batch batch;
  batch.doc = doc;
  batch.fullW = fullW;
  batch.fullH = fullH;
  batch.part = part;
  batch.ahead = drawingAhead;
  // Band edges at fixed rows of the whole picture, clipped to the part.
  const int first = part.y / kBandRows, last = (part.y + part.h - 1) / kBandRows;
  const int n = last - first + 1;
  batch.bands.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int top = std::max(part.y, (first + i) * kBandRows);
    const int bottom = std::min(part.y + part.h, (first + i + 1) * kBandRows);
    batch.bands[i].y = top - part.y;
    batch.bands[i].h = bottom - top;
  }
  batch.out = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, format);
  if (!batch.out) return nullptr;
  if (n == 1 || threads == 1)
    for (int i = 0; i < n; ++i) draw(batch, i);
  else
    Pool::get().run(batch);

  for (const Band& band : batch.bands)
    if (!band.drawn) {
      SDL_SetError("%s", band.error.c_str());
      SDL_FreeSurface(batch.out);
      return nullptr;
    }
  return batch.out;
}

SDL_Surface* rasterizeSvgFile(const std::string& file, int fullW, int fullH, SDL_Rect part, Uint32 format) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SDL_SetError("cannot read %s", file.c_str());
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return rasterizeSvg(text.str(), fullW, fullH, part, 0, format);
}

SDL_Surface* rasterizeSvgFile(const std::string& file, int w, int h) {
  return rasterizeSvgFile(file, w, h, SDL_Rect{0, 0, w, h});
}

}  // namespace tobira::sdl
