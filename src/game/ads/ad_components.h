// The banner and interstitial adverts and the review hook, through the host's advert service.
#pragma once
#include <string>

#include "host/component.h"
#include "host/game_host.h"

namespace tobira::game {

// The banner at the top of the screen; its object is kept across scene loads.
class AdMobBanner : public Component {
  TOBIRA_COMPONENT(AdMobBanner)

 public:
  std::string Android_Banner;

  void create() override;
  void start() override;

  void PushdestroyButton();
  void PushStartButton();

 private:
  SceneObject conect;  // "MoveManager"
  AdService::Id bannerView = 0;
  AdService::Id request = 0;

  void takeOverFromKeptBanners();
};

// The full-screen advert shown shortly before the title loads the game scene.
class AdMobinterstitial : public Component {
  TOBIRA_COMPONENT(AdMobinterstitial)

 public:
  std::string Android_Interstitial;

  void start() override;

  void Push_Interstitial();
  void Push_Interstitial_2();
  void INTER();
  void RequestInterstitial();

  static constexpr double kShowDelay = 4.5;

 private:
  SceneObject conect;  // "TitleManager"
  AdService::Id _interstitial = 0;
  bool is_close_interstitial = false;

  void HandleAdClosed();
  int savedGameFlag() const;
};

// Waits once the exit door is unlocked; the hook itself does nothing yet.
class ReviewManager : public Component {
  TOBIRA_COMPONENT(ReviewManager)

 public:
  void start() override;

  void PushButtonReview_0();

  static constexpr double kReviewDelay = 10.0;

 private:
  SceneObject conect;  // "MoveManager"

  void PushButtonReview_1();
};

}  // namespace tobira::game
