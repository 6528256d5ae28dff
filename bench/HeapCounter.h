// Counts every heap allocation of a benchmark program: malloc, calloc,
// realloc and the aligned forms are replaced here, and since operator new,
// std containers and Bullet's own allocator all end in them, each of those is
// counted once. Include it in exactly one source file of the program.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace bench {
inline std::atomic<long long> gHeapAllocations{0};
inline long long heapAllocations() { return gHeapAllocations.load(std::memory_order_relaxed); }
inline void countAllocation() { gHeapAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace bench

// glibc's own entry points, which the replacements below hand the work to.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t n) {
  bench::countAllocation();
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
  bench::countAllocation();
  return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
  bench::countAllocation();
  return __libc_realloc(p, n);
}
void* memalign(std::size_t align, std::size_t n) {
  bench::countAllocation();
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
  bench::countAllocation();
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  bench::countAllocation();
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
