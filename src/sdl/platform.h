// The SDL window's platform: the native one's SQLite stores, addresses opened in the system's
// browser.
#pragma once
#include "host/platform.h"

namespace tobira::sdl {

Platform platform();

}  // namespace tobira::sdl
