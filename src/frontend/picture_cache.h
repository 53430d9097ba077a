// Textures of pictures: SVG rasterized once per picture and pixel size, PNG loaded once.
#pragma once
#include <cstdint>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "host/assets.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tobira::frontend {

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, AssetLibrary& assets, std::ostream& warnings);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The texture to draw `picture` at `width` x `height` pixels, or null when it cannot be loaded
  // (warned once per picture). SVG pictures are rasterized at that size; others are stretched.
  SDL_Texture* get(Picture picture, int width, int height);

  // Drops every texture, as when the output's scale changed and no size made so far fits.
  void clear();
  // Marks the end of a frame; evicts textures unused for a while once over the memory budget.
  void endFrame();

  std::uint64_t rasterizations() const { return rasterizations_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastFrame = 0;
    std::size_t bytes = 0;
  };
  SDL_Texture* load(Picture picture, bool vector, int width, int height, std::size_t* bytes);
  void evict();

  SDL_Renderer* renderer_;
  AssetLibrary& assets_;
  std::ostream& warnings_;
  int maxSize_ = 4096;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::unordered_set<int> failed_;  // picture ids that could not be loaded
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t rasterizations_ = 0;
};

}  // namespace tobira::frontend
