// The tags the game gives its objects and reads back from what a hit or a
// trigger touched, each declared once.
#pragma once

namespace game::tags {

inline constexpr const char* kPlayer = "Player";      // the player's active body
inline constexpr const char* kEnemy = "Enemy";        // a ground shooter or an enemy aircraft (its health is on it)
inline constexpr const char* kVehicle = "car";        // the root of an enemy vehicle
inline constexpr const char* kFinished = "Finish";    // a dead enemy's root
inline constexpr const char* kWayPoint = "WayPoint";  // a stop of a waypoint loop

}  // namespace game::tags
