// The display gone under the window: its X server killed, or the session that ran it ended.
#pragma once

struct SDL_Window;

namespace tobira::sdl {

// Watches the window's connection to its display. Once it is lost, displayLost() is true and
// every later call on it does nothing, where the window system's library would otherwise end the
// process at once, from whichever thread found it. The game then quits as it does when closed,
// but leaves the window as it is: tearing it down would wait on the dead connection for ever.
// Nothing is watched on other window systems, or with a library too old to let the process go on.
void watchDisplay(SDL_Window* window);
bool displayLost();

}  // namespace tobira::sdl
