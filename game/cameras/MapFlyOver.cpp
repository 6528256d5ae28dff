#include "game/cameras/MapFlyOver.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/scenes/GameMap.h"

namespace game {

void MapFlyOver::start() {
  angle_ = startDegrees;
  place(angle_);
}

void MapFlyOver::update() {
  angle_ += degreesPerSecond * eng::Time::deltaTime();
  if (angle_ >= 360.0f) angle_ -= 360.0f;
  place(angle_);
}

void MapFlyOver::place(float degrees) {
  const float a = glm::radians(degrees);
  const eng::Vec3 at = center + eng::Vec3(std::sin(a) * radius, 0.0f, std::cos(a) * radius);
  const float ground = mapGroundHeight(at.x, at.z);
  // Heading along the circle (clockwise seen from above), the nose 12 degrees
  // down and turned a little inward so the valley stays in view.
  const float heading = degrees + 90.0f + 20.0f;
  transform().setPositionAndRotation({at.x, ground + height, at.z}, eng::fromEuler(12.0f, heading, 0.0f));
}

}  // namespace game
