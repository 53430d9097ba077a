// `tobira screenshot` end to end: a script's last frame written as a PNG, with the overlay.
// Built only with the front end, the one part that has SDL.
#ifdef TOBIRA_HAVE_FRONTEND
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "frontend_fixture.h"

namespace tobira::frontend::testing {
namespace {

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

int screenshot(const std::string& png, const std::string& extra) {
  std::string cmd = quoted(TOBIRA_BINARY) + " screenshot --content " + quoted(kContent) + " --script " +
                    quoted(std::string(TOBIRA_SOURCE_DIR) + "/tests/frontend/draw.tscript") + " --out " +
                    quoted(png) + " " + extra + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotCommandTest, WritesTheScriptsLastFrameAtCanvasSize) {
  // Named for this process: test runs of several build trees share the temporary folder.
  std::string dir = ::testing::TempDir() + "/tobira_screenshot_test_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  std::string plain = dir + "/plain.png", overlay = dir + "/overlay.png";
  ASSERT_EQ(screenshot(plain, ""), 0);
  ASSERT_EQ(screenshot(overlay, "--overlay"), 0);
  SurfacePtr a(IMG_Load(plain.c_str())), b(IMG_Load(overlay.c_str()));
  ASSERT_TRUE(a && b) << IMG_GetError();
  EXPECT_EQ(a->w, 720);
  EXPECT_EQ(a->h, 1280);
  Viewport v(Vec2{720, 1280}, 720, 1280);
  EXPECT_TRUE(canvasPixel(a.get(), v, {-250, 450}).near({0, 0, 128}, 0)) << "the script hid Flat";
  EXPECT_TRUE(canvasPixel(a.get(), v, {0, 0}).near({255, 255, 0}, 0));
  Vec2 edge = v.toPixels(Vec2{170, -600});
  EXPECT_TRUE(pixelAt(b.get(), static_cast<int>(edge.x), static_cast<int>(edge.y)).near({255, 26, 153}, 1));
  // A folder that cannot be written to is a failure, not a silent success.
  EXPECT_NE(screenshot(dir + "/no/such/folder/x.png", ""), 0);
}

}  // namespace
}  // namespace tobira::frontend::testing

#endif  // TOBIRA_HAVE_FRONTEND
