// `tobira screenshot` end to end: a script's last frame written as a PNG, with the overlay.
// Built only with the front end, the one part that has SDL.
#ifdef TOBIRA_HAVE_SDL
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sdl_fixture.h"

namespace tobira::sdl::testing {
namespace {

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

int screenshot(const std::string& png, const std::string& extra,
               const std::string& script = std::string(TOBIRA_SOURCE_DIR) + "/tests/sdl/draw.tscript",
               const std::string& content = kContent, const std::string& prefix = "") {
  std::string cmd = prefix + quoted(TOBIRA_BINARY) + " screenshot --content " + quoted(content) +
                    " --script " + quoted(script) + " --out " + quoted(png) + " " + extra +
                    " >/dev/null 2>&1";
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

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The same picture on one core as on every core the process may use: the README's pictures can be
// made again anywhere.
TEST(ScreenshotCommandTest, SameBytesOnOneCoreAndOnMany) {
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  int first = 0;
  while (!CPU_ISSET(first, &set)) ++first;
  std::string dir = ::testing::TempDir() + "/tobira_screenshot_cores_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string source = TOBIRA_SOURCE_DIR;
  for (const char* name : {"title", "game"}) {
    std::string script = source + "/docs/screenshots/" + name + ".tscript";
    std::string one = dir + "/" + name + "-one.png", many = dir + "/" + name + "-many.png";
    ASSERT_EQ(screenshot(one, "", script, source + "/content", "taskset -c " + std::to_string(first) + " "),
              0);
    ASSERT_EQ(screenshot(many, "", script, source + "/content"), 0);
    std::string a = bytesOf(one), b = bytesOf(many);
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << ": " << one << " and " << many << " differ";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tobira::sdl::testing

#endif  // TOBIRA_HAVE_SDL
