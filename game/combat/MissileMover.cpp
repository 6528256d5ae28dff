#include "game/combat/MissileMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CopyPool.h"
#include "game/combat/Damage.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/MoverBullet.h"
#include "game/combat/PlaneScript.h"

namespace game {

void MissileMover::start() { launchProjectile(*this, Lifetime, Speed); }

void MissileMover::homeOn(eng::Transform& target, float turnRateDegrees) {
  homingTarget = &target;
  homingTurnRate = turnRateDegrees;
  seenTarget_ = false;
}

eng::Vec3 MissileMover::leadPoint(const eng::Vec3& from, float speed, const eng::Vec3& at, const eng::Vec3& velocity) {
  // |d + v t| = speed t, the first t > 0 that solves it.
  const eng::Vec3 d = at - from;
  const float a = glm::dot(velocity, velocity) - speed * speed;
  const float b = 2.0f * glm::dot(d, velocity);
  const float c = glm::dot(d, d);
  float t = -1.0f;
  if (std::fabs(a) < 1e-6f) {
    if (std::fabs(b) > 1e-6f) t = -c / b;
  } else {
    const float disc = b * b - 4.0f * a * c;
    if (disc >= 0.0f) {
      const float r = std::sqrt(disc);
      const float t1 = (-b - r) / (2.0f * a), t2 = (-b + r) / (2.0f * a);
      t = t1 > 0.0f && (t1 < t2 || t2 <= 0.0f) ? t1 : t2;
    }
  }
  return t > 0.0f ? at + velocity * t : at;  // out of reach: straight at it
}

void MissileMover::fixedUpdate() {
  if (spent_ || homingTurnRate <= 0.0f) return;
  eng::Transform* target = homingTarget.get();
  const PlaneScript* aircraft = target ? target->gameObject().getComponent<PlaneScript>() : nullptr;
  const EnemyFireGrounded* shooter = target ? target->gameObject().getComponent<EnemyFireGrounded>() : nullptr;
  if (!target || !target->gameObject().activeInHierarchy() || (aircraft && aircraft->isDead()) || (shooter && shooter->isDead())) {
    homingTarget = nullptr;  // a wreck is no longer chased; the missile flies on straight
    return;
  }
  eng::Rigidbody* body = gameObject().getComponent<eng::Rigidbody>();
  const float step = eng::Time::deltaTime();
  if (!body || step <= 0.0f) return;
  // The aircraft fly on scripted loops without a body: their pace is read
  // from where they were a step ago.
  const eng::Vec3 at = target->position();
  const eng::Vec3 targetVelocity = seenTarget_ ? (at - lastTargetAt_) / step : eng::Vec3(0.0f);
  lastTargetAt_ = at;
  seenTarget_ = true;
  const eng::Vec3 v = body->velocity();
  const float speed = glm::length(v);
  if (speed < 1e-3f) return;
  const eng::Vec3 here = transform().position();
  // A ground shooter is met from above: the aim rides over it by a share of
  // the ground still to cover, so a shot from low down clears the face of the
  // hill it stands on and comes down on it.
  eng::Vec3 aim = at;
  if (shooter) aim.y += std::min(groundLoft * glm::length(eng::Vec3(at.x - here.x, 0.0f, at.z - here.z)), groundLoftMost);
  const eng::Vec3 want = eng::normalizeOrZero(leadPoint(here, speed, aim, targetVelocity) - here);
  if (glm::dot(want, want) < 0.5f) return;
  const eng::Vec3 dir = v / speed;
  const float angle = eng::angleBetween(dir, want);
  const float most = homingTurnRate * step;
  eng::Vec3 next = want;
  if (angle > most) {
    eng::Vec3 axis = glm::cross(dir, want);
    if (glm::dot(axis, axis) < 1e-10f) axis = transform().up();  // straight away from it: any side will do
    next = eng::angleAxis(most, glm::normalize(axis)) * dir;
  }
  body->setVelocity(next * speed);
  transform().setRotation(eng::lookRotation(next, transform().up()));
}

void MissileMover::onCollisionEnter(const eng::Collision& contact) {
  if (spent_ || !contact.gameObject) return;
  spent_ = true;
  const eng::Vec3 at = contact.contactCount > 0 ? contact.contacts[0].point : transform().position();
  const HitKind kind = applyHit(*contact.gameObject, hits::missile(damage));
  if (eng::Transform* target = homingTarget.get(); kind == HitKind::None && target &&
                                                   glm::length(target->position() - at) <= fuseRadius)
    applyHit(target->gameObject(), hits::missile(damage));
  if (eng::GameObject* effect = collisionEffect.get()) CopyPool::takeFor(2.0f, *effect, at, transform().rotation());
  eng::engine().destroy(gameObject());
}

}  // namespace game
