// The lookahead tries the player's next taps on a copy of the game: what they would show is what
// it prepares, and the copy starts from the live game's state, not from the scene file's.
#include "frontend/lookahead.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/picture_cache.h"

namespace tobira::frontend {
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
}

}  // namespace
}  // namespace tobira::frontend
