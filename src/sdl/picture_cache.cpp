// Picture textures, made lazily or ahead of need, kept while recently shown.
#include "sdl/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "sdl/svg_fit.h"

namespace tobira::sdl {
namespace {

constexpr std::size_t kPicturesAtOnce = 2;

struct Scan {
  PixelBox box;         // of the pixels that are not fully transparent
  bool opaque = false;  // every pixel in the box is opaque
  bool flat = false;    // every pixel in the box is the same
  Uint32 pixel = 0;
};

const Uint32* rowOf(const SDL_Surface* s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
}

Scan scan(SDL_Surface* s) {
  Scan out;
  out.box = {0, 0, s->w, s->h};
  if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return out;
  const Uint32 mask = s->format->Amask;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = rowOf(s, y);
    int first = -1, last = -1;
    for (int x = 0; x < s->w; ++x)
      if (!mask || (row[x] & mask) != 0) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) {
    SDL_UnlockSurface(s);
    out.box = {};
    return out;
  }
  out.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  // Inside the box the picture may still be solid (a card on a clear margin) or one colour.
  out.pixel = rowOf(s, y0)[x0];
  out.opaque = out.flat = true;
  for (int y = y0; y <= y1 && (out.opaque || out.flat); ++y) {
    const Uint32* row = rowOf(s, y);
    for (int x = x0; x <= x1; ++x) {
      if (mask && (row[x] & mask) != mask) out.opaque = false;
      if (row[x] != out.pixel) out.flat = false;
    }
  }
  SDL_UnlockSurface(s);
  return out;
}

// Where, inside `box`, the pixels differ from the box's corners when they all have one colour,
// and that region is small enough to be worth a texture of its own with a fill around it.
bool flatAround(SDL_Surface* s, const PixelBox& box, Uint32* colour, PixelBox* inset) {
  const int x1 = box.x + box.w - 1, y1 = box.y + box.h - 1;
  const Uint32 c = rowOf(s, box.y)[box.x];
  if (rowOf(s, box.y)[x1] != c || rowOf(s, y1)[box.x] != c || rowOf(s, y1)[x1] != c) return false;
  int ix0 = x1 + 1, iy0 = y1 + 1, ix1 = -1, iy1 = -1;
  for (int y = box.y; y <= y1; ++y) {
    const Uint32* row = rowOf(s, y);
    for (int x = box.x; x <= x1; ++x)
      if (row[x] != c) {
        ix0 = std::min(ix0, x);
        ix1 = std::max(ix1, x);
        iy0 = std::min(iy0, y);
        iy1 = y;
      }
  }
  *colour = c;
  *inset = PixelBox{ix0, iy0, ix1 - ix0 + 1, iy1 - iy0 + 1};
  return ix1 >= 0 && std::int64_t{inset->w} * inset->h * 4 <= std::int64_t{box.w} * box.h;
}

// The pixels of `box` as a surface of their own; null when there is no memory for it.
SDL_Surface* cutOut(SDL_Surface* s, const PixelBox& box) {
  SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, s->format->format);
  if (!cut) return nullptr;
  for (int y = 0; y < box.h; ++y)
    std::memcpy(static_cast<Uint8*>(cut->pixels) + y * cut->pitch,
                static_cast<const Uint8*>(s->pixels) + (box.y + y) * s->pitch + box.x * 4,
                static_cast<std::size_t>(box.w) * 4);
  return cut;
}

bool allOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if ((rowOf(s, y)[x] & s->format->Amask) != s->format->Amask) return false;
  return true;
}

// Cuts the surface down to its visible box; frees it when nothing shows or one colour will do,
// and keeps only the part that is not one colour when the rest around it is.
void trim(SDL_Surface* s, const PixelBox& part, Raster* out) {
  const Scan seen = scan(s);
  const PixelBox& box = seen.box;
  out->opaque = seen.opaque;
  out->content = box.empty() ? PixelBox{} : PixelBox{part.x + box.x, part.y + box.y, box.w, box.h};
  if (box.empty() || seen.flat) {
    if (seen.flat) {
      out->flat = true;
      SDL_GetRGBA(seen.pixel, s->format, &out->colour.r, &out->colour.g, &out->colour.b, &out->colour.a);
    }
    SDL_FreeSurface(s);
    out->surface = nullptr;
    return;
  }
  Uint32 colour;
  PixelBox inset;
  if (s->format->BytesPerPixel == 4 && s->format->Amask && flatAround(s, box, &colour, &inset)) {
    if (SDL_Surface* cut = cutOut(s, inset)) {
      out->flat = true;
      SDL_GetRGBA(colour, s->format, &out->colour.r, &out->colour.g, &out->colour.b, &out->colour.a);
      out->inset = {part.x + inset.x, part.y + inset.y, inset.w, inset.h};
      out->opaque = allOpaque(cut);
      SDL_FreeSurface(s);
      out->surface = cut;
      return;
    }
  }
  if (box == PixelBox{0, 0, s->w, s->h}) {
    out->surface = s;
    return;
  }
  SDL_Surface* cut = cutOut(s, box);
  if (!cut) {  // keep the uncut surface: more memory, same picture
    out->surface = s;
    out->content = {part.x, part.y, s->w, s->h};
    return;
  }
  SDL_FreeSurface(s);
  out->surface = cut;
}

}  // namespace

std::size_t heldBy(const Raster& r) {
  return r.surface ? static_cast<std::size_t>(r.surface->w) * static_cast<std::size_t>(r.surface->h) * 4 : 0;
}

bool rasterizePart(const std::string& file, const PictureSize& size, Raster* out) {
  *out = {};
  const PixelBox& p = size.part;
  if (size.width <= 0 || size.height <= 0 || p.empty() || p.x < 0 || p.y < 0 || p.x + p.w > size.width ||
      p.y + p.h > size.height) {
    SDL_SetError("a part of %dx%d pixels that is not inside the picture", size.width, size.height);
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SDL_SetError("cannot read %s", file.c_str());
    return false;
  }
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // One colour throughout: one pixel of it tells the colour of all (a fade's frame, a wall),
  // without drawing a whole window's worth.
  const bool oneColour = svgIsOneColour(doc);
  const SDL_Rect drawn = oneColour ? SDL_Rect{p.x, p.y, 1, 1} : SDL_Rect{p.x, p.y, p.w, p.h};
  // Drawn in the renderers' own order: blending it onto the window takes SDL's fast path, and
  // making a texture of it is a plain copy.
  SDL_Surface* s = rasterizeSvg(doc, size.width, size.height, drawn, 0, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  if (!oneColour) {
    trim(s, p, out);
    return true;
  }
  const Uint32 pixel = *static_cast<const Uint32*>(s->pixels);
  SDL_GetRGBA(pixel, s->format, &out->colour.r, &out->colour.g, &out->colour.b, &out->colour.a);
  SDL_FreeSurface(s);
  if (out->colour.a == 0) {
    out->colour = {};
    return true;  // clear: nothing shows
  }
  out->content = p;
  out->flat = true;
  out->opaque = out->colour.a == 255;
  return true;
}

PictureCache::PictureCache(SDL_Renderer* renderer, AssetLibrary& assets, std::ostream& warnings,
                           std::size_t budgetBytes)
    : renderer_(renderer), assets_(assets), warnings_(warnings), budget_(budgetBytes) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) maxSize_ = std::min(maxSize_, info.max_texture_width);
    if (info.max_texture_height > 0) maxSize_ = std::min(maxSize_, info.max_texture_height);
  }
  entries_.reserve(512);
}

PictureCache::~PictureCache() {
  clear();
}

std::size_t PictureCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = static_cast<std::uint32_t>(k.id);
  for (int v : {k.width, k.height, k.part.x, k.part.y, k.part.w, k.part.h})
    h = h * 1000003u ^ static_cast<std::uint32_t>(v);
  return std::hash<std::uint64_t>()(h);
}

void PictureCache::destroy(Entry& e) {
  if (e.made.texture) SDL_DestroyTexture(e.made.texture);
  e.made.texture = nullptr;
  bytes_ -= e.bytes;
}

void PictureCache::clear() {
  for (auto& [key, e] : entries_) destroy(e);
  entries_.clear();
  bytes_ = 0;
}

bool PictureCache::isVector(Picture picture) const {
  return isSvgPath(picture.path());
}

PictureSize PictureCache::textureSize(Picture picture, PictureSize size) const {
  if (!isSvgPath(picture.path())) return PictureSize{0, 0, PixelBox{}};
  return withinTextureLimit(size, maxSize_);
}

PictureCache::Key PictureCache::keyFor(Picture picture, const PictureSize& size) const {
  PictureSize s = textureSize(picture, size);
  return Key{picture.id(), s.width, s.height, s.part};
}

bool PictureCache::has(Picture picture, const PictureSize& size) const {
  return !picture.none() && entries_.count(keyFor(picture, size)) != 0;
}

void PictureCache::keep(Picture picture, const PictureSize& size, std::size_t rank) {
  if (picture.none()) return;
  auto it = entries_.find(keyFor(picture, size));
  if (it == entries_.end()) return;
  it->second.lastUse = use_;
  it->second.lookahead = lookahead_;
  it->second.rank = rank;
}

bool PictureCache::shows(Picture picture, const PictureSize& size) {
  if (picture.none()) return false;
  auto it = entries_.find(keyFor(picture, size));
  if (it == entries_.end()) return false;
  it->second.lastUse = it->second.shownIn = use_;
  return true;
}

std::size_t PictureCache::shownBytes() const {
  std::size_t n = 0;
  for (const auto& [key, e] : entries_)
    if (e.shownIn == drawn_) n += e.bytes;
  return n;
}

const PictureCache::Made* PictureCache::get(Picture picture, const PictureSize& size) {
  if (picture.none() || size.width <= 0 || size.height <= 0 || size.part.empty()) return nullptr;
  Key key = keyFor(picture, size);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUse = it->second.shownIn = use_;
    return &it->second.made;
  }
  if (failed_.count(picture.id())) return nullptr;
  Entry e;
  if (!load(picture, key, &e.made, &e.bytes)) {
    failed_.insert(picture.id());
    return nullptr;
  }
  e.lastUse = e.shownIn = use_;
  bytes_ += e.bytes;
  return &entries_.emplace(key, e).first->second.made;
}

void PictureCache::makeAtOnce(const std::vector<Missing>& missing) {
  if (missing.empty()) return;
  std::vector<std::string> files;
  for (const Missing& m : missing) files.push_back(assets_.fullPath(m.picture.path()));
  std::vector<Raster> rasters(missing.size());
  std::vector<char> done(missing.size(), 0), ok(missing.size(), 0);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < missing.size();) {
      Raster r;
      const bool drawn = rasterizePart(files[i], missing[i].size, &r);
      std::lock_guard lock(mutex);
      rasters[i] = r;
      ok[i] = drawn;
      done[i] = 1;
      ready.notify_all();
    }
    SDL_TLSCleanup();  // SDL's error buffer of this thread
  };
  std::vector<std::thread> workers;
  // Two pictures at a time, each drawn in bands on the raster pool as well: about as quick as
  // all at once, while only two pictures' pixels are in the making at the peak of memory.
  const std::size_t threads = std::min(missing.size(), kPicturesAtOnce);
  for (std::size_t i = 0; i < threads; ++i) workers.emplace_back(work);
  for (std::size_t i = 0; i < missing.size(); ++i) {
    bool drawn;
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return done[i] != 0; });
      drawn = ok[i] != 0;
    }
    if (drawn) {
      take(missing[i].picture, missing[i].size, rasters[i], true, 0);
      ++rasterizations_;
    }
  }
  for (std::thread& t : workers) t.join();
}

void PictureCache::adopt(Picture picture, const PictureSize& size, Raster raster, std::size_t rank) {
  take(picture, size, raster, false, rank);
}

void PictureCache::take(Picture picture, const PictureSize& size, Raster raster, bool forNow,
                        std::size_t rank) {
  Key key = keyFor(picture, size);
  if (picture.none() || entries_.count(key)) {
    if (raster.surface) SDL_FreeSurface(raster.surface);
    if (!forNow) keep(picture, size, rank);
    return;
  }
  // Ahead of need a picture takes room only from what its look ahead wants less: one that does
  // not fit is worth less than what is held.
  const std::size_t incoming = heldBy(raster);
  if (forNow) roomInFrame(incoming);
  if (!forNow && bytes_ + incoming > budget_) {
    evict(false, incoming, rank);
    if (bytes_ + incoming > budget_) {
      if (raster.surface) SDL_FreeSurface(raster.surface);
      return;
    }
  }
  Entry e;
  if (!toTexture(picture, raster, &e.made, &e.bytes)) return;
  e.lastUse = use_;
  if (forNow) e.shownIn = use_;
  e.lookahead = lookahead_;
  e.rank = rank;
  entries_.emplace(key, e);
  bytes_ += e.bytes;
  if (bytes_ > budget_) evict(false);
}

bool PictureCache::load(Picture picture, const Key& key, Made* made, std::size_t* bytes) {
  const std::string full = assets_.fullPath(picture.path());
  Raster raster;
  bool ok = false;
  if (isSvgPath(picture.path())) {
    ok = rasterizePart(full, PictureSize(key.width, key.height, key.part), &raster);
    ++rasterizations_;
  } else {
    raster.surface = IMG_Load(full.c_str());
    ok = raster.surface != nullptr;
    if (ok) raster.content = {0, 0, raster.surface->w, raster.surface->h};
  }
  if (!ok) {
    warnings_ << "warning: picture " << picture.path() << " cannot be loaded: " << SDL_GetError() << "\n";
    return false;
  }
  roomInFrame(heldBy(raster));
  return toTexture(picture, raster, made, bytes);
}

void PictureCache::roomInFrame(std::size_t incoming) {
  // Room first: the texture and the surface it is copied from live side by side for a moment.
  // Only what this frame draws stays; the last frame's other pictures are not on screen after it.
  if (bytes_ + incoming > budget_) evict(false, incoming, kSpareNone, use_);
}

bool PictureCache::toTexture(Picture picture, Raster raster, Made* made, std::size_t* bytes) {
  *made = Made{nullptr, raster.content, raster.opaque, raster.flat, raster.colour, raster.inset};
  *bytes = 0;
  if (!raster.surface) return true;  // nothing of it shows, or a fill: nothing to hold

  made->texture = SDL_CreateTextureFromSurface(renderer_, raster.surface);
  *bytes = heldBy(raster);
  SDL_FreeSurface(raster.surface);
  if (!made->texture) {
    warnings_ << "warning: picture " << picture.path() << " cannot be made a texture: " << SDL_GetError()
              << "\n";
    return false;
  }
  // A solid picture is copied, which costs a fraction of blending it; it is blended only when
  // drawn translucent or tinted by an opacity.
  SDL_SetTextureBlendMode(made->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made->texture, SDL_ScaleModeLinear);  // raster pictures are stretched
  return true;
}

void PictureCache::endFrame() {
  drawn_ = use_++;
  if (bytes_ > budget_) evict(false);
}

void PictureCache::dropUnwanted() {
  evict(true);
}

void PictureCache::evict(bool unwantedToo, std::size_t room, std::size_t spareFrom,
                         std::uint64_t shownSince) {
  if (shownSince == 0) shownSince = drawn_;
  // Least recently shown first, and what is one tap away after the rest, what it wants least
  // first; what the last drawn frame showed stays, whatever it costs.
  struct Old {
    bool ahead;
    std::size_t rank;
    std::uint64_t lastUse;
    Key key;
    bool operator<(const Old& o) const {
      if (ahead != o.ahead) return !ahead;
      if (ahead && rank != o.rank) return rank > o.rank;
      return lastUse < o.lastUse;
    }
  };
  std::vector<Old> old;
  for (auto& [key, e] : entries_) {
    // A clear or one-colour picture holds no texture: letting it go frees nothing, and making it
    // again costs a whole rasterization (a fade has a frame of these per step).
    if (e.bytes == 0 && !unwantedToo) continue;
    const bool ahead = e.lookahead == lookahead_;
    if ((e.shownIn < shownSince || (unwantedToo && e.shownIn == shownSince)) &&
        !(spareFrom != kSpareNone && ahead && e.rank <= spareFrom))
      old.push_back(Old{ahead, e.rank, e.lastUse, key});
  }
  std::sort(old.begin(), old.end());
  for (const Old& o : old) {
    if (bytes_ + room <= budget_ && !(unwantedToo && !o.ahead)) break;
    auto it = entries_.find(o.key);
    destroy(it->second);
    entries_.erase(it);
  }
}

}  // namespace tobira::sdl
