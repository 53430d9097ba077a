// Picture textures, made lazily or ahead of need, kept while recently shown.
#include "frontend/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "frontend/svg_fit.h"

namespace tobira::frontend {
namespace {

// Holds one SDL texture per SVG picture and pixel size, and one per raster picture whatever the
// size. get() serves drawing and loads on a miss, adopt() takes surfaces rasterized elsewhere, and
// both end in toTexture(). Entries carry the stamp of their last use: endFrame() moves the current
// stamp to drawn_, and evict() frees only entries older than that, so endFrame() has to follow the
// frame's last get(). bytes_ must change along with entries_, since eviction counts on it.
bool isSvg(const std::string& path) {
  return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

bool everyPixelOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  // False is the cautious answer: the texture is then blended, which is merely slower.
  if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  const Uint32 mask = s->format->Amask;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace

SDL_Surface* rasterizeSvgFile(const std::string& file, int w, int h) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SDL_SetError("cannot read %s", file.c_str());
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string fitted = fitSvg(text.str(), w, h);
  if (fitted.empty()) {
    SDL_SetError("no <svg> element");
    return nullptr;
  }
  // SDL reads from the string's memory without copying it, so fitted must live until the surface
  // is made. IMG_LoadSizedSVG_RW leaves the stream open, hence the separate close.
  SDL_RWops* rw = SDL_RWFromConstMem(fitted.data(), static_cast<int>(fitted.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

PictureCache::PictureCache(SDL_Renderer* renderer, AssetLibrary& assets, std::ostream& warnings,
                           std::size_t budgetBytes)
    : renderer_(renderer), assets_(assets), warnings_(warnings), budget_(budgetBytes) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // A limit of 0 names no maximum, so the default stays. At 4096 or less, a side fits the 16
    // bits it has in a key.
    if (info.max_texture_width > 0) maxSize_ = std::min(maxSize_, info.max_texture_width);
    if (info.max_texture_height > 0) maxSize_ = std::min(maxSize_, info.max_texture_height);
  }
  entries_.reserve(512);
}

PictureCache::~PictureCache() {
  clear();
}

// The opaque marks go too, since SDL may reuse a freed texture's address for a picture with
// transparency. failed_ stays, so a picture that could not be loaded is not tried again after a
// change of scale.
void PictureCache::clear() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  entries_.clear();
  opaque_.clear();
  bytes_ = 0;
}

void PictureCache::textureSize(Picture picture, int* width, int* height) const {
  const bool vector = isSvg(picture.path());
  *width = vector ? std::min(*width, maxSize_) : 0;
  *height = vector ? std::min(*height, maxSize_) : 0;
}

// Picture id in the high 32 bits, then 16 bits each for width and height, as forEachTexture()
// takes it apart. An SVG with id 3 at 200 x 100 gives (3 << 32) | (200 << 16) | 100; a raster
// picture with id 3 gives 3 << 32.
std::uint64_t PictureCache::keyFor(Picture picture, int w, int h) const {
  textureSize(picture, &w, &h);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(picture.id())) << 32) |
         (static_cast<std::uint64_t>(w & 0xffff) << 16) | static_cast<std::uint64_t>(h & 0xffff);
}

bool PictureCache::has(Picture picture, int width, int height) const {
  return !picture.none() && entries_.count(keyFor(picture, width, height)) != 0;
}

void PictureCache::keep(Picture picture, int width, int height) {
  if (picture.none()) return;
  auto it = entries_.find(keyFor(picture, width, height));
  if (it == entries_.end()) return;
  it->second.lastUse = use_;
  it->second.lookahead = lookahead_;
}

SDL_Texture* PictureCache::get(Picture picture, int width, int height) {
  if (picture.none() || width <= 0 || height <= 0) return nullptr;
  std::uint64_t key = keyFor(picture, width, height);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUse = use_;
    return it->second.texture;
  }
  // A failure at one size bars the picture at every size not yet held; textures made earlier are
  // still found above.
  if (failed_.count(picture.id())) return nullptr;
  int w = width, h = height;
  textureSize(picture, &w, &h);
  std::size_t bytes = 0;
  SDL_Texture* texture = load(picture, w > 0, w, h, &bytes);
  if (!texture) {
    failed_.insert(picture.id());
    return nullptr;
  }
  // The entry's lookahead stays 0 while lookahead_ starts at 1, so a picture loaded for drawing
  // does not count as one tap away.
  entries_.emplace(key, Entry{texture, use_, bytes});
  bytes_ += bytes;
  return texture;
}

void PictureCache::adopt(Picture picture, int width, int height, SDL_Surface* surface) {
  if (!surface) return;
  std::uint64_t key = keyFor(picture, width, height);
  if (picture.none() || entries_.count(key)) {
    SDL_FreeSurface(surface);
    keep(picture, width, height);
    return;
  }
  std::size_t bytes = 0;
  SDL_Texture* texture = toTexture(picture, surface, &bytes);
  if (!texture) return;
  entries_.emplace(key, Entry{texture, use_, bytes, lookahead_});
  bytes_ += bytes;
  // The new entry carries use_, which is above drawn_, so this eviction cannot take it.
  if (bytes_ > budget_) evict();
}

SDL_Texture* PictureCache::load(Picture picture, bool vector, int w, int h, std::size_t* bytes) {
  const std::string full = assets_.fullPath(picture.path());
  SDL_Surface* surface = nullptr;
  if (vector) {
    surface = rasterizeSvgFile(full, w, h);
    ++rasterizations_;
  } else {
    surface = IMG_Load(full.c_str());
  }
  if (!surface) {
    warnings_ << "warning: picture " << picture.path() << " cannot be loaded: " << SDL_GetError() << "\n";
    return nullptr;
  }
  return toTexture(picture, surface, bytes);
}

// Takes over the surface and frees it on success and failure alike; the opacity scan has to come
// before that. The cost is counted as 4 bytes a pixel, so 200 x 100 adds 80000.
SDL_Texture* PictureCache::toTexture(Picture picture, SDL_Surface* surface, std::size_t* bytes) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  *bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  if (texture && everyPixelOpaque(surface)) opaque_.insert(texture);
  SDL_FreeSurface(surface);
  if (!texture) {
    warnings_ << "warning: picture " << picture.path() << " cannot be made a texture: " << SDL_GetError()
              << "\n";
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // raster pictures are stretched
  return texture;
}

void PictureCache::blendFor(SDL_Texture* texture, unsigned char alpha) const {
  SDL_SetTextureBlendMode(texture,
                          alpha == 255 && opaque_.count(texture) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void PictureCache::endFrame() {
  drawn_ = use_++;
  if (bytes_ > budget_) evict();
}

void PictureCache::evict() {
  // Least recently shown first, and what is one tap away after the rest; what the last drawn
  // frame showed stays, whatever it costs.
  struct Old {
    bool ahead;
    std::uint64_t lastUse, key;
    // Entries the current look ahead did not ask for sort first whatever their age: last use 9
    // outside it goes before last use 2 inside it.
    bool operator<(const Old& o) const { return ahead != o.ahead ? !ahead : lastUse < o.lastUse; }
  };
  std::vector<Old> old;
  for (auto& [key, e] : entries_)
    if (e.lastUse < drawn_) old.push_back(Old{e.lookahead == lookahead_, e.lastUse, key});
  std::sort(old.begin(), old.end());
  for (const Old& o : old) {
    const std::uint64_t key = o.key;
    if (bytes_ <= budget_) break;
    auto it = entries_.find(key);
    bytes_ -= it->second.bytes;
    opaque_.erase(it->second.texture);
    SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
}

}  // namespace tobira::frontend
