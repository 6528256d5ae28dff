// The waypoint loops of a mission's travelling targets: trigger zones
// (layer 2, tagged "WayPoint") standing on the ground at each point, 20 m
// taller than the highest mover of the loop, so a mover meets them at the
// height it keeps; and the WayPoints movers put
// on the targets that the mission file gives a route.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/gameplay/MissionData.h"

namespace game {

using WayPointLoopSet = std::vector<std::vector<eng::Ref<eng::Transform>>>;

// Zones named "<prefix>WayPoint<loop>_<point>" under `parent`.
WayPointLoopSet buildWayPointLoops(const MissionData& mission, const std::string& prefix, eng::Transform& parent);
// A mover on `target` along its route; nothing for a target without one.
void addMover(eng::GameObject& target, const MissionTarget& route, const WayPointLoopSet& loops);

}  // namespace game
