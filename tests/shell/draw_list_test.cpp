// The core's draw order: what both front ends draw, and when it counts as changed.
#include "shell/draw_list.h"

#include <gtest/gtest.h>

#include "shell/house_ads.h"

namespace tobira {
namespace {

class DrawListTest : public ::testing::Test {
 protected:
  // Takes the rectangle in world coordinates, with top the larger y, and stores its centre
  // relative to the parent. Only the parent's position is subtracted, so parents here must be
  // neither scaled nor turned.
  SceneObject image(const std::string& name, Rect r, SceneObject parent = {}) {
    SceneObject o = host.createObject(name, parent);
    ObjectData* d = host.data(o);
    Vec2 base = parent ? host.worldPosition(parent) : Vec2{};
    d->position = {(r.left + r.right) / 2 - base.x, (r.bottom + r.top) / 2 - base.y, 0};
    d->size = {r.right - r.left, r.top - r.bottom};
    d->hasImage = true;
    return o;
  }
  // Names in draw order. A record that belongs to no object shows as # and the number of its kind,
  // as the #0 that opens the list.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const DrawRecord& r : list.records())
      out.push_back(r.object == kNoObject ? "#" + std::to_string(static_cast<int>(r.kind))
                                          : host.data(host.handle(r.object))->name);
    return out;
  }
  Host host{HostOptions{}};
  DrawList list;
};

// The object wholly beyond the mask gets no record at all, just like the hidden one, while a child
// inside follows its parent.
TEST_F(DrawListTest, SceneOrderMasksAndHiddenObjects) {
  SceneObject back = image("back", {-360, -640, 360, 640});
  SceneObject window = image("window", {-100, -100, 100, 100});
  host.data(window)->mask = true;
  image("inside", {-50, -50, 50, 50}, window);
  image("outside", {200, 200, 300, 300}, window);  // beyond the mask
  SceneObject hidden = image("hidden", {-10, -10, 10, 10});
  hidden.hide();
  (void)back;
  list.build(host);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"#0", "back", "window", "inside"}));
  // The clip is the window's rectangle, not the object's own, which reaches only from -50 to 50.
  const DrawRecord& inside = list.records()[3];
  EXPECT_EQ(inside.clip.left, -100);
  EXPECT_EQ(inside.clip.top, 100);
  EXPECT_EQ(inside.kind, DrawKind::Fill);
}

TEST_F(DrawListTest, VersionMovesOnlyWhenWhatIsDrawnChanges) {
  SceneObject o = image("o", {0, 0, 10, 10});
  o.setText("one");
  EXPECT_TRUE(list.build(host));
  std::uint32_t v = list.version();
  EXPECT_FALSE(list.build(host));
  o.setText("one");
  o.setLocalPosition(o.localPosition());
  EXPECT_FALSE(list.build(host)) << "setters that change nothing change nothing";
  EXPECT_EQ(list.version(), v);
  // Record 0 belongs to no object, 1 is the image and 2 the text. The address is kept to show that
  // the next change leaves it the same, so a comparison of pointers alone would miss the new
  // words.
  const char* text = list.records()[2].text;
  o.setText("One");  // the same buffer, other words
  EXPECT_TRUE(list.build(host));
  EXPECT_EQ(list.records()[2].text, text);
  o.setColor(Color{1, 1, 1, 0.5f});
  EXPECT_TRUE(list.build(host));
  o.hide();
  EXPECT_TRUE(list.build(host));
  EXPECT_EQ(drawn(), (std::vector<std::string>{"#0"}));
}

// The fixture's host is made without an advert service, so this test builds its own. That host has
// no scene objects, which leaves the opening record and the banner's plate.
TEST_F(DrawListTest, AdvertsDrawOverTheScene) {
  HostOptions options;
  options.ads = std::make_unique<HouseAds>();
  Host withAds{std::move(options)};
  AdService& ads = withAds.ads();
  AdService::Id banner = ads.makeBanner("unit", BannerSize::Smart, AdPosition::Top);
  ads.loadBanner(banner, ads.makeRequest({}));
  list.build(withAds);
  ASSERT_EQ(list.records().size(), 2u);
  EXPECT_EQ(list.records()[1].kind, DrawKind::Plate);
  EXPECT_EQ(list.records()[1].layer, DrawLayer::Adverts);
  AdService::Id inter = ads.makeInterstitial("unit");
  ads.loadInterstitial(inter, ads.makeRequest({}));
  ads.showInterstitial(inter);
  list.build(withAds);
  std::vector<DrawKind> kinds;
  for (const DrawRecord& r : list.records()) kinds.push_back(r.kind);
  // The interstitial's dimming and its two plates come after the banner's plate, so they cover it.
  EXPECT_EQ(kinds, (std::vector<DrawKind>{DrawKind::Clear, DrawKind::Plate, DrawKind::Dim, DrawKind::Plate,
                                          DrawKind::Plate}));
}

}  // namespace
}  // namespace tobira
