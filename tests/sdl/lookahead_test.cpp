// The look ahead's worker: what it makes reaches the window's textures, and what is held is kept
// before anything is made.
#include "sdl/lookahead.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../shell/live_game.h"
#include "sdl/picture_cache.h"
#include "sdl/screen.h"

namespace tobira::sdl {
namespace {

using test::kGameContent;
using test::LiveGame;

// Through the window's own path: what a look ahead made for a scene not loaded yet becomes a
// texture and outlives the scene change.
TEST(Lookahead, TheGamesFirstViewMadeDuringTheTitleIsThereWhenTheGameStarts) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    LiveGame game("TitleScene");
    game.seconds(3);
    Screen screen(renderer, *game.host, true, nullptr);
    const Viewport v(game.host->canvasSize(), 720, 1280);
    screen.show(v, true);  // the first frame of a scene looks ahead
    auto madeAhead = [&] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while ((screen.adoptPrepared(8) || screen.preparing()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    madeAhead();
    auto holds = [&](const char* path) {
      bool found = false;
      screen.drawer().pictures().forEachTexture([&](Picture p, const PictureSize& size) {
        found = found || (p.path() == path && size.width == 700 && size.height == 600);
      });
      return found;
    };
    EXPECT_TRUE(holds("pictures/views/MAE.svg"));
    game.tap("Btn_Title_NewGame");
    for (int i = 0; i < 600 && game.host->currentScene() != "GameScene"; ++i) {
      game.host->frame();
      screen.show(v, false);
    }
    ASSERT_EQ(game.host->currentScene(), "GameScene");
    screen.show(v, false);
    EXPECT_TRUE(holds("pictures/views/MAE.svg"));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// What a new look ahead finds held is kept before it makes anything: until then those textures
// count as the older look ahead's, and a texture made meanwhile could push them out.
TEST(Lookahead, WhatIsHeldIsKeptBeforeAnythingIsMade) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  std::vector<Lookahead::Ready> got;
  {
    LiveGame game("GameScene");
    game.seconds(3);
    Screen screen(renderer, *game.host, true, nullptr);
    const Viewport v(game.host->canvasSize(), 720, 1280);
    screen.show(v, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((screen.adoptPrepared(8) || screen.preparing()) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    game.goTo("USIRO");  // the front wall, held, is one tap from here; the corner is not made yet
    GameSnapshot s;
    ASSERT_TRUE(takeSnapshot(*game.host, v, screen.drawer().pictures(), &s));
    ASSERT_FALSE(s.have.empty());
    Lookahead ahead(kGameContent, nullptr);
    ahead.lookFrom(std::move(s));
    Lookahead::Ready r;
    while (std::chrono::steady_clock::now() < until) {
      if (ahead.take(&r)) {
        got.push_back(r);
      } else if (!ahead.busy()) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  auto made = [](const Lookahead::Ready& r) { return r.made; };
  const auto firstMade = std::find_if(got.begin(), got.end(), made);
  EXPECT_NE(firstMade, got.begin()) << "something held is wanted";
  EXPECT_NE(firstMade, got.end()) << "something not held is wanted";
  EXPECT_TRUE(std::all_of(firstMade, got.end(), made)) << "a texture kept after one was made";
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(got.front().listStarts);
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const Lookahead::Ready& r) { return r.listStarts; }), 1);
  for (Lookahead::Ready& r : got)
    if (r.raster.surface) SDL_FreeSurface(r.raster.surface);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace tobira::sdl
