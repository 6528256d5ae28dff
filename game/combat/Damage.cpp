#include "game/combat/Damage.h"

#include "engine/core/Engine.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Tags.h"

namespace game {
EnemyFireGrounded* vehicleShooter(eng::GameObject& root) {
  eng::Transform* body = root.transform().child(0);
  eng::Transform* gun = body ? body->child(2) : nullptr;
  return gun ? gun->gameObject().getComponent<EnemyFireGrounded>() : nullptr;
}

HitKind applyHit(eng::GameObject& touched, const HitDamage& damage) {
  if (touched.compareTag(tags::kEnemy)) {
    if (auto* shooter = touched.getComponent<EnemyFireGrounded>()) {
      if (!damage.groundShooter) return HitKind::None;
      shooter->ReduceEnemyHealth(*damage.groundShooter);
      return HitKind::GroundShooter;
    }
    if (auto* aircraft = touched.getComponent<PlaneScript>()) {
      if (!damage.aircraft) return HitKind::None;
      aircraft->ReduceEnemyHealth(*damage.aircraft);
      return HitKind::Aircraft;
    }
  } else if (touched.compareTag(tags::kVehicle)) {
    EnemyFireGrounded* shooter = vehicleShooter(touched);
    if (!shooter || !damage.vehicle) return HitKind::None;
    shooter->ReduceEnemyHealth(*damage.vehicle);
    return HitKind::Vehicle;
  } else if (touched.compareTag(tags::kPlayer)) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !damage.player) return HitKind::None;
    gm->ReducePlayerHealth(*damage.player);
    return HitKind::Player;
  }
  return HitKind::None;
}

}  // namespace game
