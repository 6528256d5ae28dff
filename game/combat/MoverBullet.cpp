#include "game/combat/MoverBullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void launchProjectile(eng::Behaviour& projectile, int32_t lifetime, float speed) {
  eng::GameObject& go = projectile.gameObject();
  eng::engine().destroy(go, static_cast<float>(lifetime));
  if (auto* body = go.getComponent<eng::Rigidbody>())
    body->addForce(go.transform().forward() * speed, eng::ForceMode::Impulse);
  else
    eng::Log::errorOnce("projectile-body:" + go.name(), "Scene error: projectile " + go.name() + " has no rigid body");
}

void MoverBullet::start() { launchProjectile(*this, Lifetime, Speed); }

void MoverBullet::onCollisionEnter(const eng::Collision&) { eng::engine().destroy(gameObject()); }

}  // namespace game
