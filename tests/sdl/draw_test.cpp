// The drawn frame: colours, opacity, hidden objects, order, masks, pictures, labels, letterboxing.
// Built only with the front end, the one part that has SDL.
#ifdef TOBIRA_HAVE_SDL
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "native/platform.h"
#include "sdl/scene_drawer.h"
#include "sdl/screenshot.h"
#include "sdl_fixture.h"
#include "shell/house_ads.h"

namespace tobira::sdl::testing {
namespace {

const Rgb kBackground{0, 0, 128};

TEST(ViewportTest, FitsTheCanvasAndMapsBothWays) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY;
  };
  for (Case c : {Case{720, 1280, 1, 0, 0}, Case{1440, 2560, 2, 0, 0}, Case{1280, 720, 0.5625f, 437.5f, 0},
                 Case{720, 2000, 1, 0, 360}}) {
    Viewport v(Vec2{720, 1280}, c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(v.scale, c.scale);
    EXPECT_FLOAT_EQ(v.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(v.offsetY, c.offsetY);
    // The canvas's top-left corner is the first canvas pixel; y grows down on screen.
    Vec2 corner = v.toPixels(Vec2{-360, 640});
    EXPECT_FLOAT_EQ(corner.x, c.offsetX);
    EXPECT_FLOAT_EQ(corner.y, c.offsetY);
    Vec2 back = v.toCanvas(v.toPixels(Vec2{100, -200}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, -200, 1e-3);
    EXPECT_TRUE(v.insideCanvas(v.toPixels(Vec2{0, 0})));
  }
  Viewport wide(Vec2{720, 1280}, 1280, 720);
  EXPECT_FALSE(wide.insideCanvas(Vec2{100, 360}));   // left bar
  EXPECT_FALSE(wide.insideCanvas(Vec2{1200, 360}));  // right bar
  EXPECT_FALSE(Viewport(Vec2{720, 1280}, 0, 0).insideCanvas(Vec2{0, 0}));
}

class DrawTest : public ::testing::Test {
 protected:
  FixtureHost fx{"Draw"};
  Host& host = *fx.host;

  // A software renderer into a surface of its own, for tests that drive a drawer themselves.
  struct SoftwareTarget {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
    ~SoftwareTarget() {
      if (renderer) SDL_DestroyRenderer(renderer);
    }
  };

  SurfacePtr draw(int w, int h, bool overlay = false) {
    std::string error;
    SurfacePtr s(renderToSurface(host, w, h, overlay, &error));
    EXPECT_TRUE(s) << error;
    return s;
  }
};

TEST_F(DrawTest, ObjectsAtTheirPlacesWithColourOpacityOrderAndMasks) {
  SurfacePtr s = draw(720, 1280);
  ASSERT_TRUE(s);
  Viewport v(host.canvasSize(), 720, 1280);
  struct Case {
    const char* what;
    Vec2 at;
    Rgb expected;
    int tolerance;
  };
  const Case cases[] = {
      {"background", {300, 600}, kBackground, 0},
      {"flat colour", {-250, 450}, {255, 0, 0}, 0},
      {"opacity 0.5 blended over the background", {0, 450}, {0, 128, 64}, 2},
      {"hidden object", {250, 450}, kBackground, 0},
      {"shown child of a hidden parent", {250, 250}, kBackground, 0},
      {"opacity above 1 is opaque", {-280, 220}, {255, 128, 0}, 1},
      {"opacity below 0 draws nothing", {-250, 250}, {255, 128, 0}, 1},
      {"later sibling above", {0, 250}, {255, 255, 255}, 0},
      {"earlier sibling beneath", {-100, 250}, {255, 0, 0}, 0},
      {"inside the mask", {0, 0}, {255, 255, 0}, 0},
      {"above the mask", {0, 80}, kBackground, 0},
      {"beside the mask", {150, 0}, kBackground, 0},
      {"svg top left", {-250, -250}, {255, 0, 0}, 2},
      {"svg top right", {-150, -250}, {0, 255, 0}, 2},
      {"svg bottom left", {-250, -350}, {0, 0, 255}, 2},
      {"svg bottom right", {-150, -350}, {255, 255, 0}, 2},
      {"svg tinted by its colour", {50, -300}, {0, 255, 0}, 2},
      {"png top left", {180, -250}, {255, 0, 0}, 8},
      {"png bottom right", {280, -350}, {255, 255, 0}, 8},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(canvasPixel(s.get(), v, c.at).near(c.expected, c.tolerance))
        << c.what << ": " << canvasPixel(s.get(), v, c.at) << " instead of " << c.expected;
  }
  EXPECT_TRUE(fx.warnings.str().empty()) << fx.warnings.str();
}

TEST_F(DrawTest, SvgStretchedToItsRectangleIsRasterizedAtThatSizeNotBlownUp) {
  // A square picture drawn 400 x 60: its black-white edge at x 0 stays sharp.
  SurfacePtr s = draw(720, 1280);
  ASSERT_TRUE(s);
  Viewport v(host.canvasSize(), 720, 1280);
  EXPECT_TRUE(canvasPixel(s.get(), v, {-3, -130}).near({0, 0, 0}, 8)) << canvasPixel(s.get(), v, {-3, -130});
  EXPECT_TRUE(canvasPixel(s.get(), v, {3, -130}).near({255, 255, 255}, 8))
      << canvasPixel(s.get(), v, {3, -130});
  EXPECT_TRUE(canvasPixel(s.get(), v, {-195, -105}).near({0, 0, 0}, 8)) << "the picture fills its rectangle";
}

TEST_F(DrawTest, LabelIsDrawnCentredInItsRectangle) {
  SurfacePtr s = draw(720, 1280);
  ASSERT_TRUE(s);
  Viewport v(host.canvasSize(), 720, 1280);
  int lit = 0;
  for (int x = -250; x < 50; x += 2)
    for (int y = -590; y < -490; y += 2) {
      Rgb p = canvasPixel(s.get(), v, Vec2{static_cast<float>(x), static_cast<float>(y)});
      if (p.r > 200 && p.g > 200) ++lit;
    }
  EXPECT_GT(lit, 20) << "no white glyph pixels in the label's rectangle";
  // Centred: the label's corners stay clear.
  EXPECT_TRUE(canvasPixel(s.get(), v, {-245, -495}).near(kBackground, 0));
  EXPECT_TRUE(canvasPixel(s.get(), v, {45, -585}).near(kBackground, 0));
}

TEST_F(DrawTest, NonPortraitOutputIsLetterboxedAndNothingSpillsIntoTheBars) {
  SurfacePtr s = draw(1280, 720);
  ASSERT_TRUE(s);
  Viewport v(host.canvasSize(), 1280, 720);
  EXPECT_TRUE(canvasPixel(s.get(), v, {-250, 450}).near({255, 0, 0}, 0)) << "scaled scene misplaced";
  EXPECT_TRUE(canvasPixel(s.get(), v, {0, -450}).near({255, 255, 255}, 0));
  // The wide strip reaches past the canvas's sides; the bars stay background.
  EXPECT_TRUE(canvasPixel(s.get(), v, {-420, -450}).near(kBackground, 0))
      << canvasPixel(s.get(), v, {-420, -450});
  EXPECT_TRUE(canvasPixel(s.get(), v, {420, -450}).near(kBackground, 0));
  EXPECT_TRUE(pixelAt(s.get(), 10, 360).near(kBackground, 0));
}

TEST_F(DrawTest, OverlayOutlinesShownButtons) {
  Viewport v(host.canvasSize(), 720, 1280);
  Vec2 leftEdge = v.toPixels(Vec2{170, -600});  // Btn spans x 170 … 330
  SurfacePtr plain = draw(720, 1280);
  SurfacePtr marked = draw(720, 1280, true);
  ASSERT_TRUE(plain && marked);
  int x = static_cast<int>(leftEdge.x), y = static_cast<int>(leftEdge.y);
  EXPECT_TRUE(pixelAt(plain.get(), x, y).near({128, 128, 128}, 1)) << pixelAt(plain.get(), x, y);
  EXPECT_TRUE(pixelAt(marked.get(), x, y).near({255, 26, 153}, 1)) << pixelAt(marked.get(), x, y);
  // A hidden button gets no outline.
  host.find("Btn").hide();
  SurfacePtr hidden = draw(720, 1280, true);
  EXPECT_TRUE(pixelAt(hidden.get(), x, y).near(kBackground, 0));
}

TEST_F(DrawTest, SteadyFramesRasterizeNothingAgain) {
  SoftwareTarget t;
  SDL_Renderer* r = t.renderer;
  ASSERT_TRUE(r);
  {
    SceneDrawer drawer(r, host);
    Viewport v(host.canvasSize(), 720, 1280);
    drawer.draw(v);
    std::uint64_t pictures = drawer.pictures().rasterizations(), labels = drawer.texts().renders();
    EXPECT_EQ(pictures, 3u);  // the three SVG pictures, once each
    EXPECT_EQ(labels, 1u);
    for (int i = 0; i < 3; ++i) drawer.draw(v);
    EXPECT_EQ(drawer.pictures().rasterizations(), pictures);
    EXPECT_EQ(drawer.texts().renders(), labels);
    // A new output size is a new raster size; the label changes size too.
    drawer.draw(Viewport(host.canvasSize(), 360, 640));
    EXPECT_EQ(drawer.pictures().rasterizations(), pictures + 3);
    EXPECT_EQ(drawer.texts().renders(), labels + 1);
    // A changed label is set again; an unchanged one is not.
    host.find("Label").setText("Door");
    drawer.draw(Viewport(host.canvasSize(), 360, 640));
    EXPECT_EQ(drawer.texts().renders(), labels + 2);
  }
}

TEST_F(DrawTest, OnlyWhatShowsOfAPictureIsMade) {
  SoftwareTarget t;
  SDL_Renderer* r = t.renderer;
  ASSERT_TRUE(r);
  {
    SceneDrawer drawer(r, host);
    Viewport v(host.canvasSize(), 720, 1280);
    // Half beyond the canvas's right edge: the left half is drawn as the whole would be.
    host.find("Quad").setLocalPosition(360, -300, 0);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    drawer.draw(v);
    SDL_RenderPresent(r);
    EXPECT_TRUE(canvasPixel(t.surface.get(), v, Vec2{330, -270}).near({255, 0, 0}, 2));
    EXPECT_TRUE(canvasPixel(t.surface.get(), v, Vec2{330, -330}).near({0, 0, 255}, 2));
    EXPECT_TRUE(canvasPixel(t.surface.get(), v, Vec2{355, -301}).near({0, 0, 255}, 2));
    Picture quad = host.assets().picture("pictures/quad.svg");
    int made = 0;
    drawer.pictures().forEachTexture([&](Picture p, const PictureSize& size) {
      if (p.id() != quad.id()) return;
      ++made;
      EXPECT_EQ(size.width, 200);
      EXPECT_LT(size.part.w, 200) << "the half beyond the canvas is not made";
      EXPECT_GE(size.part.w, 100);
    });
    EXPECT_EQ(made, 1);
    // Wholly beyond the canvas, or behind a mask that hides it: nothing is made at all.
    const std::uint64_t before = drawer.pictures().rasterizations();
    host.find("Quad").setLocalPosition(900, -300, 0);
    drawer.draw(v);
    drawer.draw(Viewport(host.canvasSize(), 360, 640));
    host.find("Quad").setLocalPosition(-200, -300, 0);
    drawer.draw(Viewport(host.canvasSize(), 360, 640));
    EXPECT_EQ(drawer.pictures().rasterizations(), before + 3) << "the other two at the new size, then Quad";
  }
}

TEST_F(DrawTest, AOneColourPictureIsFilledAsItsTextureWouldBeBlended) {
  // White, tinted green, half opaque, over the dark blue background.
  host.find("Tinted").setColor(Color{0, 1, 0, 0.5f});
  SurfacePtr s = draw(720, 1280);
  ASSERT_TRUE(s);
  Viewport v(host.canvasSize(), 720, 1280);
  EXPECT_TRUE(canvasPixel(s.get(), v, Vec2{50, -300}).near({0, 128, 64}, 2))
      << canvasPixel(s.get(), v, Vec2{50, -300});
}

// A veil with a light on it is kept as its colour and a texture of the light: the veil is drawn once
// everywhere, the light's box included, whole or cut by the canvas's edge.
TEST_F(DrawTest, APictureFlatAroundALightIsDrawnAsItsWhole) {
  host.find("Tinted").setColor(Color{1, 1, 1, 1});
  host.find("Tinted").setPicture(host.assets().picture("pictures/veil.svg"));
  Viewport v(host.canvasSize(), 720, 1280);
  for (float x : {50.0f, -355.0f}) {  // at -355 the canvas's edge runs through the light
    host.find("Tinted").setLocalPosition(x, -300, 0);
    SurfacePtr s = draw(720, 1280);
    ASSERT_TRUE(s);
    const float left = x - 50, top = -250;
    struct Case {
      const char* what;
      Vec2 at;
      Rgb expected;
    } cases[] = {{"the veil above", {left + 55, top - 8}, {0, 0, 64}},
                 {"the veil in the light's box", {left + 58.5f, top - 41.5f}, {0, 0, 64}},
                 {"the light", {left + 50, top - 50}, {255, 0, 0}},
                 {"the veil beside it", {left + 70, top - 50}, {0, 0, 64}},
                 {"the veil below", {left + 55, top - 90}, {0, 0, 64}}};
    for (const Case& c : cases)
      EXPECT_TRUE(canvasPixel(s.get(), v, c.at).near(c.expected, 2))
          << c.what << " at x " << x << ": " << canvasPixel(s.get(), v, c.at) << " instead of " << c.expected;
  }
}

TEST_F(DrawTest, UnreadablePictureIsWarnedOnceAndTheRestIsDrawn) {
  host.find("Tinted").setPicture(host.assets().picture("pictures/broken.png"));
  SoftwareTarget t;
  SDL_Renderer* r = t.renderer;
  ASSERT_TRUE(r);
  {
    SceneDrawer drawer(r, host);
    Viewport v(host.canvasSize(), 720, 1280);
    drawer.draw(v);
    drawer.draw(v);
    SDL_RenderFlush(r);
    EXPECT_TRUE(canvasPixel(t.surface.get(), v, {-250, 450}).near({255, 0, 0}, 0));
    EXPECT_TRUE(canvasPixel(t.surface.get(), v, {50, -300}).near(kBackground, 0));
  }
  std::string w = fx.warnings.str();
  std::size_t first = w.find("pictures/broken.png");
  EXPECT_NE(first, std::string::npos) << w;
  EXPECT_EQ(w.find("pictures/broken.png", first + 1), std::string::npos) << "warned twice:\n" << w;
}

}  // namespace
}  // namespace tobira::sdl::testing

namespace tobira::sdl::testing {
namespace {

// The host's word about saving is drawn by the window as the page draws it: a dark band under the
// banner with its line, over the scene, leaving the banner in sight, and gone once saving works
// again and the all-clear passed.
TEST(NoticeDrawTest, TheSaveNoticeIsDrawnOverTheSceneAndGoesAway) {
  char dir[] = "/tmp/tobira-notice-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string save = std::string(dir) + "/save.db";
  std::ostringstream warnings;
  HostOptions o;
  o.contentDir = kContent;
  o.savePath = save;
  o.platform = native::platform();
  o.warnings = &warnings;
  auto host = std::make_unique<Host>(std::move(o));
  host->loadSceneNow("Draw");
  host->frame();
  Viewport v(host->canvasSize(), 720, 1280);
  const float bandTop = std::min(host->canvasSize().y / 2, kBannerRect.bottom) - 8;
  const Vec2 bandCorner{host->canvasSize().x / 2 - 40, bandTop - 16};
  const Vec2 inBanner{0, (kBannerRect.bottom + kBannerRect.top) / 2};
  auto glyphs = [&](SDL_Surface* s) {
    int lit = 0;
    for (float x = -300; x < 300; x += 2)
      for (float y = bandTop - 126; y < bandTop - 6; y += 2) {
        Rgb p = canvasPixel(s, v, Vec2{x, y});
        if (p.r > 200 && p.g > 200 && p.b > 150) ++lit;
      }
    return lit;
  };
  std::string error;
  SurfacePtr before(renderToSurface(*host, 720, 1280, false, &error));
  ASSERT_TRUE(before) << error;

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  host->store().setInt("counter", 1);
  host->frame();
  SurfacePtr failing(renderToSurface(*host, 720, 1280, false, &error));
  ASSERT_TRUE(failing) << error;
  EXPECT_TRUE(canvasPixel(failing.get(), v, bandCorner).near(Rgb{31, 20, 13}, 12))
      << canvasPixel(failing.get(), v, bandCorner);
  EXPECT_GT(glyphs(failing.get()), 50) << "no line in the band";
  EXPECT_TRUE(canvasPixel(failing.get(), v, inBanner).near(canvasPixel(before.get(), v, inBanner), 0))
      << "the band hides the banner";

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  host->store().setInt("counter", 2);
  host->frame();
  EXPECT_STREQ(host->saveNotice(), "Saved again. Your progress is safe.");
  host->frame(Host::kSavedAgainFor);
  SurfacePtr after(renderToSurface(*host, 720, 1280, false, &error));
  ASSERT_TRUE(after) << error;
  EXPECT_TRUE(canvasPixel(after.get(), v, bandCorner).near(canvasPixel(before.get(), v, bandCorner), 0));
  host.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tobira::sdl::testing

#endif  // TOBIRA_HAVE_SDL
