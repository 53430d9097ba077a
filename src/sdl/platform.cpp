/*
 * Starts from the native platform and replaces only its browser factory.
 */
#include "sdl/platform.h"

#include <memory>

#include "native/platform.h"
#include "sdl/system_browser.h"

namespace tobira::sdl {

Platform platform() {
  Platform p = native::platform();
  // Captures nothing, so it can outlive this call.
  p.browser = [](std::ostream& warnings) { return std::make_unique<SystemBrowser>(warnings); };
  return p;
}

}  // namespace tobira::sdl
