// The picture cache's budget: over it, the least recently shown textures go first, what the
// look ahead wants goes last, and what the last frame showed never goes.
#include "sdl/picture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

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
  void adopt(int i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    Raster raster;
    raster.surface = s;
    raster.content = PixelBox{0, 0, kSide, kSide};
    pictures->adopt(picture, PictureSize(kSide + i, kSide), raster);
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

}  // namespace
}  // namespace tobira::sdl
