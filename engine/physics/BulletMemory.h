// Bullet's small blocks (broadphase proxies, tree nodes, shapes, bodies) are
// recycled instead of going back to the heap, so that bodies entering and
// leaving the world in a steady game (pooled shots) allocate nothing. The
// physics world installs it before Bullet's first allocation; builds with the
// address sanitizer keep Bullet's own allocator, so that it sees every block.
#pragma once

namespace eng::bt {

// Routes Bullet's allocations through the recycler, once per process.
void recycleSmallBlocks();

}  // namespace eng::bt
