// IgnoreTouch: an object carrying it lets taps through to the button beneath.
#include <gtest/gtest.h>

#include "../host/probe.h"
#include "title/fade_components.h"

namespace tobira::game {
namespace {

using testing::Probe;

TEST(IgnoreTouch, ATapOnItReachesTheButtonBeneath) {
  Probe::log().clear();
  testing::ProbeScene scene;
  SceneObject under = scene.add("under");
  ObjectData* u = scene.host.data(under);
  u->size = {200, 200};
  u->hasButton = true;
  u->button.bindings.push_back(
      {scene.probe(under)->ref(), Probe::staticDescriptor().findHandler("First"), "Probe.First"});

  // Above it: a button with a tap-catching picture, made touch-transparent.
  SceneObject over = scene.add("over");
  ObjectData* o = scene.host.data(over);
  o->size = {200, 200};
  o->hasImage = true;
  o->image.blocksTaps = true;
  o->hasButton = true;
  o->button.bindings.push_back(
      {scene.probe(over)->ref(), Probe::staticDescriptor().findHandler("Second"), "Probe.Second"});
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "over");

  scene.host.addComponent(over, IgnoreTouch::staticDescriptor());
  scene.host.createComponents(scene.host.sceneSerial());
  Probe::log().clear();
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "under");
  EXPECT_EQ(Probe::log(), std::vector<std::string>{"under.First"});
}

}  // namespace
}  // namespace tobira::game
