// The web front end's store backends: one snapshot of every key per commit (web/snapshot_store.h),
// kept in the page's localStorage, or in files for the scene-script runner under node.
#pragma once
#include <memory>

#include "host/platform.h"
#include "web/snapshot_store.h"

namespace tobira::web {

// The browser's localStorage; null where there is none (a native build).
std::unique_ptr<SnapshotMedium> browserMedium();

// Each store under its key in localStorage; in a file of that name where there is no browser (the
// C API's native tests).
StoreBackends browserStores();
// Each store in a snapshot file at its path.
StoreBackends fileStores();

}  // namespace tobira::web
