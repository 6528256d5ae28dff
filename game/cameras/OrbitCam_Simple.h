// An orbit camera around a target, turned by the "Mouse X" axis; its pitch
// stays where it started, pulled into the limits.
#pragma once

#include "engine/core/Component.h"

namespace game {

class OrbitCam_Simple : public eng::Script<OrbitCam_Simple> {
 public:
  void start() override;
  void lateUpdate() override;
  static float ClampAngle(float angle, float min, float max);

  eng::Ref<eng::Transform> target;
  float distance = 10.0f;
  float xSpeed = 250.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;

  // The orbit's current angles in degrees: x turns about the vertical, y is the pitch.
  float yaw() const { return x; }
  float pitch() const { return y; }

 private:
  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace game
