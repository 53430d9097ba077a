// Textures of pictures: SVG rasterized once per picture, size and visible part; PNG loaded once.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/assets.h"
#include "sdl/svg_raster.h"
#include "shell/placement.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tobira::sdl {

// One colour, unpremultiplied.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A picture's part rasterized and cut down to what is not fully transparent.
struct Raster {
  SDL_Surface* surface = nullptr;  // null when nothing of the part can be seen, or when all flat
  PixelBox content;                // where the pixels that show sit in the picture's own pixels
  bool opaque = false;             // no pixel of the surface lets anything through
  // Every pixel of content outside `inset` is `colour`, drawn as a fill (a veil over the whole
  // view with a few lights on it); the surface, if any, holds the pixels of `inset`.
  bool flat = false;
  Rgba colour;
  PixelBox inset;  // in the picture's own pixels; empty when the surface is null
};
// The bytes a raster's texture will hold: none when it is clear or one colour.
std::size_t heldBy(const Raster& raster);
// Rasterizes `size` of the SVG file and trims it. Any thread may call it. False with SDL's error
// set when the file cannot be drawn.
bool rasterizePart(const std::string& file, const PictureSize& size, Raster* out);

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

  struct Made {
    SDL_Texture* texture = nullptr;  // null: nothing of the part shows, or it is flat
    PixelBox content;                // the texture's place in the picture's own pixels
    bool opaque = false;
    bool flat = false;  // content is one colour but in `inset`, the texture (a wash, a veil)
    Rgba colour;
    PixelBox inset;
  };
  // The texture of `picture` at `size`, or null when it cannot be loaded (warned once per
  // picture). SVG pictures are rasterized at that size and part; others are loaded as they are
  // (content is then the texture's own size, to be stretched).
  const Made* get(Picture picture, const PictureSize& size);

  // The size a picture placed at `size` is made at: SVG as asked (parts within the renderer's
  // limit), raster pictures at 0 x 0 (one texture whatever the size).
  PictureSize textureSize(Picture picture, PictureSize size) const;
  bool isVector(Picture picture) const;
  bool has(Picture picture, const PictureSize& size) const;
  bool failed(Picture picture) const { return failed_.count(picture.id()) != 0; }
  // Takes a part rasterized elsewhere (ahead of need) as the picture's texture at that size;
  // frees the surface. It counts as wanted by the current look ahead, `rank` in its list (lower
  // is wanted more), so it outlives older pictures; it takes no room from what the last frame
  // showed or from what that look ahead wants more, and is let go when there is none.
  void adopt(Picture picture, const PictureSize& size, Raster raster, std::size_t rank = 0);
  // A new look ahead's list begins: what it keeps or adopts from now on is what is one tap away.
  void beginLookahead() { ++lookahead_; }
  // Counts a texture already held as one tap away, so it is kept like a picture just adopted.
  void keep(Picture picture, const PictureSize& size, std::size_t rank = 0);
  // True when held; it then counts as shown in the frame being drawn, so that making the frame's
  // missing pictures cannot push it out.
  bool shows(Picture picture, const PictureSize& size);
  // A texture a frame lacks.
  struct Missing {
    Picture picture;
    PictureSize size;
  };
  // Rasterizes these two at a time on threads, their bands on the raster pool besides, and makes
  // their textures here as they come in: a frame that lacks several has every core on them, with
  // only two pictures' pixels in the making. One that fails is left to get(), which warns of it.
  void makeAtOnce(const std::vector<Missing>& missing);
  // Drops what neither the last drawn frame showed nor the current look ahead wants: the scene
  // changed and the old one's pictures are only memory now.
  void dropUnwanted();

  // Drops every texture, as when the output's scale changed and no size made so far fits.
  void clear();
  // Marks the end of a drawn frame; evicts the least recently shown textures once over budget.
  void endFrame();

  // Calls f(picture, size) for every texture held, at the size and part it was made.
  template <class F>
  void forEachTexture(F&& f) const {
    forEachHeld([&](Picture p, const PictureSize& size, std::size_t) { f(p, size); });
  }
  // The same with the bytes each holds (none for a fill).
  template <class F>
  void forEachHeld(F&& f) const {
    for (const auto& [key, e] : entries_)
      f(assets_.pictureById(key.id), PictureSize(key.width, key.height, key.part), e.bytes);
  }

  int maxSize() const { return maxSize_; }
  std::uint64_t rasterizations() const { return rasterizations_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }
  // The bytes of what the last drawn frame showed.
  std::size_t shownBytes() const;

 private:
  struct Key {
    int id = 0, width = 0, height = 0;
    PixelBox part;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    Made made;
    std::uint64_t lastUse = 0;  // the frame that last drew it, or that it was made or kept before
    std::uint64_t shownIn = 0;  // the frame that last drew it (or is about to: made for it)
    std::size_t bytes = 0;
    std::uint64_t lookahead = 0;  // the look ahead that last wanted it
    std::size_t rank = 0;         // its place in that look ahead's list: later is wanted less
  };
  Key keyFor(Picture picture, const PictureSize& size) const;
  bool load(Picture picture, const Key& key, Made* made, std::size_t* bytes);
  bool toTexture(Picture picture, Raster raster, Made* made, std::size_t* bytes);
  void destroy(Entry& e);
  void take(Picture picture, const PictureSize& size, Raster raster, bool forNow, std::size_t rank);
  // Evicts until `room` bytes more fit the budget; what frames from `shownSince` on showed stays
  // (0: the last drawn frame), and so does what the current look ahead wants at `spareFrom` or
  // before.
  static constexpr std::size_t kSpareNone = ~std::size_t{0};
  void evict(bool unwantedToo, std::size_t room = 0, std::size_t spareFrom = kSpareNone,
             std::uint64_t shownSince = 0);
  void roomInFrame(std::size_t incoming);

  SDL_Renderer* renderer_;
  AssetLibrary& assets_;
  std::ostream& warnings_;
  std::size_t budget_;
  int maxSize_ = 4096;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_set<int> failed_;  // picture ids that could not be loaded
  std::size_t bytes_ = 0;
  std::uint64_t use_ = 1;    // bumped once per drawn frame: textures used in it share a stamp
  std::uint64_t drawn_ = 0;  // the stamp of the last drawn frame
  std::uint64_t rasterizations_ = 0;
  std::uint64_t lookahead_ = 1;
};

}  // namespace tobira::sdl
