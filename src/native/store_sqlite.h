// The desktop's store backend: one SQLite file in WAL mode, a frame per transaction.
#pragma once
#include <memory>
#include <string>

#include "host/store.h"

namespace tobira::native {

// The file is created (with its folder) when missing; one that is corrupt or unreadable is moved
// aside, never deleted, with a warning. Opens nothing until the store loads it. The log is
// checkpointed only when the store is asked to (between frames), never by SQLite inside a commit.
std::unique_ptr<StoreBackend> sqliteStoreBackend(std::string path);

}  // namespace tobira::native
