#include "game/combat/StompWave.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Damage.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/Tags.h"

namespace game {

namespace {
// The object the hit rule reads for this gun: a vehicle's or turret's root
// (tagged "car") above its gun, else the gun's own object.
eng::GameObject& hitObject(EnemyFireGrounded& gun) {
  for (eng::Transform* t = gun.transform().parent(); t; t = t->parent())
    if (t->gameObject().compareTag(tags::kVehicle)) return t->gameObject();
  return gun.gameObject();
}
}  // namespace

void StompWave::onEnable() {
  slides_.clear();
  reached_ = 0;
  const eng::Vec3 centre = transform().position();
  std::vector<EnemyFireGrounded*> guns;
  eng::engine().findObjectsOfType(guns);
  const HitDamage hit{.groundShooter = damage, .vehicle = damage};
  for (EnemyFireGrounded* gun : guns) {
    if (gun->isDead()) continue;
    eng::GameObject& target = hitObject(*gun);
    eng::Vec3 away = target.transform().position() - centre;
    away.y = 0.0f;
    const float d = glm::length(away);
    if (d > reach) continue;
    ++reached_;
    applyHit(target, hit);
    const eng::Vec3 dir = d > 0.01f ? away / d : eng::Vec3(target.transform().forward().x, 0.0f, target.transform().forward().z);
    if (auto* body = target.getComponent<eng::Rigidbody>(); body && !body->isKinematic()) {
      body->addForce(dir * knockback * body->mass(), eng::ForceMode::Impulse);
    } else if (slideSeconds > 0.0f) {
      slides_.push_back({&target.transform(), dir * (knockback / slideSeconds), slideSeconds});
    }
  }
}

// A soldier has no body of its own to throw: it is slid, and scenery in the
// way stops it short (half a metre clear).
void StompWave::update() {
  const float dt = eng::Time::deltaTime();
  for (Slide& s : slides_) {
    eng::Transform* t = s.who.get();
    if (!t || s.left <= 0.0f) continue;
    const float step = std::min(dt, s.left);
    s.left -= step;
    const eng::Vec3 move = s.step * step;
    const float length = glm::length(move);
    eng::RaycastHit hit;
    const eng::Vec3 from = t->position() + eng::Vec3(0.0f, 1.0f, 0.0f);
    if (length > 0.0f && eng::Physics::raycast(from, move / length, hit, length + 0.5f, layers::kSceneryMask,
                                               eng::QueryTriggers::Ignore)) {
      s.left = 0.0f;
      continue;
    }
    eng::Vec3 to = t->position() + move;
    // Kept on the ground it slides over.
    if (eng::Physics::raycast(to + eng::Vec3(0.0f, 2.0f, 0.0f), -eng::kUp, hit, 4.0f, layers::kSceneryMask,
                              eng::QueryTriggers::Ignore))
      to.y = hit.point.y;
    t->setPosition(to);
  }
}

}  // namespace game
