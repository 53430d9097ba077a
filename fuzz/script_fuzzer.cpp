// Scene-script text of any shape through the line reader and checker: every input is accepted or
// refused with one error line naming the script, and nothing runs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/script_runner.h"
#include "app/text_out.h"
#include "host/assets.h"
#include "host/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tobira::AssetLibrary assets(TOBIRA_SOURCE_DIR "/content");
  const std::string file = "fuzzed.tscript";
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream raw;
  bool ok;
  {
    // As the command prints it.
    tobira::PrintableLines lines(raw);
    std::ostream out(&lines);
    ok = tobira::checkScript(file, in, assets, out);
  }
  const std::string said = raw.str();
  // One line, of a sane length: words are repeated cut.
  bool oneLine = !said.empty() && said.find('\n') == said.size() - 1 && said.size() < 1500;
  if (ok ? !said.empty()
         : !(oneLine && said.rfind(file + ":", 0) == 0 && said.find(": error: ") != std::string::npos &&
             tobira::isPrintableText(said))) {
    std::fprintf(stderr, "fuzz_script: %s\n%.2000s\n",
                 ok ? "accepted but said something" : "a bad error line", said.c_str());
    std::abort();
  }
  return 0;
}
