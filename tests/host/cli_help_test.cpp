// The command's help, version and usage errors, for every command `tobira --help` lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/first_scene.h"
#include "tobira_process.h"

namespace {

using namespace tobira::testing;

// The commands as the overview lists them: the lines between "commands:" and the next blank line.
std::vector<std::string> listedCommands(const std::string& overview) {
  std::vector<std::string> names;
  std::istringstream in(overview);
  bool inList = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "commands:") {
      inList = true;
    } else if (inList) {
      if (line.empty()) break;
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  return names;
}

TEST(CommandHelp, OverviewNamesCommandsVersionAndSave) {
  TempDir dir;
  for (const char* ask : {"--help", "-h", "help"}) {
    SCOPED_TRACE(ask);
    Result r = runTobira(dir, ask);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("usage: tobira COMMAND"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("exit status"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("~/.local/share/tobira/tobira/save.db"), std::string::npos) << r.out;
  }
  std::vector<std::string> commands = listedCommands(runTobira(dir, "--help").out);
  for (const char* name : {"play", "script", "validate", "screenshot"})
    EXPECT_NE(std::find(commands.begin(), commands.end(), name), commands.end()) << name;

  // One version, the project's: the number in CMake's project() call.
  std::smatch m;
  const std::string cmake = readAll(std::string(TOBIRA_SOURCE_DIR) + "/CMakeLists.txt");
  ASSERT_TRUE(std::regex_search(cmake, m, std::regex(R"(project\(tobira VERSION ([0-9.]+))")));
  Result v = runTobira(dir, "--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "tobira " + m[1].str() + "\n");
  EXPECT_EQ(v.err, "");
}

// The help's default scene is the one the game starts with.
TEST(CommandHelp, TheDefaultSceneIsTheGamesFirst) {
  TempDir dir;
  for (const char* ask : {"play --help", "validate --help"}) {
    Result r = runTobira(dir, ask);
    EXPECT_NE(r.out.find(std::string("(default: ") + tobira::game::kFirstScene + ")"), std::string::npos)
        << ask << ":\n"
        << r.out;
  }
}

// Every listed command: its help on stdout with exit 0 wherever --help stands, its usage on
// stderr with exit 2 for a bad option, and nothing run either way.
TEST(CommandHelp, EveryCommandHasHelpAndRefusesUnknownOptions) {
  TempDir dir;
  const std::vector<std::string> commands = listedCommands(runTobira(dir, "--help").out);
  ASSERT_GE(commands.size(), 4u);
  for (const std::string& name : commands) {
    SCOPED_TRACE(name);
    const std::string usage = "usage: tobira " + name;
    for (const std::string& args :
         {name + " --help", name + " -h", name + " --content /nowhere --help", "help " + name}) {
      SCOPED_TRACE(args);
      Result r = runTobira(dir, args, "DISPLAY= WAYLAND_DISPLAY=");
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out.rfind(usage, 0), 0u) << r.out;
      EXPECT_NE(r.out.find("--help"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("exit status"), std::string::npos) << r.out;
    }
    Result bad = runTobira(dir, name + " --frobnicate", "DISPLAY= WAYLAND_DISPLAY=");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("--frobnicate"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find(usage), std::string::npos) << bad.err;
    // Every option the usage line names is explained below it.
    Result help = runTobira(dir, name + " --help");
    const std::string first = help.out.substr(0, help.out.find('\n'));
    std::smatch m;
    for (std::string rest = first; std::regex_search(rest, m, std::regex(R"(--[a-z-]+)")); rest = m.suffix())
      EXPECT_NE(help.out.find("  " + m[0].str()), std::string::npos) << m[0];
  }
  // An empty DISPLAY names no display: one line of the game's own, nothing of the drivers'.
  Result none = runTobira(dir, "play --save '" + dir.file("save.db") + "'",
                          "env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY=");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;
  EXPECT_EQ(none.err.rfind("tobira play: no display", 0), 0u) << none.err;
  Result unknown = runTobira(dir, "help frobnicate");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("frobnicate"), std::string::npos) << unknown.err;
  // A missing content folder is bad input for every command that reads one.
  for (const std::string& args : {std::string("play --content /nowhere"), std::string("validate /nowhere")}) {
    SCOPED_TRACE(args);
    Result r = runTobira(dir, args, "DISPLAY=:0");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("/nowhere"), std::string::npos) << r.err;
  }
}

}  // namespace
