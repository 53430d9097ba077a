// The SDL2 front end: the game in a window, and the headless picture of a host's last frame.
#pragma once
#include <string>

namespace tobira {
class Host;
}

namespace tobira::sdl {

struct PlayOptions {
  std::string savePath;    // empty: the per-user data folder's save.db
  std::string scene;       // the scene to start with: the command gives the game's first
  std::string contentDir;  // empty: "content"
  std::string recordPath;  // non-empty: the session is written there as a scene script
};

// Runs the game until the window closes or the process is asked to stop. Returns the exit code:
// 0 after a clean quit, 2 when there is no display, 1 on any other failure.
int play(const PlayOptions& options);

// Draws the host's current frame at the canvas size into a PNG. With `overlay`, every active
// button's rectangle is outlined with its object name and first handler label. False with a
// reason in `error` when drawing or writing fails.
bool renderToPng(tobira::Host& host, const std::string& pngPath, bool overlay, std::string* error);

}  // namespace tobira::sdl
