// The worker that runs the look ahead's search and rasterizes what the next taps would show.
#include "sdl/lookahead.h"

#include <SDL.h>

#include <algorithm>

#include "sdl/picture_cache.h"

namespace tobira::sdl {
namespace {

// Rasterized surfaces waiting for the main thread, which takes them between frames: one besides
// the one being made. More only raises the peak of memory.
constexpr std::size_t kReadyBytes = 0;

}  // namespace

bool takeSnapshot(Host& live, const Viewport& v, const PictureCache& cache, GameSnapshot* out) {
  if (!out->takeGame(live)) return false;
  out->viewport = v;
  out->maxSize = cache.maxSize();
  // What the look ahead makes fits beside what shows now; the cache lets the rest go.
  out->byteLimit = cache.budget() - std::min(cache.budget(), cache.shownBytes());
  out->have.clear();
  cache.forEachHeld([&](Picture p, const PictureSize& size, std::size_t bytes) {
    out->have.emplace(sizeKey(p.path(), size), bytes);
  });
  return true;
}

Lookahead::Lookahead(std::string contentDir, std::function<void()> wake)
    : contentDir_(contentDir),
      wake_(std::move(wake)),
      search_(std::move(contentDir)),
      thread_([this] { run(); }) {}

Lookahead::~Lookahead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
  for (Ready& r : ready_)
    if (r.raster.surface) SDL_FreeSurface(r.raster.surface);
}

void Lookahead::lookFrom(GameSnapshot snapshot) {
  {
    std::lock_guard lock(mutex_);
    job_ = std::make_unique<GameSnapshot>(std::move(snapshot));
    ++jobSerial_;
    // What an older look ahead made is still worth a texture: it was drawn for this window size.
  }
  cv_.notify_all();
}

bool Lookahead::take(Ready* out) {
  {
    std::lock_guard lock(mutex_);
    if (ready_.empty()) return false;
    *out = std::move(ready_.front());
    ready_.pop_front();
    readyBytes_ -= heldBy(out->raster);
  }
  cv_.notify_all();
  return true;
}

bool Lookahead::busy() const {
  std::lock_guard lock(mutex_);
  return working_ || job_ || !ready_.empty();
}

bool Lookahead::superseded(std::uint64_t serial) const {
  std::lock_guard lock(mutex_);
  return stop_ || jobSerial_ != serial;
}

void Lookahead::run() {
  lowerRasterPriorityOfThisThread();
  for (;;) {
    std::unique_ptr<GameSnapshot> job;
    std::uint64_t serial;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return stop_ || job_; });
      if (stop_) return;
      job = std::move(job_);
      serial = jobSerial_;
      working_ = true;
    }
    auto stopping = [&] {
      std::lock_guard lock(mutex_);
      return stop_;
    };
    try {
      // The trials run to the end (a few milliseconds): a job cut short there would leave
      // nothing to carry over.
      const std::vector<PictureWant> wants = search_.wanted(*job, stopping);
      const bool kept = keep(wants, *job);
      make(wants, *job, serial, !kept);
    } catch (const std::exception&) {
      // A copy that fails is only a lost head start: the main thread draws as it always did.
    }
    std::lock_guard lock(mutex_);
    working_ = false;
  }
}

bool Lookahead::keep(const std::vector<PictureWant>& wants, const GameSnapshot& job) {
  // What is held already is kept at once, before anything is made.
  const std::vector<std::size_t> kept = LookaheadSearch::keptFirst(wants, job);
  if (kept.empty()) return false;
  {
    std::lock_guard lock(mutex_);
    for (std::size_t i : kept)
      ready_.push_back(Ready{wants[i].picture, wants[i].size, false, i == kept.front(), i, Raster{}});
  }
  if (wake_) wake_();
  return true;
}

void Lookahead::make(const std::vector<PictureWant>& wants, const GameSnapshot& job, std::uint64_t serial,
                     bool first) {
  std::size_t bytes = 0;
  const std::string root = contentDir_ + "/";
  for (std::size_t i = 0; i < wants.size(); ++i) {
    const PictureWant& w = wants[i];
    if (bytes > job.byteLimit) break;
    if (superseded(serial)) {
      search_.carry({wants.begin() + static_cast<std::ptrdiff_t>(i), wants.end()}, job);
      break;
    }
    // What is held was kept; the rest is rasterized here. What counts against the limit is what
    // will be held: a clear or one-colour picture holds nothing.
    if (w.held) {
      bytes += *w.held;
      continue;
    }
    Ready ready{w.picture, w.size, true, false, i, Raster{}};
    if (!rasterizePart(root + w.picture, w.size, &ready.raster))
      continue;  // the main thread warns when it needs the picture itself
    bytes += heldBy(ready.raster);
    ready.listStarts = first;
    first = false;
    {
      // Surfaces wait for the main thread within a bound: memory, not speed, is short here.
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return stop_ || jobSerial_ != serial || readyBytes_ <= kReadyBytes; });
      readyBytes_ += heldBy(ready.raster);
      ready_.push_back(std::move(ready));
    }
    if (wake_) wake_();
  }
}

}  // namespace tobira::sdl
