// The desktop's store backend: one SQLite file in WAL mode, a frame per transaction.
#pragma once
#include <memory>
#include <string>

#include "host/store.h"

namespace tobira {

// Opens nothing until the store loads it. The log is checkpointed only when the store is asked to
// (between frames), never by SQLite on its own inside a commit.
std::unique_ptr<StoreBackend> sqliteStoreBackend(std::string path);

}  // namespace tobira
