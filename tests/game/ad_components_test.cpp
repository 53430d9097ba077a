// The advert components against the recording advert service: one live banner across game scene
// visits, and an interstitial's closed notification that outlives its title scene.
#include "game/ads/ad_components.h"

#include <gtest/gtest.h>

#include "game/navigation/move_manager.h"
#include "host/host.h"

namespace tobira::game {
namespace {

// Loads the shipped scenes into a Host, drives the advert components through their handlers and
// scene changes, and then reads what the host's advert service recorded. The helpers find the
// banner components, read the private ids that link a component to its record, and count the
// banners still alive.
HostOptions contentOptions() {
  HostOptions o;
  o.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  return o;
}

std::vector<AdMobBanner*> bannerComponents(Host& host) {
  std::vector<AdMobBanner*> out;
  // The descriptor's address identifies the type, which is what makes the static_cast valid.
  for (Component* c : host.components())
    if (&c->descriptor() == &AdMobBanner::staticDescriptor()) out.push_back(static_cast<AdMobBanner*>(c));
  return out;
}

// The field must exist and be an int, since neither the lookup nor the cast is checked here.
int privateInt(Component& c, const char* field) {
  return *static_cast<int*>(c.descriptor().findField(field)->address(c));
}

int liveBanners(Host& host) {
  int n = 0;
  // Destroyed banners stay in the record, so its size alone would count them too.
  for (const auto& [id, banner] : host.ads().banners()) n += banner.destroyed ? 0 : 1;
  return n;
}

TEST(AdMobBanner, ALaterGameSceneTakesOverTheKeptBanner) {
  Host host(contentOptions());
  host.loadSceneNow("GameScene");
  host.frame();
  ASSERT_EQ(bannerComponents(host).size(), 1u);
  SceneObject firstAds = bannerComponents(host)[0]->object();

  host.requestScene("GameScene");
  host.frame();
  host.frame();
  std::vector<AdMobBanner*> banners = bannerComponents(host);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_FALSE(firstAds.exists());
  // Two banners were made in all, one per visit, and the first is now marked destroyed.
  EXPECT_EQ(host.ads().banners().size(), 2u);
  ASSERT_EQ(liveBanners(host), 1);
  const int live = privateInt(*banners[0], "bannerView");
  EXPECT_FALSE(host.ads().banners().at(live).destroyed);

  // The new scene's door acts on the banner on screen.
  host.find("MoveManager").component<MoveManager>()->door = 1;
  banners[0]->PushdestroyButton();
  EXPECT_EQ(liveBanners(host), 0);
  // One destroy comes from the scene change and one from the button.
  EXPECT_EQ(host.ads().takeCount("destroy banner"), 2);
}

TEST(AdMobBanner, AnAlreadyDestroyedKeptBannerIsNotDestroyedAgain) {
  Host host(contentOptions());
  host.loadSceneNow("GameScene");
  host.frame();
  host.find("MoveManager").component<MoveManager>()->door = 1;
  bannerComponents(host)[0]->PushdestroyButton();
  // Taking the count also resets it, so the 0 expected below covers only the second visit.
  EXPECT_EQ(host.ads().takeCount("destroy banner"), 1);

  host.requestScene("GameScene");
  host.frame();
  EXPECT_EQ(host.ads().takeCount("destroy banner"), 0);
  EXPECT_EQ(bannerComponents(host).size(), 1u);
  EXPECT_EQ(liveBanners(host), 1);
}

TEST(AdMobinterstitial, TheClosedNotificationIsNotedAndHarmlessOnceTheTitleIsGone) {
  Host host(contentOptions());
  host.loadSceneNow("TitleScene");
  host.frame();
  auto* ads = host.find("Ads").component<AdMobinterstitial>();
  ASSERT_NE(ads, nullptr);
  // The id is read before RequestInterstitial replaces it, so that the first record can still be
  // looked up afterwards.
  const int first = privateInt(*ads, "_interstitial");
  ads->INTER();
  host.ads().closeInterstitial(first);
  ads->RequestInterstitial();
  EXPECT_TRUE(host.ads().interstitials().at(first).destroyed);
  const int second = privateInt(*ads, "_interstitial");
  EXPECT_NE(second, first);

  ads->INTER();
  // The scene change removes the component, so ads must not be used from the next frame on; only
  // the id in second stays usable.
  host.requestScene("GameScene");
  host.frame();
  host.ads().closeInterstitial(second);  // its component is gone: nothing to note, no crash
  host.frame();
}

}  // namespace
}  // namespace tobira::game
