// Restarting a mission again and again must not make the game grow: whatever
// a scene builds goes with it, and what the engine keeps about the run (the
// log, the events sent to the host) is bounded.
#include <gtest/gtest.h>
#include <malloc.h>

#include "game/gameplay/ProgressKeys.h"
#include "tests/game/GamePlayHarness.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRIMORPH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TRIMORPH_ASAN 1
#endif
#ifdef TRIMORPH_ASAN
// From the AddressSanitizer runtime: the heap bytes its allocator has handed out.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace game {
namespace {

// The sanitizer's count is exact but its restarts are slow: fewer do.
#ifdef TRIMORPH_ASAN
constexpr int kWarmUp = 20, kRestarts = 40;
#else
constexpr int kWarmUp = 300, kRestarts = 300;
#endif

size_t heapInUse() {
#ifdef TRIMORPH_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

TEST(SceneReload, RestartsKeepTheHeapFlat) {
  testing::GamePlayHarness h({{keys::kStoryBox, 1}});
  // The recorder and the log are bounded but hold thousands of entries; they
  // have tests of their own. Here they must not hide a scene's leak.
  eng::HostBridge::setBackend(std::make_unique<eng::NoHost>());
  h.load();
  auto restart = [&] {
    h.engine().loadScene(scenes::kGamePlay);
    h.engine().flushSceneLoad();
    for (int f = 0; f < 3; ++f) h.engine().frame(0.02f);
  };
  // Warm up: the first reloads fill caches.
  for (int i = 0; i < kWarmUp; ++i) restart();
  const size_t before = heapInUse();
  for (int i = 0; i < kRestarts; ++i) restart();
  const long long grown = static_cast<long long>(heapInUse()) - static_cast<long long>(before);
  // A kept line or host call per restart is already ~100 bytes; a leak of
  // one small block per restart shows as more than this.
  EXPECT_LT(grown / kRestarts, 64) << "heap grew by " << grown << " bytes over " << kRestarts << " restarts";
}

}  // namespace
}  // namespace game
