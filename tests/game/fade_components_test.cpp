// IgnoreTouch lets taps through to the button beneath; a fade without a positive time is refused.
#include "game/title/fade_components.h"

#include <gtest/gtest.h>

#include "../host/probe.h"
#include "host/error.h"

namespace tobira::game {
namespace {

using testing::Probe;

// Builds small scenes by hand, without content files, to test touch and fade components.
// Components are added first and set up by createComponents, which is also where a bad fade is
// refused with a ContentError. The touch test reads the order of handler calls from the log shared
// by all probes, so it clears that log before relying on it.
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
  // Bound to another handler, so a tap that wrongly lands here would show in the log.
  o->button.bindings.push_back(
      {scene.probe(over)->ref(), Probe::staticDescriptor().findHandler("Second"), "Probe.Second"});
  // Both objects cover the origin, and this first tap proves that the upper one catches it without
  // IgnoreTouch.
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "over");

  scene.host.addComponent(over, IgnoreTouch::staticDescriptor());
  scene.host.createComponents(scene.host.sceneSerial());
  // Drops the entries left by the first tap, so the exact comparison below sees only the second.
  Probe::log().clear();
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "under");
  EXPECT_EQ(Probe::log(), std::vector<std::string>{"under.First"});
}

TEST(FadeComponents, AFadeTimeThatIsNotPositiveIsAContentError) {
  for (const Descriptor* d : {&fadein::staticDescriptor(), &fadeout::staticDescriptor()}) {
    Host host{HostOptions{}};
    SceneObject wall = host.createObject("Fadewall");
    // With an image present, only the fade time, left at 0, can be the reason for the refusal.
    host.data(wall)->hasImage = true;
    host.addComponent(wall, *d);
    try {
      host.createComponents(host.sceneSerial());
      ADD_FAILURE() << d->typeName() << " accepted a fade time of 0";
    } catch (const ContentError& e) {
      // The message must name both the object and the field, so that the faulty scene entry can be
      // found.
      EXPECT_NE(std::string(e.what()).find("Fadewall"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(d->typeName() + ".fadetime"), std::string::npos) << e.what();
    }
  }
}

// Fading an object without an image would paint a flat rectangle where the scene has none.
TEST(FadeComponents, AFadeOnAnObjectWithoutAnImageIsAContentError) {
  for (const Descriptor* d : {&fadein::staticDescriptor(), &fadeout::staticDescriptor()}) {
    Host host{HostOptions{}};
    SceneObject wall = host.createObject("Fadewall");
    // The fade time is set to 1 before createComponents runs, so the missing image is the only
    // thing left to refuse.
    Component* c = host.addComponent(wall, *d);
    *static_cast<float*>(d->findField("fadetime")->address(*c)) = 1;
    try {
      host.createComponents(host.sceneSerial());
      ADD_FAILURE() << d->typeName() << " accepted an object without an image";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("object Fadewall, " + d->typeName() + ": needs an image"),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace tobira::game
