// AdMobinterstitial: one advert per title visit, shown 4.5 s after a start tap.
#include "game/ads/ad_components.h"
#include "game/title/title_manager.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(AdMobinterstitial)

void AdMobinterstitial::bind(Binder<AdMobinterstitial>& b) {
  using T = AdMobinterstitial;
  TOBIRA_PRIVATE_FIELD(b, T, conect);
  TOBIRA_FIELD(b, T, Android_Interstitial);
  TOBIRA_PRIVATE_FIELD(b, T, _interstitial);
  TOBIRA_PRIVATE_FIELD(b, T, is_close_interstitial);
  TOBIRA_HANDLER(b, T, Push_Interstitial);
  TOBIRA_HANDLER(b, T, Push_Interstitial_2);
  TOBIRA_HANDLER(b, T, INTER);
  TOBIRA_STEP(b, T, INTER);
  TOBIRA_HANDLER(b, T, RequestInterstitial);
}

void AdMobinterstitial::start() {
  RequestInterstitial();
  conect = host().find("TitleManager");
}

void AdMobinterstitial::RequestInterstitial() {
  AdService& ads = host().ads();
  if (is_close_interstitial) ads.destroyInterstitial(_interstitial);
  _interstitial = ads.makeInterstitial(Android_Interstitial);
  // The notification may come after this component is gone: it goes through a checked handle.
  ads.attachClosed(_interstitial, [self = ref()] {
    if (auto* c = self.as<AdMobinterstitial>()) c->HandleAdClosed();
  });
  AdService::Id request = ads.makeRequest({""});
  ads.loadInterstitial(_interstitial, request);
  is_close_interstitial = false;
}

void AdMobinterstitial::HandleAdClosed() {
  is_close_interstitial = true;
}

// -1 without a TitleManager, so that neither handler schedules anything.
int AdMobinterstitial::savedGameFlag() const {
  const TitleManager* tm = conect.component<TitleManager>();
  return tm ? tm->Date2 : -1;
}

void AdMobinterstitial::Push_Interstitial() {
  if (savedGameFlag() == 0) schedule<&AdMobinterstitial::INTER>(kShowDelay);
}

void AdMobinterstitial::Push_Interstitial_2() {
  if (savedGameFlag() == 1) schedule<&AdMobinterstitial::INTER>(kShowDelay);
}

void AdMobinterstitial::INTER() {
  host().ads().showInterstitial(_interstitial);
}

}  // namespace tobira::game
