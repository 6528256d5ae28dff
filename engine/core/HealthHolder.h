// A component that keeps an object's health. Tools read health through this
// (the scenario probe) without knowing which game class keeps it.
#pragma once

#include <optional>

namespace eng {

class GameObject;

class HealthHolder {
 public:
  virtual ~HealthHolder() = default;
  // The health this component keeps for `object`: usually its own object's,
  // but a component may keep the health of others (a manager keeping the
  // player's, a gun keeping the vehicle's it is mounted on). Empty when it
  // keeps none for `object`.
  virtual std::optional<float> probeHealth(const GameObject& object) const = 0;
};

}  // namespace eng
