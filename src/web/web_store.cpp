// The web front end's store backends: snapshots in the browser's localStorage, or in files.
#include "web/web_store.h"

#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace tobira::web {
namespace {

#ifdef __EMSCRIPTEN__
// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
// Each returns a malloc'd string (the caller frees it) or 0. Storage that is disabled throws on
// access; a full quota throws on setItem.
EM_JS(char*, tobira_storage_get, (const char* key, int* status), {
  function out(s) {
    // lengthBytesUTF8 leaves out the closing zero, hence the 1: "é" is two bytes and needs three.
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  }
  try {
    if (typeof localStorage === 'undefined' || localStorage === null) {
      // HEAP32 is indexed in 4-byte units, so the byte address is divided by four: 4096 becomes
      // index 1024.
      HEAP32[status >> 2] = -1;
      return out('localStorage is not available');
    }
    const v = localStorage.getItem(UTF8ToString(key));
    // getItem gives null just for an absent key, so a saved but empty text still reports 1 and is
    // not mistaken for nothing saved.
    HEAP32[status >> 2] = v === null ? 0 : 1;
    return v === null ? 0 : out(v);
  } catch (e) {
    HEAP32[status >> 2] = -1;
    return out('localStorage is not available: ' + e);
  }
});

EM_JS(char*, tobira_storage_set, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (e) {
    // A script can throw any value, so one without a name is turned to text as it stands.
    const s = String(e && e.name ? e.name + ': ' + e.message : e);
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  }
});

EM_JS(void, tobira_storage_remove, (const char* key), {
  try {
    localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});
// clang-format on

std::string take(char* p) {
  // The copy is made before the buffer is freed. Null gives an empty string, and free does nothing
  // with it.
  std::string s = p ? p : "";
  free(p);
  return s;
}

class BrowserMedium : public SnapshotMedium {
 public:
  Read read(const std::string& name) override {
    int status = 0;
    char* p = tobira_storage_get(name.c_str(), &status);
    // Status -1 carries a reason, 0 carries no string to free, and 1 carries the saved text. Both
    // strings go through take, which frees them.
    if (status < 0) return Read{false, take(p)};
    if (status == 0) return {};
    return Read{true, take(p)};
  }
  bool write(const std::string& name, const std::string& text, std::string* why) override {
    char* p = tobira_storage_set(name.c_str(), text.c_str());
    // Null means the value was stored, so there is nothing to free on this path.
    if (!p) return true;
    *why = take(p);
    return false;
  }
  void remove(const std::string& name) override { tobira_storage_remove(name.c_str()); }
  std::string describe(const std::string& name) const override { return "localStorage[\"" + name + "\"]"; }
};
#endif

}  // namespace

std::unique_ptr<SnapshotMedium> browserMedium() {
#ifdef __EMSCRIPTEN__
  return std::make_unique<BrowserMedium>();
#else
  return nullptr;
#endif
}

StoreBackends browserStores() {
  return [](const std::string& key) -> std::unique_ptr<StoreBackend> {
    std::unique_ptr<SnapshotMedium> medium = browserMedium();
    // Outside Emscripten browserMedium gives null, and the key then serves as a file path.
    // SnapshotBackend calls its medium without a null check, so this has to come before it is
    // built.
    if (!medium) medium = fileMedium();
    return std::make_unique<SnapshotBackend>(std::move(medium), key);
  };
}

StoreBackends fileStores() {
  // Each call builds a backend with its own medium, so stores share no state here.
  return [](const std::string& path) -> std::unique_ptr<StoreBackend> {
    return std::make_unique<SnapshotBackend>(fileMedium(), path);
  };
}

}  // namespace tobira::web
