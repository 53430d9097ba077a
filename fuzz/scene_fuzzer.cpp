// Scene files of any shape through the loader and checker: every input builds a scene or is
// refused with an error naming the file, in printable lines of a sane length.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "host/error.h"
#include "host/host.h"
#include "host/scene_loader.h"

namespace {

const char kFile[] = "scenes/Fuzzed.json";

[[noreturn]] void fail(const char* why, const std::string& message) {
  std::fprintf(stderr, "fuzz_scene: %s:\n%.2000s\n", why, message.c_str());
  std::abort();
}

// Each line names the file; the whole is printable UTF-8.
void checkMessage(const std::string& message) {
  if (!tobira::isPrintableText(message)) fail("a message that is not printable text", message);
  std::istringstream lines(message);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(std::string(kFile) + ": ", 0) != 0) fail("a line that does not name the file", line);
    // A line repeats a few cut values (80 characters each) and our own words.
    if (line.size() > 1500) fail("a line too long", line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tobira::HostOptions options;
  options.contentDir = TOBIRA_SOURCE_DIR "/content";
  options.savePath.clear();
  tobira::Host host(std::move(options));
  try {
    tobira::loadSceneText(host, kFile, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const tobira::ContentError& e) {
    checkMessage(e.what());
    if (!host.roots().empty()) fail("a refused scene left objects behind", e.what());
  } catch (const tobira::FatalError& e) {
    checkMessage(e.what());
    if (!host.roots().empty()) fail("a refused scene left objects behind", e.what());
  }
  return 0;
}
