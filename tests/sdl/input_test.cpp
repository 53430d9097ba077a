// Taps from mouse and touch events, the letterbox bars, adverts in front, and the back key.
// Built only with the front end, the one part that has SDL.
#ifdef TOBIRA_HAVE_SDL
#include "sdl/input.h"

#include <gtest/gtest.h>

#include "../fixtures/counter.h"
#include "sdl_fixture.h"
#include "shell/house_ads.h"

namespace tobira::sdl::testing {
namespace {

using fixtures::Counter;

class InputTest : public ::testing::Test {
 protected:
  FixtureHost fx;
  Host& host = *fx.host;
  // A landscape window of 640x360 points drawn at twice that (high DPI): bars left and right.
  Viewport view{Vec2{720, 1280}, 1280, 720};
  static constexpr int kWindowW = 640, kWindowH = 360;
  PointerEvents taps;

  SceneObject button(const std::string& name, Rect r, const std::string& label = "Counter.Bump") {
    SceneObject o = host.createObject(name);
    ObjectData* d = host.data(o);
    d->position = {(r.left + r.right) / 2, (r.bottom + r.top) / 2, 0};
    d->size = {r.right - r.left, r.top - r.bottom};
    d->hasButton = true;
    Component* c = host.addComponent(o, Counter::staticDescriptor());
    d->button.bindings.push_back({c->ref(), Counter::staticDescriptor().findHandler("Bump"), label});
    return o;
  }
  SceneObject blocker(const std::string& name) {
    SceneObject o = host.createObject(name);
    ObjectData* d = host.data(o);
    d->size = {800, 1800};
    d->hasImage = true;
    d->image.blocksTaps = true;
    return o;
  }
  int count(SceneObject o) { return o.component<Counter>()->count; }

  // A window point (in points) over a canvas point.
  SDL_Point windowPoint(Vec2 canvas) {
    Vec2 px = view.toPixels(canvas);
    return {static_cast<int>(px.x / 2), static_cast<int>(px.y / 2)};
  }
  void mouse(Uint32 type, SDL_Point p, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    taps.handle(e, view, kWindowW, kWindowH, host, nullptr);
  }
  void click(Vec2 canvas) {
    mouse(SDL_MOUSEBUTTONDOWN, windowPoint(canvas));
    mouse(SDL_MOUSEBUTTONUP, windowPoint(canvas));
  }
  void finger(Uint32 type, Vec2 canvas, SDL_FingerID id = 7, HouseAds* ads = nullptr) {
    Vec2 px = view.toPixels(canvas);
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = px.x / static_cast<float>(view.outputWidth);
    e.tfinger.y = px.y / static_cast<float>(view.outputHeight);
    taps.handle(e, view, kWindowW, kWindowH, host, ads);
  }
};

TEST_F(InputTest, ClickAndTouchTapInCanvasUnitsInTheNextFrame) {
  SceneObject b = button("b", {100, 100, 200, 200});
  click({150, 150});
  EXPECT_EQ(count(b), 0) << "taps wait for the frame's input phase";
  host.frame();
  EXPECT_EQ(count(b), 1);
  finger(SDL_FINGERDOWN, {110, 190});
  finger(SDL_FINGERUP, {110, 190});
  host.frame();
  EXPECT_EQ(count(b), 2);
  // A right click is no tap; nor is the mouse copy SDL makes of a touch.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_Point p = windowPoint({150, 150});
  e.button.x = p.x, e.button.y = p.y;
  taps.handle(e, view, kWindowW, kWindowH, host, nullptr);
  e.type = SDL_MOUSEBUTTONUP;
  taps.handle(e, view, kWindowW, kWindowH, host, nullptr);
  finger(SDL_FINGERDOWN, {150, 150});
  mouse(SDL_MOUSEBUTTONDOWN, windowPoint({150, 150}), SDL_TOUCH_MOUSEID);
  mouse(SDL_MOUSEBUTTONUP, windowPoint({150, 150}), SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERUP, {150, 150});
  host.frame();
  EXPECT_EQ(count(b), 3) << "one touch, one tap";
}

TEST_F(InputTest, TapsInTheBarsOrDraggedOffAButtonHitNothing) {
  // A button reaching past the canvas's left side: the part in the bar is not tappable.
  SceneObject wide = button("wide", {-500, -50, 0, 50});
  click({-420, 0});
  host.frame();
  EXPECT_EQ(count(wide), 0);
  click({-300, 0});
  host.frame();
  EXPECT_EQ(count(wide), 1);
  // Pressed on the button, released elsewhere: no tap.
  mouse(SDL_MOUSEBUTTONDOWN, windowPoint({-300, 0}));
  mouse(SDL_MOUSEBUTTONUP, windowPoint({200, 400}));
  host.frame();
  EXPECT_EQ(count(wide), 1);
}

TEST_F(InputTest, InterstitialTakesEveryTapAndItsCloseButtonClosesIt) {
  SceneObject b = button("b", {-360, -640, 360, 640});
  HouseAds ads;
  int closed = 0;
  AdService::Id id = ads.makeInterstitial("unit");
  ads.attachClosed(id, [&] { ++closed; });
  ads.loadInterstitial(id, ads.makeRequest({""}));
  ads.showInterstitial(id);
  ASSERT_EQ(interstitialOnScreen(ads), id);
  finger(SDL_FINGERDOWN, {0, 0}, 1, &ads);
  finger(SDL_FINGERUP, {0, 0}, 1, &ads);
  host.frame();
  EXPECT_EQ(count(b), 0);
  EXPECT_EQ(closed, 0);
  Vec2 close = kCloseRect.centre();
  finger(SDL_FINGERDOWN, close, 1, &ads);
  finger(SDL_FINGERUP, close, 1, &ads);
  host.frame();
  EXPECT_EQ(count(b), 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(interstitialOnScreen(ads), 0);
  finger(SDL_FINGERDOWN, {0, 0}, 1, &ads);
  finger(SDL_FINGERUP, {0, 0}, 1, &ads);
  host.frame();
  EXPECT_EQ(count(b), 1) << "the game gets taps again once the advert is closed";
}

TEST_F(InputTest, BackKeyPressesTheShownBackButtonUnlessCovered) {
  SceneObject other = button("other", {-100, -100, 100, 100});
  // Running the back handler does not make a back button; the scene's mark does.
  SceneObject unmarked = button("unmarked", {100, 100, 200, 200}, "MoveManager.PushButtonBack");
  EXPECT_FALSE(findBackButton(host));
  SceneObject back = button("Btn_Hud_Back", {-80, -170, 80, -70}, "MoveManager.PushButtonBack");
  host.data(back)->backKey = true;
  EXPECT_EQ(findBackButton(host), back);
  EXPECT_TRUE(pressBack(host, nullptr));
  host.frame();
  EXPECT_EQ(count(back), 1);
  EXPECT_EQ(count(other), 0);

  // Under the input blocker the key does nothing, as a finger would.
  SceneObject wall = blocker("No_Back");
  EXPECT_FALSE(pressBack(host, nullptr));
  host.frame();
  EXPECT_EQ(count(back), 1);
  wall.hide();

  // Parked off the canvas or hidden: no back button.
  host.data(back)->position = {2000, 0, 0};
  EXPECT_FALSE(findBackButton(host));
  host.data(back)->position = {0, -120, 0};
  back.hide();
  EXPECT_FALSE(findBackButton(host));
  EXPECT_FALSE(pressBack(host, nullptr));

  // The topmost marked button, whatever it runs; an open interstitial takes the key first.
  SceneObject named = button("named", {200, 200, 300, 300}, "MoveManager/MoveManager.PushButtonBack");
  host.data(named)->backKey = true;
  EXPECT_EQ(findBackButton(host), named);
  host.data(unmarked)->backKey = true;
  EXPECT_EQ(findBackButton(host), named) << "made after the other marked one, so drawn above it";
  host.data(unmarked)->backKey = false;
  HouseAds ads;
  AdService::Id id = ads.makeInterstitial("unit");
  ads.loadInterstitial(id, 0);
  ads.showInterstitial(id);
  EXPECT_TRUE(pressBack(host, &ads));
  host.frame();
  EXPECT_EQ(count(named), 0);
  EXPECT_EQ(interstitialOnScreen(ads), 0);
}

TEST(HouseAdsTest, BannerIsUpFromItsLoadUntilDestroyedAndSwallowsTapsOnItself) {
  HouseAds ads;
  AdService::Id banner = ads.makeBanner("unit", BannerSize::Smart, AdPosition::Top);
  EXPECT_FALSE(bannerOnScreen(ads));
  ads.loadBanner(banner, ads.makeRequest({""}));
  EXPECT_TRUE(bannerOnScreen(ads));
  EXPECT_TRUE(ads.takeTap({0, 600}, {0, 600}));
  EXPECT_FALSE(ads.takeTap({0, 400}, {0, 400}));
  ads.destroyBanner(banner);
  EXPECT_FALSE(bannerOnScreen(ads));
  EXPECT_FALSE(ads.takeTap({0, 600}, {0, 600}));
  // A show before the load puts nothing up.
  AdService::Id inter = ads.makeInterstitial("unit");
  ads.showInterstitial(inter);
  EXPECT_EQ(interstitialOnScreen(ads), 0);
}

}  // namespace
}  // namespace tobira::sdl::testing

#endif  // TOBIRA_HAVE_SDL
