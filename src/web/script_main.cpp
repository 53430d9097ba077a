// `tobira script` on the wasm core under node (scripts/web-script): the command's scene-script runs
// with the web store's snapshot files for saves.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli.h"
#include "web/web_store.h"

int main(int argc, char** argv) {
  tobira::CommandDefaults defaults;
  std::error_code ec;
#ifdef TOBIRA_SOURCE_DIR
  if (!std::filesystem::is_directory("content", ec)) defaults.contentDir = TOBIRA_SOURCE_DIR "/content";
#endif
  defaults.platform.stores = tobira::web::fileStores();
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = tobira::runCommand(args, defaults, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
