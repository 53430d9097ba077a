// One commit of the browser's store with 100,000 keys saved, on the wasm core under node: the
// changed keys and one join of the snapshot, then localStorage.setItem (here node's Map).
//   node store_timing.js [--keys N] [--commits N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fake_storage.h"
#include "host/platform.h"
#include "web/web_store.h"

// Saves a large JSON object in the fake storage, opens a store on it and times each commit on its
// own; the exit status tells whether the store counted one write per commit.
int main(int argc, char** argv) {
  int keys = 100'000, commits = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) keys = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--commits") == 0) commits = std::atoi(argv[i + 1]);
  }
  // Must precede the first put, which needs the localStorage this creates; the quota leaves ample
  // room for the default 100,000 keys.
  tobira::web::fake::install(1e9);
  std::string saved = "{";
  // The comma goes before every entry but the first: {"KEY_EXTRA_0":0,"KEY_EXTRA_1":1}.
  for (int i = 0; i < keys; ++i)
    saved += (i ? ",\"KEY_EXTRA_" : "\"KEY_EXTRA_") + std::to_string(i) + "\":" + std::to_string(i);
  saved += "}";
  tobira::web::fake::put("tobira.save", saved.c_str());
  std::ostringstream warnings;
  auto open0 = std::chrono::steady_clock::now();
  tobira::Platform page;
  page.stores = tobira::web::browserStores();
  auto store = page.openStore("tobira.save", warnings);
  double openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - open0).count();
  std::vector<double> ms;
  for (int c = 0; c < commits; ++c) {
    store->setInt("KEY_COUNTER", c);
    // Strides through the saved keys instead of taking neighbours: with 100,000 keys, c = 13 gives
    // 102,947 % 100,000 = 2,947.
    store->setInt("KEY_EXTRA_" + std::to_string((c * 7919) % keys), -c);
    // The clock starts after both sets, so only the commit is measured.
    auto t0 = std::chrono::steady_clock::now();
    store->commit();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // Sorted for the percentiles below: of 200 commits, the median is ms[100] and p95 ms[190].
  std::sort(ms.begin(), ms.end());
  std::printf(
      "store with %d keys (%zu characters): open %.1f ms; commit of 2 changed keys: median %.2f ms, "
      "p95 %.2f ms, max %.2f ms over %d commits\n",
      keys, saved.size(), openMs, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), commits);
  return store->commitsWritten() == static_cast<std::uint64_t>(commits) ? 0 : 1;
}
