// The host's count of drawn changes: real changes move it, rewriting what is there does not.
#include <gtest/gtest.h>

#include <functional>

#include "game/title/fade_components.h"
#include "host/host.h"

namespace tobira {
namespace {

TEST(DrawnChanges, OnlyASetterThatChangesWhatIsSeenCountsAChange) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/content";
  Host host(std::move(options));
  SceneObject o = host.createObject("o");
  Picture a = host.assets().picture("pictures/face.svg"), b = host.assets().picture("pictures/mark.svg");
  o.setPicture(a);
  o.setColor(Color{1, 1, 1, 0.5f});
  o.setText("hello");
  o.setLocalPosition(1, 2, 3);
  struct Case {
    const char* what;
    std::function<void()> set;
    bool counts;
  };
  const Case cases[] = {
      {"the same picture", [&] { o.setPicture(a); }, false},
      {"another picture", [&] { o.setPicture(b); }, true},
      {"the same position", [&] { o.setLocalPosition(1, 2, 3); }, false},
      {"another position", [&] { o.setLocalPosition(1, 2, 4); }, true},
      {"the same colour",
       [&] {
         o.setColor(Color{1, 1, 1, 0.5f});
       },
       false},
      {"another opacity",
       [&] {
         o.setColor(Color{1, 1, 1, 0.6f});
       },
       true},
      {"opacity 1",
       [&] {
         o.setColor(Color{1, 1, 1, 1});
       },
       true},
      {"opacity above 1, drawn as 1",
       [&] {
         o.setColor(Color{1, 1, 1, 1.4f});
       },
       false},
      {"opacity below 0",
       [&] {
         o.setColor(Color{1, 1, 1, -0.2f});
       },
       true},
      {"opacity further below 0, drawn as 0",
       [&] {
         o.setColor(Color{1, 1, 1, -0.3f});
       },
       false},
      {"the same label", [&] { o.setText("hello"); }, false},
      {"another label", [&] { o.setText("bye"); }, true},
      {"the same label colour", [&] { o.setTextColor(o.textColor()); }, false},
      {"a fading label",
       [&] {
         o.setTextColor(Color{0, 0, 0, 0.5f});
       },
       true},
      {"the same size", [&] { o.setSize(o.size()); }, false},
      {"another size",
       [&] {
         o.setSize(Vec2{10, 20});
       },
       true},
      {"showing a shown object", [&] { o.show(); }, false},
      {"hiding it", [&] { o.hide(); }, true},
      {"hiding it again", [&] { o.hide(); }, false},
      {"a new object", [&] { host.createObject("p"); }, true},
      {"a destroyed object", [&] { host.findAny("p").destroy(); }, true},
  };
  for (const Case& c : cases) {
    std::uint64_t before = host.drawnChanges();
    c.set();
    EXPECT_EQ(host.drawnChanges() != before, c.counts) << c.what;
  }
  // The value written is kept as written, unclamped: the game reads it back.
  o.setColor(Color{1, 1, 1, -0.75f});
  EXPECT_FLOAT_EQ(o.color().a, -0.75f);
}

// A fade past its end still advances its opacity, which the game may read, but nothing seen moves.
TEST(DrawnChanges, AFinishedFadeChangesNothingDrawn) {
  for (const Descriptor* d : {&game::fadein::staticDescriptor(), &game::fadeout::staticDescriptor()}) {
    Host host{HostOptions{}};
    SceneObject wall = host.createObject("Fadewall");
    host.data(wall)->hasImage = true;
    Component* fade = host.addComponent(wall, *d);
    const FieldInfo* fadetime = d->findField("fadetime");
    ASSERT_NE(fadetime, nullptr);
    *static_cast<float*>(fadetime->address(*fade)) = 0.5f;
    host.createComponents(host.sceneSerial());
    for (int i = 0; i < 40; ++i) host.frame(secondsToMicros(1.0 / 60));  // past its 0.5 s
    float opacity = wall.color().a;
    std::uint64_t before = host.drawnChanges();
    for (int i = 0; i < 60; ++i) host.frame(secondsToMicros(1.0 / 60));
    EXPECT_EQ(host.drawnChanges(), before) << d->typeName();
    EXPECT_NE(wall.color().a, opacity) << d->typeName() << " stopped advancing its opacity";
  }
}

// The shipped game standing still: its per-frame steps rewrite positions, flags and the save, and
// none of that is a change.
TEST(DrawnChanges, TheGameSceneStandingStillChangesNothing) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  Host host(std::move(options));
  std::uint64_t loaded = host.drawnChanges();
  host.loadSceneNow("GameScene");
  EXPECT_NE(host.drawnChanges(), loaded);
  for (int i = 0; i < 180; ++i) host.frame();  // the opening fade is over within 3 s
  std::uint64_t settled = host.drawnChanges();
  for (int i = 0; i < 120; ++i) host.frame();
  EXPECT_EQ(host.drawnChanges(), settled);
}

}  // namespace
}  // namespace tobira
