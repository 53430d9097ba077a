// A table of integer fields saved under store keys: loaded at start, saved every frame.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "host/store.h"

namespace tobira::game {

template <class T>
struct SavedFlag {
  std::string_view key;
  int T::*field;
};

template <class T, std::size_t N>
class SavedFlags {
 public:
  // Resolves the keys once, so that saving writes without a lookup, and loads the fields: only an
  // exact 1 counts as set; anything else leaves the field as it was.
  void load(PreferenceStore& store, T& owner, const SavedFlag<T> (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      slots_[i] = {store.key(table[i].key), table[i].field};
      if (store.getInt(slots_[i].key, 0) == 1) owner.*table[i].field = 1;
    }
  }
  // Unchanged values cost a compare each: no allocation, no write.
  void save(PreferenceStore& store, const T& owner) const {
    for (const Slot& s : slots_) store.setInt(s.key, owner.*s.field);
  }

 private:
  struct Slot {
    PreferenceStore::Key key;
    int T::*field = nullptr;
  };
  std::array<Slot, N> slots_{};
};

template <class T, std::size_t N>
void clearFlags(T& owner, int T::*const (&fields)[N]) {
  for (int T::*f : fields) owner.*f = 0;
}

}  // namespace tobira::game
