// The system browser through SDL_OpenURL.
#include "sdl/system_browser.h"

#include <SDL.h>

namespace tobira::sdl {

void SystemBrowser::launch(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) != 0)
    warnings_ << "warning: cannot open " << address << ": " << SDL_GetError() << "\n";
}

}  // namespace tobira::sdl
