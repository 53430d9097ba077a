// localStorage for the wasm core under node: a Map with a quota counted as the browser counts
// it (characters of keys and values), and setItem made to throw on demand, as a full or disabled
// storage does in a browser.
#pragma once
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, tobira_fake_storage_install, (double quota), {
  const items = new Map();
  const used = (except) => {
    let n = 0;
    items.forEach(function(v, k) { if (k !== except) n += k.length + v.length; });
    return n;
  };
  globalThis.fakeStorage = { throwing: false, quota: quota };
  globalThis.localStorage = {
    getItem(k) { return items.has(String(k)) ? items.get(String(k)) : null; },
    setItem(k, v) {
      k = String(k);
      v = String(v);
      if (fakeStorage.throwing || used(k) + k.length + v.length > fakeStorage.quota) {
        const e = new Error("The quota has been exceeded.");
        e.name = "QuotaExceededError";
        throw e;
      }
      items.set(k, v);
    },
    removeItem(k) { items.delete(String(k)); },
  };
});

EM_JS(void, tobira_fake_storage_throwing, (int on), { fakeStorage.throwing = !!on; });

EM_JS(void, tobira_fake_storage_put, (const char* key, const char* head, int fill, int count), {
  localStorage.setItem(UTF8ToString(key), UTF8ToString(head) + (count > 0 ? String.fromCharCode(fill).repeat(count) : ""));
});

EM_JS(int, tobira_fake_storage_length, (const char* key), {
  const v = localStorage.getItem(UTF8ToString(key));
  return v === null ? -1 : v.length;
});

EM_JS(int, tobira_fake_storage_equals, (const char* key, const char* text), {
  return localStorage.getItem(UTF8ToString(key)) === UTF8ToString(text) ? 1 : 0;
});
// clang-format on

namespace tobira::web::fake {

inline void install(double quotaChars) {
  tobira_fake_storage_install(quotaChars);
}
inline void throwing(bool on) {
  tobira_fake_storage_throwing(on);
}
// A value put straight into storage, as an earlier visit (or damage) left it: `head`, then
// `count` times `fill`.
inline void put(const char* key, const char* value) {
  tobira_fake_storage_put(key, value, 0, 0);
}
inline void putRepeated(const char* key, const char* head, char fill, int count) {
  tobira_fake_storage_put(key, head, fill, count);
}
// The value's length, -1 when absent; whether it equals `text`.
inline int length(const char* key) {
  return tobira_fake_storage_length(key);
}
inline bool equals(const char* key, const char* text) {
  return tobira_fake_storage_equals(key, text) != 0;
}

}  // namespace tobira::web::fake
