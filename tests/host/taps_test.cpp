// Taps through the hit test: topmost wins, blockers stop, never-hit buttons pass, masks clip.
#include <gtest/gtest.h>

#include "probe.h"

namespace tobira::testing {
namespace {

class TapTest : public ::testing::Test {
 protected:
  // The log is reached through a static function and outlives each test, so entries from an
  // earlier test have to be cleared.
  void SetUp() override { Probe::log().clear(); }

  // The rectangle is in world coordinates, while a position is relative to the parent, so the
  // parent's world position is subtracted. For {-50, -50, 50, 50} without a parent this gives
  // position (0, 0) and size 100 by 100.
  SceneObject button(const std::string& name, Rect r, std::vector<std::string> handlers = {"First"},
                     SceneObject parent = {}) {
    SceneObject o = scene.add(name, parent);
    ObjectData* d = scene.host.data(o);
    Vec2 base = parent ? scene.host.worldPosition(parent) : Vec2{};
    d->position = {(r.left + r.right) / 2 - base.x, (r.bottom + r.top) / 2 - base.y, 0};
    d->size = {r.right - r.left, r.top - r.bottom};
    d->hasButton = true;
    // Bindings are added in the order given and all target the button's own probe, which is why
    // the log lines start with the button's name.
    for (const auto& h : handlers)
      d->button.bindings.push_back(
          {scene.probe(o)->ref(), Probe::staticDescriptor().findHandler(h), "Probe." + h});
    return o;
  }
  ProbeScene scene;
};

TEST_F(TapTest, TopmostButtonWinsAndBindingsRunInOrder) {
  button("under", {-100, -100, 100, 100});
  // Added later, so it lies on top where the two overlap.
  button("over", {-50, -50, 50, 50}, {"Second", "First"});
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "over");
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{"over.Second", "over.First"}));
  Probe::log().clear();
  // (80, 80) is outside the upper button, which ends at 50, but inside the lower one, which ends
  // at 100.
  EXPECT_EQ(scene.host.tap({80, 80}).name(), "under");
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{"under.First"}));
}

TEST_F(TapTest, BlockerStopsTheTapAndNeverHitButtonLetsItThrough) {
  button("under", {-100, -100, 100, 100});
  SceneObject ghost = button("ghost", {-100, -100, 100, 100});
  scene.host.data(ghost)->button.hitTest = HitTest::Never;
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "under");

  SceneObject blocker = scene.host.createObject("No_Back");
  ObjectData* b = scene.host.data(blocker);
  b->size = {720, 1280};
  b->hasImage = true;
  b->image.blocksTaps = true;
  Probe::log().clear();
  // The tap returns the blocker itself, but no handler runs.
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "No_Back");
  EXPECT_TRUE(Probe::log().empty());
  blocker.hide();
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "under");
}

TEST_F(TapTest, HiddenParentsAndMasksHideButtons) {
  SceneObject window = scene.host.createObject("window");
  ObjectData* w = scene.host.data(window);
  w->size = {100, 100};
  w->mask = true;
  // The button is 600 wide but its parent's mask only 100, so it can be hit up to x = 50. A tap at
  // 200 misses, although the button reaches 300.
  button("inside", {-300, -50, 300, 50}, {"First"}, window);
  EXPECT_EQ(scene.host.tap({0, 0}).name(), "inside");
  EXPECT_FALSE(scene.host.tap({200, 0}));  // outside the mask
  window.hide();
  EXPECT_FALSE(scene.host.tap({0, 0}));
}

TEST_F(TapTest, AHandlerThatDestroysItsButtonEndsCleanly) {
  SceneObject o = button("b", {-10, -10, 10, 10}, {"First", "Second"});
  scene.host.press(o);
  // The button goes away after its press but before frame() runs. After that frame, neither a tap
  // nor a lookup by name may find it.
  o.destroy();
  scene.host.frame();
  EXPECT_FALSE(o.exists());
  EXPECT_FALSE(scene.host.tap({0, 0}));
  EXPECT_EQ(scene.host.findAny("b"), SceneObject());
}

}  // namespace
}  // namespace tobira::testing
