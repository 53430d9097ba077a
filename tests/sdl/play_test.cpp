// `tobira play` where there is no display: one line that points to the headless commands.
// Built only with the front end, the one part that has SDL.
#ifdef TOBIRA_HAVE_SDL
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tobira::sdl {
namespace {

TEST(PlayCommandTest, WithoutADisplaySaysSoInOneLineAndExitsWithTwo) {
  // Named for this process: test runs of several build trees share the temporary folder.
  const std::string mine = ::testing::TempDir() + "/tobira_play_" + std::to_string(::getpid());
  std::string log = mine + "_no_display.txt";
  for (const char* env :
       {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "env SDL_VIDEODRIVER=dummy"}) {
    std::string cmd = std::string(env) + " '" TOBIRA_BINARY "' play --save '" + ::testing::TempDir() +
                      "/unused.db' 2>'" + log + "'";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << env;
    EXPECT_EQ(WEXITSTATUS(status), 2) << env;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::string said = text.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << env << ": " << said;
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("tobira script"), std::string::npos) << said;
    EXPECT_NE(said.find("tobira screenshot"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace tobira::sdl

#endif  // TOBIRA_HAVE_SDL
