/*
 * Builds the Platform value whose store factory makes an SQLite backend per path.
 */
#include "native/platform.h"

#include "native/store_sqlite.h"

namespace tobira::native {

Platform platform() {
  Platform p;
  p.stores = [](const std::string& path) { return sqliteStoreBackend(path); };
  return p;
}

}  // namespace tobira::native
