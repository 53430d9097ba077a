// The `tobira` command: play, script, validate and screenshot; its headless runs keep their saves
// in SQLite files, as the window does.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli.h"
#include "native/platform.h"

namespace fs = std::filesystem;

namespace {

// Where the game's content is when no --content says: the data folder set at configure time, or
// the one installed beside the binary (PREFIX/share/tobira/content for PREFIX/bin/tobira), so an
// installed game runs from any folder; else, in a checkout, `content/` here or the source tree's.
std::string defaultContentDir() {
  std::error_code ec;
#ifdef TOBIRA_CONTENT_DIR
  if (fs::is_directory(TOBIRA_CONTENT_DIR, ec)) return TOBIRA_CONTENT_DIR;
#endif
#ifdef TOBIRA_CONTENT_FROM_BINARY
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = (self.parent_path() / TOBIRA_CONTENT_FROM_BINARY).lexically_normal();
    if (fs::is_directory(beside / "scenes", ec)) return beside.string();
  }
#endif
  if (fs::is_directory("content", ec)) return "content";
#ifdef TOBIRA_SOURCE_DIR
  return std::string(TOBIRA_SOURCE_DIR) + "/content";
#else
  return "content";
#endif
}

}  // namespace

int main(int argc, char** argv) {
  tobira::CommandDefaults defaults;
  defaults.contentDir = defaultContentDir();
  defaults.platform = tobira::native::platform();
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = tobira::runCommand(args, defaults, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
