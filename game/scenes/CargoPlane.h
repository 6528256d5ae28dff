// The cargo plane parked on the airfield: the model with its gear animator,
// its ramp-door clip and a C17Controller running the demo alternation.
#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

eng::GameObject& cargoPlaneWithSequence(eng::Transform& parent);

}  // namespace game
