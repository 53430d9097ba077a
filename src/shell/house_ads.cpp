// House adverts: what is on screen, and the player's taps on it, for every front end.
#include "shell/house_ads.h"

namespace tobira {

bool bannerOnScreen(const AdService& ads) {
  for (const auto& [id, b] : ads.banners())
    if (b.loaded && !b.destroyed) return true;
  return false;
}

AdService::Id interstitialOnScreen(const AdService& ads) {
  AdService::Id top = 0;
  for (const auto& [id, i] : ads.interstitials())
    if (i.loaded && i.shown && !i.destroyed) top = id;
  return top;
}

bool HouseAds::takeTap(Vec2 start, Vec2 end) {
  if (Id open = interstitialOnScreen(*this)) {
    if (kCloseRect.contains(start) && kCloseRect.contains(end)) closeInterstitial(open);
    return true;
  }
  // A house banner leads nowhere: nothing is opened and the game behind it gets nothing.
  return bannerOnScreen(*this) && (kBannerRect.contains(start) || kBannerRect.contains(end));
}

bool HouseAds::takeBack() {
  Id open = interstitialOnScreen(*this);
  if (!open) return false;
  closeInterstitial(open);
  return true;
}

}  // namespace tobira
