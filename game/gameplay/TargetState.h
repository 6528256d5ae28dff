// What the HUD reads off a mission target: whether it is still in the
// fight. A target that has died stays in its group for a moment (a wreck
// leaves 1.5 s later); the radar and the objective markers drop it at once.
#pragma once

namespace eng {
class GameObject;
}

namespace game {

// False once some component below the target (the target's own, or the gun
// that keeps a vehicle's health) reports its health at zero or below.
// A target nobody keeps health for counts as standing.
bool targetStanding(const eng::GameObject& target);

}  // namespace game
