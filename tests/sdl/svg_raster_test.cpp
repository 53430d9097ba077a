// SVG pictures drawn whole, in bands and in parts, and what is refused.
#include "sdl/svg_raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "sdl_fixture.h"

namespace tobira::sdl {
namespace {

using testing::SurfacePtr;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kPictures = std::string(TOBIRA_SOURCE_DIR) + "/content/pictures/";

// The largest difference in any channel between `part` and the same pixels of `whole` at (x, y).
int largestDifference(SDL_Surface* whole, SDL_Surface* part, int x, int y) {
  int worst = 0;
  for (int row = 0; row < part->h; ++row) {
    const auto* a = static_cast<const std::uint8_t*>(whole->pixels) + (y + row) * whole->pitch + x * 4;
    const auto* b = static_cast<const std::uint8_t*>(part->pixels) + row * part->pitch;
    for (int i = 0; i < part->w * 4; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  }
  return worst;
}

// Edges off the pixel grid, a circle, transparency and a viewBox not at the origin: a part cut
// one pixel wrong shows along every edge.
constexpr const char* kShapes =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="10 20 100 80">)"
    R"(<rect x="13.3" y="27.1" width="50.2" height="33.3" fill="#f00"/>)"
    R"(<circle cx="70" cy="60" r="25.5" fill="#00f" opacity="0.5"/>)"
    R"(<path d="M20 90L40 70L60 95Z" fill="#0a0" stroke="#000" stroke-width="1.5"/></svg>)";

// nanosvg steps along each edge in fixed point from where the drawing starts, rounding down, so
// down a slanted edge the whole picture drifts from where a band starting lower puts it: up to a
// fifth of a pixel along the title's long path (43 levels), elsewhere a few levels. Anything cut
// a pixel wrong is off by far more.
constexpr int kLargestDrift = 48;

// A part is the same pixels as that region of the whole, however many threads draw it, but for
// the drift along slanted edges; the whole is the very same bytes on any number of threads.
TEST(SvgRasterTest, BandsAndPartsMatchTheWhole) {
  struct Picture {
    const char* what;
    std::string doc;
    int w, h;
  };
  const Picture pictures[] = {{"shapes", kShapes, 173, 259},
                              {"a view", readFile(kPictures + "views/HIDARI.svg"), 360, 309},
                              {"the title", readFile(kPictures + "title/background.svg"), 360, 810}};
  for (const Picture& c : pictures) {
    SurfacePtr whole(rasterizeSvg(c.doc, c.w, c.h, {0, 0, c.w, c.h}, 1));
    ASSERT_TRUE(whole) << c.what << ": " << SDL_GetError();
    ASSERT_EQ(whole->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    const SDL_Rect parts[] = {{0, 0, c.w, c.h},
                              {0, 0, c.w, c.h / 2},
                              {37, 101, 119, 150},
                              {0, c.h - 70, c.w, 70},
                              {c.w - 1, 5, 1, 1}};
    for (const SDL_Rect& p : parts)
      for (int threads : {0, 1, 3}) {
        SurfacePtr part(rasterizeSvg(c.doc, c.w, c.h, p, threads));
        ASSERT_TRUE(part) << SDL_GetError();
        ASSERT_EQ(part->w, p.w);
        ASSERT_EQ(part->h, p.h);
        EXPECT_LE(largestDifference(whole.get(), part.get(), p.x, p.y), kLargestDrift)
            << c.what << " part " << p.x << "," << p.y << " " << p.w << "x" << p.h << " on " << threads
            << " threads";
        if (p.w == c.w && p.h == c.h) {
          EXPECT_EQ(largestDifference(whole.get(), part.get(), 0, 0), 0)
              << c.what << " on " << threads << " threads";
        }
      }
  }
}

// A glow drawn as the content draws it (a gradient in fractions of its circle's box) shows: its
// middle is its first stop over the white, its rim clear of it.
TEST(SvgRasterTest, AGradientInFractionsOfItsBoxShows) {
  const char* doc =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><defs>)"
      R"(<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#F00" stop-opacity="0.6"/>)"
      R"(<stop offset="1" stop-color="#F00" stop-opacity="0"/></radialGradient></defs>)"
      R"s(<rect width="100" height="100" fill="#FFF"/><circle cx="50" cy="50" r="40" fill="url(#g)"/></svg>)s";
  for (int threads : {1, 0}) {
    SurfacePtr s(rasterizeSvg(doc, 100, 100, {0, 0, 100, 100}, threads));
    ASSERT_TRUE(s) << SDL_GetError();
    auto at = [&](int x, int y) {
      return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    };
    EXPECT_EQ(at(50, 50)[0], 255);
    EXPECT_NEAR(at(50, 50)[1], 102, 3) << threads << " threads";
    EXPECT_NEAR(at(50, 89)[1], 255, 12) << threads << " threads";
  }
}

// Callers at once, some drawing ahead of need (as the look-ahead worker does), all finish with
// their own pictures.
TEST(SvgRasterTest, CallersAtOnceGetTheirOwnPictures) {
  SurfacePtr expected(rasterizeSvg(kShapes, 300, 400, {0, 0, 300, 400}));
  ASSERT_TRUE(expected);
  std::vector<int> off(4, -1);
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&, t] {
      if (t % 2) lowerRasterPriorityOfThisThread();
      for (int i = 0; i < 3; ++i) {
        SurfacePtr s(rasterizeSvg(kShapes, 300, 400, {0, 0, 300, 400}));
        off[t] = s ? std::max(off[t], largestDifference(expected.get(), s.get(), 0, 0)) : 255;
      }
    });
  for (std::thread& c : callers) c.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(off[t], 0) << "caller " << t;
}

// Nothing drawn, SDL's error says why.
TEST(SvgRasterTest, RefusesWhatCannotBeDrawn) {
  struct Case {
    const char* what;
    std::string doc;
    int w, h;
    SDL_Rect part;
    const char* error;
  };
  const std::string noExtent =
      R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)";
  const Case cases[] = {
      {"no <svg>", "<html></html>", 10, 10, {0, 0, 10, 10}, "no <svg> element"},
      {"no size", kShapes, 0, 10, {0, 0, 0, 10}, "cannot draw an SVG picture at 0x10 pixels"},
      {"too big", kShapes, 100000, 10, {0, 0, 10, 10}, "cannot draw an SVG picture at 100000x10 pixels"},
      {"part outside", kShapes, 10, 10, {5, 0, 6, 10}, "the part 5,0 6x10 is not inside the 10x10 picture"},
      {"empty part", kShapes, 10, 10, {0, 0, 0, 10}, "the part 0,0 0x10 is not inside the 10x10 picture"},
      {"a part of no extent",
       noExtent,
       10,
       10,
       {0, 0, 5, 5},
       "a part of an <svg> without a viewBox or a width and height"},
  };
  for (const Case& c : cases) {
    SDL_ClearError();
    SurfacePtr s(rasterizeSvg(c.doc, c.w, c.h, c.part));
    EXPECT_FALSE(s) << c.what;
    EXPECT_STREQ(SDL_GetError(), c.error) << c.what;
  }
  SDL_ClearError();
  EXPECT_FALSE(SurfacePtr(rasterizeSvgFile(kPictures + "no/such.svg", 10, 10)));
  EXPECT_STREQ(SDL_GetError(), ("cannot read " + kPictures + "no/such.svg").c_str());
}

}  // namespace
}  // namespace tobira::sdl
