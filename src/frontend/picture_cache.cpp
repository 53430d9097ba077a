// Picture textures, made lazily and kept while they are drawn.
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

// Enough for every picture of a few screens at a high-DPI size; beyond it, old sizes go.
constexpr std::size_t kBudgetBytes = std::size_t{256} << 20;
// Textures drawn in the last few frames are never evicted: they are on screen.
constexpr std::uint64_t kKeepFrames = 2;

bool isSvg(const std::string& path) {
  return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

std::uint64_t keyOf(int id, int w, int h) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32) |
         (static_cast<std::uint64_t>(w & 0xffff) << 16) | static_cast<std::uint64_t>(h & 0xffff);
}

// The SVG drawn to fill exactly w x h pixels, stretched as an image stretches its picture.
SDL_Surface* rasterize(const std::string& file, int w, int h) {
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
  SDL_RWops* rw = SDL_RWFromConstMem(fitted.data(), static_cast<int>(fitted.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, AssetLibrary& assets, std::ostream& warnings)
    : renderer_(renderer), assets_(assets), warnings_(warnings) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) maxSize_ = std::min(maxSize_, info.max_texture_width);
    if (info.max_texture_height > 0) maxSize_ = std::min(maxSize_, info.max_texture_height);
  }
  entries_.reserve(512);
}

PictureCache::~PictureCache() {
  clear();
}

void PictureCache::clear() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  entries_.clear();
  bytes_ = 0;
}

SDL_Texture* PictureCache::get(Picture picture, int width, int height) {
  if (picture.none() || width <= 0 || height <= 0) return nullptr;
  const bool vector = isSvg(picture.path());
  // Raster pictures have one texture whatever the size they are drawn at.
  int w = vector ? std::min(width, maxSize_) : 0, h = vector ? std::min(height, maxSize_) : 0;
  std::uint64_t key = keyOf(picture.id(), w, h);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastFrame = frame_;
    return it->second.texture;
  }
  if (failed_.count(picture.id())) return nullptr;
  std::size_t bytes = 0;
  SDL_Texture* texture = load(picture, vector, w, h, &bytes);
  if (!texture) {
    failed_.insert(picture.id());
    return nullptr;
  }
  entries_.emplace(key, Entry{texture, frame_, bytes});
  bytes_ += bytes;
  return texture;
}

SDL_Texture* PictureCache::load(Picture picture, bool vector, int w, int h, std::size_t* bytes) {
  const std::string full = assets_.fullPath(picture.path());
  SDL_Surface* surface = nullptr;
  if (vector) {
    surface = rasterize(full, w, h);
    ++rasterizations_;
  } else {
    surface = IMG_Load(full.c_str());
  }
  if (!surface) {
    warnings_ << "warning: picture " << picture.path() << " cannot be loaded: " << SDL_GetError() << "\n";
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  *bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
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

void PictureCache::endFrame() {
  ++frame_;
  if (bytes_ > kBudgetBytes) evict();
}

void PictureCache::evict() {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> old;  // last frame, key
  for (auto& [key, e] : entries_)
    if (e.lastFrame + kKeepFrames < frame_) old.emplace_back(e.lastFrame, key);
  std::sort(old.begin(), old.end());
  for (auto& [last, key] : old) {
    if (bytes_ <= kBudgetBytes / 2) break;
    auto it = entries_.find(key);
    bytes_ -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
}

}  // namespace tobira::frontend
