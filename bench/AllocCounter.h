// Counts heap allocations in a benchmark program, to show that a steady
// physics step allocates nothing. Include in exactly one source per program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> gAllocations{0};
}

// The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#include <LinearMath/btAlignedAllocator.h>

namespace bench {
// Bullet allocates through its own hook; route it through the counter too.
// Call before the first Bullet object is made.
inline void countBulletAllocations() {
  btAlignedAllocSetCustom(
      [](size_t n) -> void* {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        return std::malloc(n ? n : 1);
      },
      [](void* p) { std::free(p); });
}
}  // namespace bench
