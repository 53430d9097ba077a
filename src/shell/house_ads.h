// House adverts in place of an advertising network, shared by every front end: a banner strip at
// the top and a full-screen interstitial with a close button, drawn from local pictures under
// content/ads/.
#pragma once
#include "host/math.h"
#include "host/services.h"

namespace tobira {

// Where the adverts sit, in canvas units. The strip is the top band that the game keeps free of
// buttons; the close button is the interstitial's top-right corner.
inline constexpr Rect kBannerRect{-360, 535, 360, 640};
inline constexpr Rect kCloseRect{250, 530, 340, 620};
inline constexpr const char* kBannerPicture = "ads/banner.svg";
inline constexpr const char* kInterstitialPicture = "ads/interstitial.svg";
inline constexpr const char* kClosePicture = "ads/close.svg";

// What any advertising service's state puts on screen: a banner is up once loaded until
// destroyed; an interstitial from its show (after its load) until closed or destroyed.
bool bannerOnScreen(const AdService& ads);
// The topmost interstitial on screen, or 0.
AdService::Id interstitialOnScreen(const AdService& ads);

// The service the front ends install: adverts need no network, and the player closes them.
class HouseAds : public AdService {
 public:
  // A tap pressed at `start` and released at `end` (canvas points), before the game sees it.
  // True when an advert took it: an open interstitial takes every tap (one on its close button
  // closes it); the banner takes taps on itself.
  bool takeTap(Vec2 start, Vec2 end);
  // The back key closes an open interstitial first. True when it did.
  bool takeBack();
};

}  // namespace tobira
