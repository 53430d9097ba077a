// The browser's C API on the fixture scene: taps on release over the same object, the sounds and
// music a frame reports, a draw version that stays put while nothing changes, and clear errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "web/api.h"

namespace {

// Drives the game through free functions that take no handle, so every call acts on the one game
// that tobira_start began and tobira_quit ends. Pointer calls only leave input behind; the next
// tobira_frame acts on it, and the sounds, music and draw records are read after that frame. Most
// tests step frames directly, while the pacing test passes in its own page clock and lets
// tobira_tick decide what runs. The last test starts a different content folder, so it stands
// outside the fixture and quits for itself.
const std::string kContent = std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/content";
// One sixtieth of a second in microseconds: 1,000,000 / 60 = 16,666.7, rounded up.
constexpr uint32_t kFrame = 16667;

class WebApiTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs. The one frame at the end
  // means each test begins with a scene that has already been stepped.
  void SetUp() override {
    ASSERT_EQ(tobira_start(kContent.c_str(), ""), 0) << tobira_error();
    ASSERT_EQ(tobira_load_scene("Fixture"), 0) << tobira_error();
    tobira_frame(kFrame);
  }
  void TearDown() override { tobira_quit(); }

  // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT: an unknown
  // name fails the test but lets it go on.
  std::vector<float> centre(const char* name) {
    float xy[2] = {0, 0};
    EXPECT_EQ(tobira_object_centre(name, xy), 1) << name;
    return {xy[0], xy[1]};
  }
  // Copies each path out at once, in the order reported and with repeats kept, so the result can
  // be compared as a whole list.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    const int32_t* ids = tobira_sounds_started();
    for (uint32_t i = 0; i < tobira_sounds_started_count(); ++i) out.push_back(tobira_asset_path(ids[i]));
    return out;
  }
  // No frame runs between the two calls, so press and release both wait for the same next frame.
  void press(int32_t pointer, std::vector<float> down, std::vector<float> up) {
    tobira_pointer_down(pointer, down[0], down[1]);
    tobira_pointer_up(pointer, up[0], up[1]);
  }
};

TEST_F(WebApiTest, ATapIsAPressAndAReleaseOverTheSameObjectSeenInTheNextFrame) {
  const std::vector<std::string> click{"sounds/click.wav"};
  std::vector<float> bump = centre("BumpButton"), flip = centre("FlipButton");
  EXPECT_FLOAT_EQ(bump[0], 360);
  EXPECT_FLOAT_EQ(bump[1], 640 + 300) << "canvas points: origin top left, y down";

  // The release is 20 right of and 10 below the press: the same object is enough, the same point
  // is not needed.
  press(1, bump, {bump[0] + 20, bump[1] + 10});
  EXPECT_TRUE(sounds().empty()) << "nothing happens before the frame";
  tobira_frame(kFrame);
  EXPECT_EQ(sounds(), click);
  tobira_frame(kFrame);
  EXPECT_TRUE(sounds().empty()) << "each frame reports only its own plays";

  // Each case spoils one thing only. The first has both ends on buttons, but different ones; in
  // the others x = -4 is left of the canvas and y = 1281 is just past its height of 1280, while
  // the other end is on BumpButton.
  struct Case {
    const char* what;
    std::vector<float> down, up;
  } cases[] = {
      {"dragged off onto another button", bump, flip},
      {"pressed in the letterbox bar", {-4, bump[1]}, bump},
      {"released in the letterbox bar", bump, {bump[0], 1281}},
  };
  for (const Case& c : cases) {
    press(1, c.down, c.up);
    tobira_frame(kFrame);
    EXPECT_TRUE(sounds().empty()) << c.what;
  }
  tobira_pointer_down(1, bump[0], bump[1]);
  tobira_pointer_down(2, flip[0], flip[1]);  // a second finger while the first is down
  tobira_pointer_up(2, flip[0], flip[1]);
  tobira_pointer_cancel(1);
  tobira_pointer_up(1, bump[0], bump[1]);
  tobira_frame(kFrame);
  EXPECT_TRUE(sounds().empty()) << "one pointer at a time, and a cancelled one taps nothing";
}

TEST_F(WebApiTest, IdleFramesKeepTheDrawVersionAndTheMusicIsListed) {
  uint32_t v = tobira_frame(kFrame);
  EXPECT_NE(v, 0u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tobira_frame(kFrame), v);
  ASSERT_GT(tobira_draw_count(), 1u);
  // Records are read as 32-bit words, and the first word of a record is its kind. The count is
  // asserted first, so there is a record to read.
  const auto* first = static_cast<const uint32_t*>(tobira_draw_records());
  EXPECT_EQ(first[0], static_cast<uint32_t>(TOBIRA_DRAW_CLEAR));

  ASSERT_EQ(tobira_music_count(), 1u);
  // Word 2 of a music record is the asset id.
  const auto* music = static_cast<const int32_t*>(tobira_music());
  EXPECT_STREQ(tobira_asset_path(music[2]), "sounds/loop.wav");
  EXPECT_EQ(tobira_asset_kind(music[2]), 1);
  // Ids 0 and count + 1 both name no asset: the path is null and the kind is -1.
  EXPECT_EQ(tobira_asset_path(0), nullptr);
  EXPECT_EQ(tobira_asset_kind(tobira_asset_count() + 1), -1);

  std::vector<float> flip = centre("FlipButton");  // shows MarkB: something drawn changes
  press(3, flip, flip);
  EXPECT_NE(tobira_frame(kFrame), v);
  EXPECT_EQ(tobira_take_opened_address(), nullptr);
}

TEST_F(WebApiTest, AnIdlePageSleepsUntilTheNextStepAndGameTimeStaysExact) {
  double now = 1e9;  // the page's clock is not the game's
  tobira_pace_restart(now);
  // The first tick runs even if the page is still asleep from before, or a due step would never be
  // reached. The max keeps the clock from going back when the wake time has passed, and the limit
  // of 20 ends the loop if the page never sleeps.
  auto settle = [&] {  // ticks when due until the page sleeps
    for (int i = 0; i < 20 && (i == 0 || !tobira_sleeping()); ++i)
      tobira_tick(now = std::max(now, tobira_wake_at()));
  };
  settle();
  ASSERT_EQ(tobira_sleeping(), 1) << "nothing moves in the fixture";
  EXPECT_EQ(tobira_next_step_in(), -1);
  EXPECT_EQ(tobira_wake_at() - now, 500000) << "no step pending: the longest sleep only";

  std::vector<float> chain = centre("ChainButton");  // three steps, 0.1 s apart
  press(1, chain, chain);
  // The wake comes 1,000 after the last tick, yet the next tick is due 16,667 after that tick, not
  // 17,667: the cap counts from the last tick.
  tobira_wake(now + 1000);
  EXPECT_EQ(tobira_wake_at(), now + kFrame) << "a touch wakes the page at once, at the frame cap";
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    settle();
    ASSERT_EQ(tobira_sleeping(), 1);
    // Read again each round, because the ticks in settle use up part of the 100,000 between steps:
    // one tick of 16,667 would leave 83,333.
    const double in = tobira_next_step_in(), game = tobira_game_time();
    ASSERT_GT(in, 0);
    EXPECT_EQ(tobira_wake_at() - now, in) << "asleep until the step is due";
    tobira_tick(now = tobira_wake_at());
    EXPECT_EQ(tobira_game_time(), game + in) << "the time slept is game time";
    EXPECT_EQ(tobira_sleeping(), 0) << "a step ran: not quiet";
    EXPECT_EQ(tobira_next_step_in(), step < 2 ? 100000 : -1) << "the step ran on time";
  }
}

TEST_F(WebApiTest, ErrorsNameWhatFailedAndAStoppedGameRunsNoFrame) {
  EXPECT_EQ(tobira_load_scene("NoSuchScene"), 2);
  ASSERT_NE(tobira_error(), nullptr);
  EXPECT_NE(std::string(tobira_error()).find("NoSuchScene"), std::string::npos) << tobira_error();
  tobira_quit();
  // Quitting with no game running must do no harm; TearDown quits once more after this.
  tobira_quit();
  EXPECT_EQ(tobira_frame(kFrame), 0u);
  EXPECT_EQ(tobira_draw_count(), 0u);
  EXPECT_EQ(tobira_back(), 0);
}

}  // namespace

// What the page keeps loaded: the view on screen and the views one tap away, not the far ones.
TEST(WebApiNearPictures, TheViewShownAndTheViewsOneTapAwayAreListedAndFarOnesAreNot) {
  const std::string game = std::string(TOBIRA_SOURCE_DIR) + "/content";
  ASSERT_EQ(tobira_start(game.c_str(), ""), 0) << tobira_error();
  ASSERT_EQ(tobira_load_scene("GameScene"), 0) << tobira_error();
  for (int i = 0; i < 3 * 60; ++i) tobira_frame(kFrame);
  const std::string near = tobira_near_pictures();
  // Each path in the list ends in a newline, so searching with it keeps a path from matching the
  // start of a longer one.
  auto listed = [&](const std::string& path) { return near.find(path + "\n") != std::string::npos; };
  EXPECT_TRUE(listed("pictures/views/MAE.svg")) << "the view on screen\n" << near;
  EXPECT_TRUE(listed("pictures/hud/back.svg")) << "drawn over the view";
  EXPECT_FALSE(listed("pictures/ending/title_clear.svg")) << "in the list, but off the canvas";
  EXPECT_TRUE(listed("pictures/views/USIRO.svg")) << "behind the player: the back button";
  EXPECT_TRUE(listed("pictures/views/SANDAN.svg")) << "the shelf, a tap on it";
  EXPECT_FALSE(listed("pictures/views/NIWA.svg")) << "the garden is not one tap away";
  EXPECT_FALSE(listed("pictures/views/SUMIPASS.svg")) << "two taps away";
  // Asked again with the game standing still (only its clock moved): the same answer, from the
  // last look ahead; a changed game is looked at anew.
  for (int i = 0; i < 2 * 60; ++i) tobira_frame(kFrame);
  EXPECT_EQ(tobira_near_pictures(), near);
  ASSERT_EQ(tobira_load_scene("TitleScene"), 0) << tobira_error();
  for (int i = 0; i < 3 * 60; ++i) tobira_frame(kFrame);
  const std::string title = tobira_near_pictures();
  EXPECT_EQ(title.find("pictures/views/USIRO.svg\n"), std::string::npos) << title;
  EXPECT_NE(title, near);
  tobira_quit();
  EXPECT_STREQ(tobira_near_pictures(), "") << "no game, nothing to hold";
}
