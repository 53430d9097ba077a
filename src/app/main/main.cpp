// The `tobira` command: play, script, validate and screenshot.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"

int main(int argc, char** argv) {
  tobira::CommandDefaults defaults;
  // Run from anywhere in a checkout: `content/` here, else the source tree's.
  std::error_code ec;
  if (!std::filesystem::is_directory("content", ec)) {
#ifdef TOBIRA_SOURCE_DIR
    defaults.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
#endif
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = tobira::runCommand(args, defaults, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
