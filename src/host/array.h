// Fixed-purpose arrays of component fields, indexed only through a checked accessor.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host/error.h"

namespace tobira {

[[noreturn]] void throwIndexError(const std::string* label, long long index, std::size_t size);

// A component's array field. The constructor makes it with the length the game code expects; a
// scene file may replace its contents. Every access is checked: a bad index is a FatalError
// naming the field, never undefined behaviour.
template <class T>
class Array {
 public:
  using value_type = T;
  Array() = default;
  explicit Array(std::size_t n) : items_(n) {}

  T& operator[](long long i) {
    check(i);
    return items_[static_cast<std::size_t>(i)];
  }
  const T& operator[](long long i) const {
    check(i);
    return items_[static_cast<std::size_t>(i)];
  }
  std::size_t size() const { return items_.size(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  std::vector<T>& items() { return items_; }
  const std::vector<T>& items() const { return items_; }
  // The host stamps "Component.field" on every array when the component is made.
  void setLabel(const std::string* label) { label_ = label; }

 private:
  void check(long long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) throwIndexError(label_, i, items_.size());
  }
  std::vector<T> items_;
  const std::string* label_ = nullptr;
};

}  // namespace tobira
