#include "game/combat/Damage.h"

#include "engine/core/Engine.h"
#include "game/combat/CombatEvents.h"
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

namespace {
// A shot into a body already dead (a missile's contact in the step of the
// kill) is no news.
void dealt(bool alive, float amount) {
  if (alive) CombatEvents::current().raise({.kind = CombatEventKind::Hit, .where = std::nullopt, .amount = amount});
}
}  // namespace

HitKind applyHit(eng::GameObject& touched, const HitDamage& damage, std::optional<eng::Vec3> from) {
  if (touched.compareTag(tags::kEnemy)) {
    if (auto* shooter = touched.getComponent<EnemyFireGrounded>()) {
      if (!damage.groundShooter) return HitKind::None;
      // The hit comes before the damage, so a killing shot is heard as a hit, then a kill.
      dealt(!shooter->isDead(), *damage.groundShooter);
      shooter->ReduceEnemyHealth(*damage.groundShooter);
      return HitKind::GroundShooter;
    }
    if (auto* aircraft = touched.getComponent<PlaneScript>()) {
      if (!damage.aircraft) return HitKind::None;
      dealt(!aircraft->isDead(), *damage.aircraft);
      aircraft->ReduceEnemyHealth(*damage.aircraft);
      return HitKind::Aircraft;
    }
  } else if (touched.compareTag(tags::kVehicle)) {
    EnemyFireGrounded* shooter = vehicleShooter(touched);
    if (!shooter || !damage.vehicle) return HitKind::None;
    dealt(!shooter->isDead(), *damage.vehicle);
    shooter->ReduceEnemyHealth(*damage.vehicle);
    return HitKind::Vehicle;
  } else if (touched.compareTag(tags::kPlayer)) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !damage.player) return HitKind::None;
    gm->ReducePlayerHealth(*damage.player, from);  // the manager tells of the hurt
    return HitKind::Player;
  }
  return HitKind::None;
}

}  // namespace game
