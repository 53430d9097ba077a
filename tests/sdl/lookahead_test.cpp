// The lookahead tries the player's next taps on a copy of the game: what they would show is what
// it prepares, and the copy starts from the live game's state, not from the scene file's.
#include "sdl/lookahead.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "sdl/picture_cache.h"
#include "sdl/screen.h"

namespace tobira::sdl {
namespace {

const std::string kGameContent = std::string(TOBIRA_SOURCE_DIR) + "/content";

struct LiveGame {
  explicit LiveGame(const std::string& scene) {
    HostOptions o;
    o.contentDir = kGameContent;
    host = std::make_unique<Host>(std::move(o));
    host->loadSceneNow(scene);
    cache = std::make_unique<PictureCache>(nullptr, host->assets(), std::cerr);
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) host->frame();
  }
  // The same walk a tap on the back button or a hotspot makes: the view's name, then Display.
  void goTo(const std::string& view) {
    Component* move = host->findComponent("MoveManager", nullptr);
    ASSERT_NE(move, nullptr);
    *static_cast<std::string*>(move->descriptor().findField("wallNo")->address(*move)) = view;
    move->descriptor().findHandler("Display")->invoke(*move);
    seconds(0.5);
  }
  std::vector<std::string> wanted() {
    GameSnapshot s;
    EXPECT_TRUE(s.take(*host, Viewport(host->canvasSize(), 720, 1280), *cache));
    std::vector<std::string> out;
    for (const Lookahead::Ready& r : Lookahead::wanted(kGameContent, s))
      out.push_back(r.picture + " " + std::to_string(r.size.width) + "x" + std::to_string(r.size.height));
    return out;
  }
  void tap(const std::string& button) {
    SceneObject b = host->find(button);
    ASSERT_TRUE(b) << button;
    host->tap(host->worldRect(b).centre());
  }
  std::unique_ptr<Host> host;
  std::unique_ptr<PictureCache> cache;
};

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(Lookahead, TheViewsOneTapAwayAreWantedAtTheirDrawnSize) {
  LiveGame game("GameScene");
  game.seconds(3);
  std::vector<std::string> w = game.wanted();
  // From the front wall: the back wall (back button), the shelf, the painting and the door.
  for (const char* view : {"USIRO", "SANDAN", "E", "DOOR1", "CLOCK"})
    EXPECT_TRUE(has(w, std::string("pictures/views/") + view + ".svg 700x600")) << view;
  EXPECT_FALSE(has(w, "pictures/views/NIWA.svg 700x600")) << "the garden is not one tap away";
}

TEST(Lookahead, TheCopyStartsFromTheLiveState) {
  LiveGame game("GameScene");
  game.seconds(3);
  game.goTo("SUMI");
  std::vector<std::string> w = game.wanted();
  EXPECT_TRUE(has(w, "pictures/views/SUMIPASS.svg 700x600"));
  EXPECT_TRUE(has(w, "pictures/views/USIRO.svg 700x600")) << "SUMI's back view";
  EXPECT_FALSE(has(w, "pictures/views/SANDAN.svg 700x600")) << "a tap away from MAE, not from SUMI";
  // The lookahead never touched the live game.
  Component* move = game.host->findComponent("MoveManager", nullptr);
  EXPECT_EQ(*static_cast<std::string*>(move->descriptor().findField("wallNo")->address(*move)), "SUMI");
}

TEST(Lookahead, TheTitlesStartPreparesTheGamesFirstView) {
  LiveGame game("TitleScene");
  game.seconds(3);  // the opening's wall is gone: the start button takes taps
  std::vector<std::string> w = game.wanted();
  EXPECT_TRUE(has(w, "pictures/views/MAE.svg 700x600"));
  // And one tap into the game: its first view is on screen only until the player taps on.
  for (const char* view : {"USIRO", "SANDAN", "DOOR1"})
    EXPECT_TRUE(has(w, std::string("pictures/views/") + view + ".svg 700x600")) << view;
  EXPECT_LT(std::find(w.begin(), w.end(), "pictures/views/MAE.svg 700x600"),
            std::find(w.begin(), w.end(), "pictures/views/USIRO.svg 700x600"))
      << "the game's first view before what is one tap from it";
  // Once started, nothing takes a tap until the game loads: the look ahead waits with the player.
  game.tap("Btn_Title_NewGame");
  game.host->frame();
  w = game.wanted();
  for (const char* view : {"MAE", "USIRO", "SANDAN", "DOOR1"})
    EXPECT_TRUE(has(w, std::string("pictures/views/") + view + ".svg 700x600"))
        << view << ", after the start";
  // And when the game loads while what is under way runs out.
  game.seconds(3.5);
  ASSERT_EQ(game.host->currentScene(), "TitleScene");
  w = game.wanted();
  for (const char* view : {"USIRO", "SANDAN", "DOOR1"})
    EXPECT_TRUE(has(w, std::string("pictures/views/") + view + ".svg 700x600"))
        << view << ", as the game loads";
}

TEST(Lookahead, ALookAheadDuringAChainStartsWhereTheChainEnds) {
  LiveGame game("GameScene");
  game.seconds(3);
  game.goTo("DOOR2");
  Component* items = game.host->findComponent("ItemManager", nullptr);
  ASSERT_NE(items, nullptr);
  *static_cast<int*>(items->descriptor().findField("kabecoin_In")->address(*items)) = 1;  // the door leads
  game.tap("Btn_DOOR2_Doorway");
  game.host->frame();  // the fade has begun; taps are held off until it is over
  std::vector<std::string> w = game.wanted();
  EXPECT_TRUE(has(w, "pictures/views/NIWA.svg 700x600")) << "where the fade ends";
  // One tap from the garden, once its fade lets taps through.
  for (const char* view : {"HIDARI", "MIGI", "KADAN"})
    EXPECT_TRUE(has(w, std::string("pictures/views/") + view + ".svg 700x600")) << view;
}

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
    ASSERT_TRUE(s.take(*game.host, v, screen.drawer().pictures()));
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
