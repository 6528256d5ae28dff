/*
 * Moves an object along its own forward while turning it toward currentTarget, so it rounds the
 * waypoints in curves. Meeting a new zone records it in coverdWayPoints and calls ChangeTarget,
 * which advances the index and, past the end, wraps it and empties the record.
 */
#include "game/scenery/WayPoints.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/Tags.h"

namespace game {

void WayPoints::start() {
  if (currentTargetIndex >= 0 && currentTargetIndex < static_cast<int>(wayPoints.size()))
    currentTarget = wayPoints[static_cast<size_t>(currentTargetIndex)];
  coverdWayPoints.reserve(wayPoints.size());  // a lap never holds more
}

void WayPoints::update() {
  // A wreck (its root retagged "Finish") travels no more; a body that rode
  // with the mover is handed back to physics so the wreck can settle.
  if (gameObject().compareTag(tags::kFinished)) {
    if (auto* body = gameObject().getComponent<eng::Rigidbody>(); body && body->isKinematic()) body->setKinematic(false);
    return;
  }
  if (!move) return;
  eng::Transform& self = transform();
  const float dt = eng::Time::deltaTime();
  if (eng::Transform* t = currentTarget.get()) {
    const eng::Vec3 to = t->position() - self.position();
    // 1e-8 is a squared distance, 0.1 mm: any nearer there is no usable direction, so the last
    // rotation stands.
    if (glm::dot(to, to) > 1e-8f) targetRotation = eng::lookRotation(to, eng::kUp);
    // The fraction is capped at 1 so that a long frame cannot overshoot. With rotationSpeed 0.5,
    // speed 4 and dt 0.02 it is 0.04 of the remaining turn.
    self.setRotation(eng::slerp(self.rotation(), targetRotation, std::min(1.0f, rotationSpeed * speed * dt)));
  }
  self.setRotation(eng::fromEuler(0.0f, self.eulerAngles().y, 0.0f));
  self.setPosition(self.position() + self.forward() * speed * dt);
}

void WayPoints::onTriggerEnter(eng::Collider& other) {
  eng::GameObject& g = other.gameObject();
  if (g.tag() != tags::kWayPoint) return;
  const eng::Transform* point = &g.transform();
  if (std::any_of(coverdWayPoints.begin(), coverdWayPoints.end(), [&](const auto& r) { return r.get() == point; })) return;
  coverdWayPoints.push_back(&g.transform());
  ChangeTarget();
}

void WayPoints::ChangeTarget() {
  ++currentTargetIndex;
  if (currentTargetIndex >= static_cast<int>(wayPoints.size())) {
    currentTargetIndex = 0;
    // With three waypoints the third meeting takes the index from 2 to 3, hence to 0, and the zone
    // just recorded is forgotten with the rest.
    coverdWayPoints.clear();
  }
  if (!wayPoints.empty()) currentTarget = wayPoints[static_cast<size_t>(currentTargetIndex)];
}

}  // namespace game
