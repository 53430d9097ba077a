// The picture cache's budget: over it, the least recently shown textures go first, what the
// look ahead wants goes last, and what the last frame showed never goes.
#include "sdl/picture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "sdl/svg_fit.h"
#include "sdl_fixture.h"

namespace tobira::sdl {
namespace {

constexpr int kSide = 50;
constexpr std::size_t kOne = kSide * kSide * 4;
constexpr std::size_t kBudget = kOne * 7 / 2;  // three textures fit, four do not

struct Cache {
  Cache() {
    target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    pictures = std::make_unique<PictureCache>(renderer, game.host->assets(), warnings, kBudget);
    picture = game.host->assets().picture("pictures/quad.svg");  // not one colour: a real texture
  }
  ~Cache() {
    pictures.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  // Picture `i` is the picture at its own width, so each is a texture of its own.
  void adopt(int i, std::size_t rank = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    Raster raster;
    raster.surface = s;
    raster.content = PixelBox{0, 0, kSide, kSide};
    pictures->adopt(picture, PictureSize(kSide + i, kSide), raster, rank);
  }
  bool has(int i) { return pictures->has(picture, PictureSize(kSide + i, kSide)); }
  void draw(std::initializer_list<int> shown) {
    for (int i : shown) pictures->get(picture, PictureSize(kSide + i, kSide));
    pictures->endFrame();
  }
  testing::FixtureHost game{""};
  std::ostringstream warnings;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<PictureCache> pictures;
  Picture picture;
};

TEST(PictureCache, OverBudgetTheLeastRecentlyShownGoFirst) {
  Cache c;
  for (int i = 0; i < 3; ++i) c.adopt(i);
  c.draw({0});
  c.draw({1});
  c.draw({0, 2});
  c.adopt(3);  // four held, three fit: 1 was shown longest ago
  c.draw({3});
  EXPECT_FALSE(c.has(1));
  EXPECT_TRUE(c.has(0) && c.has(2) && c.has(3));
  EXPECT_LE(c.pictures->bytes(), kBudget);
}

TEST(PictureCache, WhatTheLastFrameShowedStaysWhateverItCosts) {
  Cache c;
  for (int i = 0; i < 5; ++i) c.adopt(i);
  c.draw({0, 1, 2, 3, 4});
  c.draw({0, 1, 2, 3, 4});
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(c.has(i)) << i;
  c.draw({4});
  EXPECT_TRUE(c.has(4));
  EXPECT_LE(c.pictures->bytes(), kBudget);
}

TEST(PictureCache, WhatTheLookAheadWantsGoesLast) {
  Cache c;
  c.draw({1});
  c.pictures->beginLookahead();
  c.adopt(0);   // one tap away
  c.draw({2});  // 0 and 2 were last used alike
  c.draw({1, 3});
  EXPECT_TRUE(c.has(0));
  EXPECT_FALSE(c.has(2));
}

// While the window stands still no frame is drawn, and a look ahead's pictures keep coming: they
// stay within the budget, taking room only from what that look ahead wants less.
TEST(PictureCache, ALookAheadsPicturesStayWithinTheBudgetInTheOrderItWantsThem) {
  Cache c;
  c.draw({});
  c.pictures->beginLookahead();
  for (int i : {0, 1, 3, 4}) c.adopt(i, static_cast<std::size_t>(i));  // 3 fit: 4 is let go
  EXPECT_TRUE(c.has(0) && c.has(1) && c.has(3));
  EXPECT_FALSE(c.has(4));
  c.adopt(2, 2);  // wanted more than 3, which goes
  EXPECT_TRUE(c.has(0) && c.has(1) && c.has(2));
  EXPECT_FALSE(c.has(3));
  EXPECT_LE(c.pictures->bytes(), kBudget);
  // A newer look ahead's first picture takes the room of the older one's.
  c.pictures->beginLookahead();
  c.adopt(5, 0);
  EXPECT_TRUE(c.has(5));
  EXPECT_LE(c.pictures->bytes(), kBudget);
}

// A picture of one colour is made from one pixel of it: the game's such pictures (fades, walls),
// drawn whole, have that colour in every pixel, at a view's size and at an odd part.
TEST(PictureCache, APictureOfOneColourIsTheColourOfEveryPixelOfIt) {
  int checked = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(TOBIRA_SOURCE_DIR) + "/content/pictures")) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!svgIsOneColour(doc)) continue;
    for (const PictureSize& size :
         {PictureSize(1050, 900), PictureSize(333, 217, PixelBox{32, 64, 201, 119})}) {
      Raster r;
      ASSERT_TRUE(rasterizePart(entry.path().string(), size, &r)) << entry.path();
      EXPECT_EQ(r.surface, nullptr);
      const PixelBox& p = size.part;
      SDL_Surface* whole = rasterizeSvg(doc, size.width, size.height, SDL_Rect{p.x, p.y, p.w, p.h}, 1,
                                        SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(whole, nullptr);
      const Uint32 want =
          r.flat ? SDL_MapRGBA(whole->format, r.colour.r, r.colour.g, r.colour.b, r.colour.a) : 0;
      int wrong = 0;
      for (int y = 0; y < whole->h; ++y)
        for (int x = 0; x < whole->w; ++x) {
          const Uint32 px = static_cast<const Uint32*>(whole->pixels)[y * whole->pitch / 4 + x];
          wrong += r.flat ? px != want : (px >> 24) != 0;
        }
      EXPECT_EQ(wrong, 0) << entry.path() << " at " << size.width << "x" << size.height;
      if (r.flat) {
        EXPECT_EQ(r.content, p);
      }
      SDL_FreeSurface(whole);
    }
    ++checked;
  }
  EXPECT_GE(checked, 28) << "the fades' frames at least";
}

// A veil over the whole view with a few lights on it keeps a texture of the lights alone and the
// veil's colour around them: put together they are every pixel of the picture, at a view's size and
// at an odd part.
TEST(PictureCache, APictureFlatAroundAFewThingsKeepsOnlyThem) {
  const std::string veil = std::string(TOBIRA_SOURCE_DIR) + "/content/pictures/world/kura_veil_0.svg";
  for (const PictureSize& size :
       {PictureSize(1050, 900), PictureSize(525, 450, PixelBox{0, 250, 400, 150})}) {
    Raster r;
    ASSERT_TRUE(rasterizePart(veil, size, &r)) << SDL_GetError();
    ASSERT_TRUE(r.flat && r.surface) << size.width << "x" << size.height;
    EXPECT_LE(r.inset.w * r.inset.h * 5, r.content.w * r.content.h)
        << "the lights are a small part of the view";
    const PixelBox& p = size.part;
    SDL_Surface* whole = rasterizeSvgFile(veil, size.width, size.height, SDL_Rect{p.x, p.y, p.w, p.h},
                                          SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(r.content, p);
    const Uint32 around = SDL_MapRGBA(whole->format, r.colour.r, r.colour.g, r.colour.b, r.colour.a);
    int wrong = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const int ix = p.x + x - r.inset.x, iy = p.y + y - r.inset.y;
        const bool inside = ix >= 0 && iy >= 0 && ix < r.inset.w && iy < r.inset.h;
        const Uint32 got =
            inside ? static_cast<const Uint32*>(r.surface->pixels)[iy * r.surface->pitch / 4 + ix] : around;
        wrong += got != static_cast<const Uint32*>(whole->pixels)[y * whole->pitch / 4 + x];
      }
    EXPECT_EQ(wrong, 0) << size.width << "x" << size.height;
    SDL_FreeSurface(whole);
    SDL_FreeSurface(r.surface);
  }
}

}  // namespace
}  // namespace tobira::sdl
