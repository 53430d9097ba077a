// Textures of pictures: SVG rasterized once per picture and pixel size, PNG loaded once.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/assets.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tobira::frontend {

// The SVG file drawn to fill exactly w x h pixels, stretched as an image stretches its picture.
// Touches nothing shared, so any thread may call it. Null with SDL's error set on failure.
SDL_Surface* rasterizeSvgFile(const std::string& file, int w, int h);

class PictureCache {
 public:
  // Enough for the pictures of the current view and of those one tap away at 1080 x 1920; beyond
  // it the least recently shown go.
  static constexpr std::size_t kDefaultBudget = std::size_t{40} << 20;

  PictureCache(SDL_Renderer* renderer, AssetLibrary& assets, std::ostream& warnings,
               std::size_t budgetBytes = kDefaultBudget);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The texture to draw `picture` at `width` x `height` pixels, or null when it cannot be loaded
  // (warned once per picture). SVG pictures are rasterized at that size; others are stretched.
  SDL_Texture* get(Picture picture, int width, int height);

  // The size a picture drawn at width x height is made at: SVG at that size (within the renderer's
  // limit), raster pictures at 0 x 0 (one texture whatever the size).
  void textureSize(Picture picture, int* width, int* height) const;
  bool has(Picture picture, int width, int height) const;
  // Takes a surface rasterized elsewhere (ahead of need) as the picture's texture at that size;
  // frees the surface. It counts as shown now, so it outlives older pictures.
  void adopt(Picture picture, int width, int height, SDL_Surface* surface);
  // A new look ahead begins: what it keeps or adopts from now on is what is one tap away.
  void beginLookahead() { ++lookahead_; }
  // Counts a texture already held as one tap away, so it is kept like a picture just adopted.
  void keep(Picture picture, int width, int height);

  // Sets the texture's blending for drawing at `alpha`: a picture without any transparency drawn
  // fully opaque is copied, which costs a fraction of blending it.
  void blendFor(SDL_Texture* texture, unsigned char alpha) const;

  // Drops every texture, as when the output's scale changed and no size made so far fits.
  void clear();
  // Marks the end of a drawn frame; evicts the least recently shown textures once over budget.
  void endFrame();

  // Calls f(picture, width, height) for every texture held, at the size it was made.
  template <class F>
  void forEachTexture(F&& f) const {
    for (const auto& [key, e] : entries_)
      f(assets_.pictureById(static_cast<int>(key >> 32)), static_cast<int>((key >> 16) & 0xffff),
        static_cast<int>(key & 0xffff));
  }

  int maxSize() const { return maxSize_; }
  std::uint64_t rasterizations() const { return rasterizations_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUse = 0;
    std::size_t bytes = 0;
    std::uint64_t lookahead = 0;  // the look ahead that last wanted it
  };
  std::uint64_t keyFor(Picture picture, int width, int height) const;
  SDL_Texture* load(Picture picture, bool vector, int width, int height, std::size_t* bytes);
  SDL_Texture* toTexture(Picture picture, SDL_Surface* surface, std::size_t* bytes);
  void evict();

  SDL_Renderer* renderer_;
  AssetLibrary& assets_;
  std::ostream& warnings_;
  std::size_t budget_;
  int maxSize_ = 4096;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::unordered_set<int> failed_;  // picture ids that could not be loaded
  std::unordered_set<SDL_Texture*> opaque_;
  std::size_t bytes_ = 0;
  std::uint64_t use_ = 1;    // bumped once per drawn frame: textures used in it share a stamp
  std::uint64_t drawn_ = 0;  // the stamp of the frame being drawn
  std::uint64_t rasterizations_ = 0;
  std::uint64_t lookahead_ = 1;
};

}  // namespace tobira::frontend
