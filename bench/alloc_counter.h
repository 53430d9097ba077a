// Counts every heap allocation of the process: operator new in all its forms (aligned, nothrow,
// arrays) and the C allocator, so that libraries' allocations (SQLite's, SDL's) are seen too.
// Include in one source file of a program only.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace tobira::bench {
inline std::atomic<long long> allocations{0};
inline void countAllocation() {
  allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace tobira::bench

#if defined(__SANITIZE_ADDRESS__)
#define TOBIRA_ALLOC_COUNT_HOOKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOBIRA_ALLOC_COUNT_HOOKED 1
#endif
#endif

#if defined(TOBIRA_ALLOC_COUNT_HOOKED)
// The address sanitizer owns malloc; it calls a hook for every allocation it makes.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace tobira::bench {
[[maybe_unused]] static const int kHooked = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t) { countAllocation(); }, [](const volatile void*) {});
}  // namespace tobira::bench
#define TOBIRA_ALLOC_COUNT_NEW 0
#elif defined(__GLIBC__)
// glibc's allocator under its own names: the program's malloc is the one every library calls.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  tobira::bench::countAllocation();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  tobira::bench::countAllocation();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  tobira::bench::countAllocation();
  return __libc_realloc(p, n);
}
void* memalign(std::size_t align, std::size_t n) {
  tobira::bench::countAllocation();
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
  tobira::bench::countAllocation();
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  tobira::bench::countAllocation();
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) {
  __libc_free(p);
}
}
#define TOBIRA_ALLOC_COUNT_NEW 0
#else
// Elsewhere (the web build) operator new is all that is seen.
#define TOBIRA_ALLOC_COUNT_NEW 1
#endif

namespace tobira::bench::detail {
inline void* allocate(std::size_t n, std::size_t align) {
  if (TOBIRA_ALLOC_COUNT_NEW) countAllocation();
  if (n == 0) n = 1;
  void* p = nullptr;
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(n);
  } else {
    n = (n + align - 1) / align * align;  // aligned_alloc wants a multiple of the alignment
    p = std::aligned_alloc(align, n);
  }
  return p;
}
}  // namespace tobira::bench::detail

void* operator new(std::size_t n) {
  if (void* p = tobira::bench::detail::allocate(n, 0)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = tobira::bench::detail::allocate(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return tobira::bench::detail::allocate(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return tobira::bench::detail::allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return tobira::bench::detail::allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return tobira::bench::detail::allocate(n, static_cast<std::size_t>(a));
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
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
