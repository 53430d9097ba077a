// Random play: thousands of taps on whatever buttons are showing, from the title through the game
// scene, must never reach a fatal error (a bad index, an unknown step) or leave the views.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/first_scene.h"
#include "game/navigation/move_manager.h"
#include "game/navigation/view_catalogue.h"
#include "host/host.h"
#include "shown_buttons.h"

namespace tobira::game {
namespace {

// Plays at random from a seed, the test parameter: each round gathers the buttons showing, may tap
// one, runs some frames and, in the game scene, looks MoveManager's view up in the catalogue. The
// same seed draws the same numbers again, which helps to replay a failure.
class RandomPlay : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomPlay, NeverFailsAndStaysInTheCatalogue) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  Host host(std::move(options));
  host.loadSceneNow(game::kFirstScene);
  std::mt19937 rng(GetParam());
  std::vector<SceneObject> buttons;
  int taps = 0, gameFrames = 0;
  for (int round = 0; round < 6000; ++round) {
    buttons.clear();
    for (std::uint32_t r : host.roots()) collectButtons(host, r, buttons);
    if (!buttons.empty() && rng() % 3 != 0) {
      SceneObject b = buttons[rng() % buttons.size()];
      const Rect r = host.worldRect(b);
      ASSERT_NO_THROW(host.tap(r.centre())) << "tap on " << b.name() << " after " << taps << " taps";
      ++taps;
    }
    int frames = 1 + static_cast<int>(rng() % 20);
    const int serial = host.sceneSerial();
    for (int f = 0; f < frames; ++f) ASSERT_NO_THROW(host.frame()) << "after " << taps << " taps";
    // A scene the last frame loaded has not started: its first frame sets the view.
    if (host.sceneSerial() != serial) {
      ASSERT_NO_THROW(host.frame());
    }
    if (host.currentScene() == "GameScene") {
      gameFrames += frames;
      SceneObject mmObject = host.findAny("MoveManager");
      if (auto* mm = mmObject.component<MoveManager>()) {
        const FieldInfo* f = MoveManager::staticDescriptor().findField("wallNo");
        const std::string& view = *static_cast<std::string*>(f->address(*mm));
        ASSERT_NE(findView(view), nullptr) << "left the catalogue: " << view;
      }
    }
  }
  EXPECT_GT(taps, 1000);
  EXPECT_GT(gameFrames, 1000) << "random play never got far into the game scene";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace tobira::game
