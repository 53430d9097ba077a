// What the host asks of the platform it runs on, given whole by the front end that builds it:
// where the preference stores (the save's and the settings') are kept, and how an address is
// opened. The default value is the headless one: every store in memory, every address recorded.
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "host/services.h"
#include "host/store.h"

namespace tobira {

// The backend of the store kept at `place` (a file's path, a key of the browser's storage), made
// but not read yet.
using StoreBackends = std::function<std::unique_ptr<StoreBackend>(const std::string& place)>;
// The browser the game's addresses go to; it tells its failures on `warnings`.
using BrowserMaker = std::function<std::unique_ptr<Browser>(std::ostream& warnings)>;

struct Platform {
  StoreBackends stores;  // null: the platform keeps no store, a store must live in memory
  BrowserMaker browser;  // null: addresses are recorded, never opened

  // The store kept at `place` on this platform; in memory only when `place` is empty. A place on a
  // platform that keeps no store is a FatalError: a save asked for must not silently vanish.
  std::unique_ptr<PreferenceStore> openStore(const std::string& place, std::ostream& warnings) const;
  std::unique_ptr<Browser> openBrowser(std::ostream& warnings) const;
};

}  // namespace tobira
