// AdMobBanner: made and loading from creation, shown by the back button, destroyed at the ending.
#include "game/ads/ad_components.h"
#include "game/navigation/progress.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(AdMobBanner)

void AdMobBanner::bind(Binder<AdMobBanner>& b) {
  using T = AdMobBanner;
  TOBIRA_PRIVATE_FIELD(b, T, conect);
  TOBIRA_FIELD(b, T, Android_Banner);
  TOBIRA_PRIVATE_FIELD(b, T, bannerView);
  TOBIRA_PRIVATE_FIELD(b, T, request);
  TOBIRA_HANDLER(b, T, PushdestroyButton);
  TOBIRA_HANDLER(b, T, PushStartButton);
}

void AdMobBanner::create() {
  takeOverFromKeptBanners();
  object().keepAcrossScenes();
  AdService& ads = host().ads();
  bannerView = ads.makeBanner(Android_Banner, BannerSize::Smart, AdPosition::Top);
  request = ads.makeRequest({""});
  ads.loadBanner(bannerView, request);
}

// Every game scene makes a banner and keeps it. Left alone, banners of earlier visits would pile
// up on screen while the new scene's buttons reached only the newest one, so the newest takes
// over: an earlier banner is destroyed and its kept object removed.
void AdMobBanner::takeOverFromKeptBanners() {
  AdService& ads = host().ads();
  for (Component* c : host().components()) {
    if (c == this || &c->descriptor() != &staticDescriptor()) continue;
    auto* old = static_cast<AdMobBanner*>(c);
    auto it = ads.banners().find(old->bannerView);
    if (it != ads.banners().end() && !it->second.destroyed) ads.destroyBanner(old->bannerView);
    old->object().destroy();
  }
}

void AdMobBanner::start() {
  conect = host().find("MoveManager");
}

// Once the game scene that found MoveManager is gone, the object reads absent: nothing happens.
void AdMobBanner::PushdestroyButton() {
  const Progress* mm = progressOn(conect);
  if (mm && mm->door == 1) host().ads().destroyBanner(bannerView);
}

void AdMobBanner::PushStartButton() {
  host().ads().showBanner(bannerView);
}

}  // namespace tobira::game
