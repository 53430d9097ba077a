// Counts heap allocations through a replaced global operator new; include in one bench file only.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

namespace tobira::bench {
inline std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
  tobira::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
// Kept out of line: inlined into optimised code, GCC pairs the free with operator new and warns.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
