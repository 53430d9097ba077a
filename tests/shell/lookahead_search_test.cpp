// The look ahead's search tries the player's next taps on a copy of the game: what they would
// show is what it wants, and the copy starts from the live game's state, not from the scene file's.
#include "shell/lookahead_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "live_game.h"

namespace tobira {
namespace {

using test::kGameContent;

// The live game, and what a look ahead from where it stands wants: each picture at its size.
struct LiveGame : test::LiveGame {
  using test::LiveGame::LiveGame;
  std::vector<std::string> wanted() {
    GameSnapshot s;
    EXPECT_TRUE(s.takeGame(*host));
    s.viewport = Viewport(host->canvasSize(), 720, 1280);
    LookaheadSearch search(kGameContent);
    std::vector<std::string> out;
    for (const PictureWant& w : search.wanted(s, [] { return false; }))
      out.push_back(w.picture + " " + std::to_string(w.size.width) + "x" + std::to_string(w.size.height));
    return out;
  }
};

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(LookaheadSearch, TheViewsOneTapAwayAreWantedAtTheirDrawnSize) {
  LiveGame game("GameScene");
  game.seconds(3);
  std::vector<std::string> w = game.wanted();
  // From the front wall: the back wall (back button), the shelf, the painting and the door.
  for (const char* view : {"USIRO", "SANDAN", "E", "DOOR1", "CLOCK"})
    EXPECT_TRUE(has(w, std::string("pictures/views/") + view + ".svg 700x600")) << view;
  EXPECT_FALSE(has(w, "pictures/views/NIWA.svg 700x600")) << "the garden is not one tap away";
}

// A view offers more close-ups than the texture budget holds at a large size; the way back is
// the tap a player makes most, so its view is wanted before them although its button comes last.
TEST(LookaheadSearch, TheBackButtonsViewComesBeforeTheCloseUps) {
  LiveGame game("GameScene");
  game.seconds(3);
  game.goTo("USIRO");
  const std::vector<std::string> w = game.wanted();
  const auto at = [&](const char* view) {
    return std::find(w.begin(), w.end(), std::string("pictures/views/") + view + ".svg 700x600") - w.begin();
  };
  const auto none = static_cast<std::ptrdiff_t>(w.size());
  ASSERT_NE(at("MAE"), none);
  for (const char* view : {"SUMI", "NAKADESK", "NAKAYUKA", "DOOR2"}) {
    ASSERT_NE(at(view), none) << view;
    EXPECT_LT(at("MAE"), at(view)) << view;
  }
}

TEST(LookaheadSearch, TheCopyStartsFromTheLiveState) {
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

TEST(LookaheadSearch, TheTitlesStartPreparesTheGamesFirstView) {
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

// A front end that covers a new scene's first view itself looks no further than the scene on
// screen: the start's trial stops where the game would load, and the copy, still on the title,
// serves the next look ahead as it served the first.
TEST(LookaheadSearch, WithoutTheNextSceneATrialStopsWhereTheSceneWouldChange) {
  LiveGame game("TitleScene");
  game.seconds(3);
  GameSnapshot s;
  ASSERT_TRUE(s.takeGame(*game.host));
  s.viewport = Viewport(game.host->canvasSize(), 720, 1280);
  LookaheadSearch search(kGameContent, LookaheadSearch::Options{false});
  auto wanted = [&] {
    std::vector<std::string> out;
    for (const PictureWant& w : search.wanted(s, [] { return false; })) {
      out.push_back(w.picture);
      EXPECT_LT(w.depth, 1 << 20) << w.picture << " is the next scene's";
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> first = wanted();
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(has(first, "pictures/views/MAE.svg")) << "the game's first view is the next scene's";
  EXPECT_EQ(wanted(), first) << "the start's trial left the copy as the title had it";
  EXPECT_EQ(game.host->currentScene(), "TitleScene");
}

TEST(LookaheadSearch, ALookAheadDuringAChainStartsWhereTheChainEnds) {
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

}  // namespace
}  // namespace tobira
