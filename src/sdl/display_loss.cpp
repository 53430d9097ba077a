#include "sdl/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstring>

namespace tobira::sdl {
namespace {

std::atomic<bool> lost{false};

// Xlib's handlers: the first says the connection is lost, the second would end the process.
int connectionLost(Display*) {
  lost = true;
  return 0;
}
void goOn(Display*, void*) {
  lost = true;
}

}  // namespace

bool displayLost() {
  return lost;
}

void watchDisplay(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL has the library loaded already: this only finds it. It stays loaded, as SDL keeps it.
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return;
  using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
  using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
  auto setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(x11, "XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<SetExitHandler>(SDL_LoadFunction(x11, "XSetIOErrorExitHandler"));
  if (!setHandler || !setExitHandler) return;
  setExitHandler(info.info.x11.display, goOn, nullptr);
  setHandler(connectionLost);
#else
  (void)window;
#endif
}

}  // namespace tobira::sdl
