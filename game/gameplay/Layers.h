// Physics layers of the gameplay scene and the ray masks built from them,
// declared once.
#pragma once

#include <cstdint>

namespace game::layers {

inline constexpr int kScenery = 0;
inline constexpr int kIgnoreRaycast = 2;  // trigger zones and mines: no ray sees them by default
inline constexpr int kPlayer = 8;         // the player's bodies
inline constexpr int kTargets = 9;        // targets: the enemies' own shots pass them
inline constexpr int kPlaneMissiles = 10;  // the plane's missiles: a pair converges, so they never meet each other or the plane

inline constexpr int32_t bit(int layer) { return int32_t(1) << layer; }

// The robot's and the plane's aim rays: scenery and targets (513).
inline constexpr int32_t kAimMask = bit(kScenery) | bit(kTargets);
// What a ground shooter's shot ignores (512); inverted when it starts.
inline constexpr int32_t kEnemyShotIgnored = bit(kTargets);
// The chase camera's obstacle line.
inline constexpr int32_t kCameraObstacleMask = bit(kScenery);
// What blocks a walk: the bot's look ahead for walls.
inline constexpr int32_t kSceneryMask = bit(kScenery);

}  // namespace game::layers
