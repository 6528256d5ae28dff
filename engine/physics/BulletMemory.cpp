/*
 * Replaces Bullet's allocator with one that keeps freed small blocks for reuse. allocate() rounds
 * a request up to a size class and takes a block from that class's free list, or from malloc when
 * the list is empty. release() reads the header in front of the block to learn which list it
 * belongs to, or what to pass to free. The lists are shared by all threads under one spin lock.
 */
#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace eng::bt {

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Each block has a 16-byte header before it: its size class (-1: not
// recycled) and the address malloc gave.
constexpr size_t kHeader = 16;
constexpr size_t kStep = 64;     // size classes of 64, 128, ... bytes
constexpr int kClasses = 16;     // up to 1 KiB
constexpr int kKeepPerClass = 8192;

struct Header {
  int32_t sizeClass;
  int32_t unused;
  void* raw;
};
// Both functions step over the header by kHeader bytes, so its size must match exactly.
static_assert(sizeof(Header) == kHeader);

// The link lives in the freed block's own first bytes; the header before it stays intact for the
// next use.
struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* gFree[kClasses] = {};
int gFreeCount[kClasses] = {};
std::atomic_flag gLock = ATOMIC_FLAG_INIT;

struct Guard {
  Guard() {
    while (gLock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Guard() { gLock.clear(std::memory_order_release); }
};

void* allocate(size_t size, int alignment) {
  // 100 bytes give class 1, a block of 128; 1024 give class 15, the last; 1025 give -1 and are not
  // recycled.
  const int sizeClass = size <= kStep * kClasses ? static_cast<int>((size + kStep - 1) / kStep) - 1 : -1;
  if (sizeClass >= 0 && alignment <= 16) {
    {
      Guard g;
      if (FreeBlock* b = gFree[sizeClass]) {
        gFree[sizeClass] = b->next;
        --gFreeCount[sizeClass];
        return b;
      }
    }
    // malloc's blocks are 16-byte aligned, and so is the block after the header.
    void* raw = std::malloc(kHeader + static_cast<size_t>(sizeClass + 1) * kStep);
    if (!raw) return nullptr;
    auto* h = static_cast<Header*>(raw);
    h->sizeClass = sizeClass;
    h->raw = raw;
    return static_cast<char*>(raw) + kHeader;
  }
  const size_t align = alignment > 16 ? static_cast<size_t>(alignment) : 16;
  void* raw = std::malloc(size + kHeader + align);
  if (!raw) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw) + kHeader;
  // Rounds up to a multiple of `align`, a power of two: a start of 1040 with alignment 32 gives
  // 1056. The extra `align` bytes requested above cover the shift.
  char* block = reinterpret_cast<char*>((start + align - 1) & ~(uintptr_t(align) - 1));
  auto* h = reinterpret_cast<Header*>(block - kHeader);
  h->sizeClass = -1;
  h->raw = raw;
  return block;
}

void release(void* p) {
  if (!p) return;
  auto* h = reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
  const int sizeClass = h->sizeClass;
  if (sizeClass >= 0) {
    Guard g;
    if (gFreeCount[sizeClass] < kKeepPerClass) {
      auto* b = static_cast<FreeBlock*>(p);
      b->next = gFree[sizeClass];
      gFree[sizeClass] = b;
      ++gFreeCount[sizeClass];
      return;
    }
  }
  // Frees the address malloc gave, since the block itself starts later.
  std::free(h->raw);
}

}  // namespace
#endif

void recycleSmallBlocks() {
#if defined(__SANITIZE_ADDRESS__)
  return;
#else
  // The static runs its initializer once, even with several threads. It must precede Bullet's
  // allocations, because release() expects a header that blocks from another allocator lack.
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(&allocate, &release);
    return true;
  }();
  (void)installed;
#endif
}

}  // namespace eng::bt
