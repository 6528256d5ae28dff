/*
 * Adds a random offset to the object's position each frame until the timer falls below zero, and
 * does not restore the position itself.
 */
#include "game/cameras/ShakeObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace game {

void ShakeObject::ShakeCamera(float shakePower, float shakeDuration) {
  shakeTimer = shakeDuration;
  shakeAmount = shakePower;
}

void ShakeObject::update() {
  if (shakeTimer < 0.0f) return;
  const eng::Vec2 d = eng::Random::insideUnitCircle() * shakeAmount;
  eng::Transform& t = transform();
  // The offset lies along the world's x and y, whichever way the object faces.
  t.setPosition(t.position() + eng::Vec3(d.x, d.y, 0.0f));
  shakeTimer -= eng::Time::deltaTime();
}

}  // namespace game
