// Opening a platform's stores and browser.
#include "host/platform.h"

#include "host/error.h"

namespace tobira {

// Wraps the platform's optional makers: an empty place gives a memory store, a named place without
// a store maker throws, and a missing browser falls back to the plain one.
std::unique_ptr<PreferenceStore> Platform::openStore(const std::string& place, std::ostream& warnings) const {
  if (place.empty()) return PreferenceStore::inMemory();
  if (!stores) throw FatalError("the store " + place + " is asked for on a platform that keeps no store");
  std::unique_ptr<StoreBackend> backend = stores(place);
  // Read before the backend is moved away; a backend that is null or tells no name goes by its
  // place.
  std::string name = backend ? backend->describe() : std::string();
  if (name.empty()) name = place;
  return PreferenceStore::open(std::move(backend), std::move(name), warnings);
}

std::unique_ptr<Browser> Platform::openBrowser(std::ostream& warnings) const {
  std::unique_ptr<Browser> made = browser ? browser(warnings) : nullptr;
  return made ? std::move(made) : std::make_unique<Browser>();
}

}  // namespace tobira
