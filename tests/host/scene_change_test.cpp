// Scene loads at the end of the frame: the old scene's objects and pending steps go, kept ones stay.
#include <gtest/gtest.h>

#include "../fixtures/counter.h"
#include "host/host.h"

namespace tobira {
namespace {

using fixtures::Counter;

// Takes a host through loads of the fixture scene, either queued with requestScene and carried out
// by the next frame(), or done at once with loadSceneNow. Handles taken before a load are tested
// after it, which tells a kept object from a new one of the same name. A pending Counter step
// shows whether the scheduler was emptied.
HostOptions fixtureOptions() {
  HostOptions o;
  o.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/content";
  return o;
}

TEST(SceneChange, ALoadDropsTheOldScenesObjectsAndPendingSteps) {
  Host host(fixtureOptions());
  host.loadSceneNow("Fixture");
  host.frame();
  SceneObject controller = host.find("Controller");
  ASSERT_TRUE(controller);
  controller.component<Counter>()->StartChain();
  EXPECT_EQ(host.scheduler().size(), 1u);

  host.requestScene("Fixture");
  EXPECT_EQ(host.find("Controller"), controller);  // nothing changes before the frame ends
  host.frame();
  EXPECT_FALSE(controller.exists());
  EXPECT_EQ(host.scheduler().size(), 0u);
  SceneObject fresh = host.find("Controller");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh.component<Counter>()->ticks, 0);
  EXPECT_EQ(host.currentScene(), "Fixture");
}

TEST(SceneChange, AKeptObjectSurvivesWithItsPendingSteps) {
  Host host(fixtureOptions());
  host.loadSceneNow("Fixture");
  host.frame();
  SceneObject controller = host.find("Controller");
  controller.keepAcrossScenes();
  controller.component<Counter>()->StartChain();
  host.requestScene("Fixture");
  host.frame();
  ASSERT_TRUE(controller.exists());
  // Only the kept Controller has started a chain, so the one pending step belongs to it.
  EXPECT_EQ(host.scheduler().size(), 1u);
  std::string error;
  EXPECT_EQ(host.findComponent("Counter", &error), nullptr);  // now on two objects of one name
  EXPECT_NE(error.find("2 objects"), std::string::npos) << error;
}

TEST(SceneChange, AFailedLoadKeepsTheCurrentSceneAndCreatesNothing) {
  Host host(fixtureOptions());
  host.loadSceneNow("Fixture");
  // Counted before the failing load, so a root lost or added shows as a different number.
  std::size_t before = host.roots().size();
  EXPECT_THROW(host.loadSceneNow("NoSuchScene"), ContentError);
  EXPECT_EQ(host.currentScene(), "Fixture");
  EXPECT_EQ(host.roots().size(), before);
}

}  // namespace
}  // namespace tobira
