// The one map every mission is fought on: rolling ground with hills beyond
// the valley, the airfield with its hangars, tower and the parked cargo plane,
// the fuel depot at the crossroads, the river and its bridge, the quarry, the
// town to the north, the harbour, the radar hill, the old factory and the
// walled command post. Everything solid has a collider on layer 0; mines are
// traps and the river and the factory's fence are lethal.
#pragma once

#include "engine/core/Engine.h"

namespace game {

// Layers of the gameplay scene.
inline constexpr int kSceneryLayer = 0;
inline constexpr int kZoneLayer = 2;    // trigger zones: no ray sees them
inline constexpr int kPlayerLayer = 8;  // the player's bodies
inline constexpr int kEnemyLayer = 9;   // targets: the enemies' own shots pass them

// The ground height of the map at a point.
float mapGroundHeight(float x, float z);

// Builds the map under a new root object named "Map" and returns it.
// `blast` is the explosion template the mines leave.
eng::GameObject& buildGameMap(eng::GameObject* blast);

}  // namespace game
