// The native platform without a window: the preference stores in SQLite files, addresses only
// recorded. The headless command and the tests run on it; the SDL window adds its browser.
#pragma once
#include "host/platform.h"

namespace tobira::native {

Platform platform();

}  // namespace tobira::native
