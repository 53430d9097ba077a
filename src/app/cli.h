// The `tobira` command line: subcommands, their options and the usage text.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "host/platform.h"

namespace tobira {

struct CommandDefaults {
  // Used when --content is not given: `content/` here, else the source tree's content.
  std::string contentDir = "content";
  // What the headless runs (script, screenshot) keep their saves on; `play` brings its window's.
  Platform platform;
};

// Runs `tobira ARGS...` (the program name left out) and returns the exit status: 0 fine, 1 failed
// expectations or a failed run, 2 bad usage or bad input.
int runCommand(const std::vector<std::string>& args, const CommandDefaults& defaults, std::ostream& out,
               std::ostream& err);

}  // namespace tobira
