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
// kill, the guns still firing at the wreck of the player) is no news.
HitKind dealt(bool alive, HitKind kind, float amount, std::optional<eng::Vec3> from = std::nullopt) {
  if (!alive) return kind;
  CombatEvents::current().raise(
      {.kind = kind == HitKind::Player ? CombatEventKind::Hurt : CombatEventKind::Hit, .where = from, .amount = amount});
  return kind;
}
}  // namespace

HitKind applyHit(eng::GameObject& touched, const HitDamage& damage, std::optional<eng::Vec3> from) {
  if (touched.compareTag(tags::kEnemy)) {
    if (auto* shooter = touched.getComponent<EnemyFireGrounded>()) {
      if (!damage.groundShooter) return HitKind::None;
      // The hit comes before the damage, so a killing shot is heard as a hit, then a kill.
      dealt(!shooter->isDead(), HitKind::GroundShooter, *damage.groundShooter);
      shooter->ReduceEnemyHealth(*damage.groundShooter);
      return HitKind::GroundShooter;
    }
    if (auto* aircraft = touched.getComponent<PlaneScript>()) {
      if (!damage.aircraft) return HitKind::None;
      dealt(!aircraft->isDead(), HitKind::Aircraft, *damage.aircraft);
      aircraft->ReduceEnemyHealth(*damage.aircraft);
      return HitKind::Aircraft;
    }
  } else if (touched.compareTag(tags::kVehicle)) {
    EnemyFireGrounded* shooter = vehicleShooter(touched);
    if (!shooter || !damage.vehicle) return HitKind::None;
    dealt(!shooter->isDead(), HitKind::Vehicle, *damage.vehicle);
    shooter->ReduceEnemyHealth(*damage.vehicle);
    return HitKind::Vehicle;
  } else if (touched.compareTag(tags::kPlayer)) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !damage.player) return HitKind::None;
    dealt(!gm->dying(), HitKind::Player, *damage.player, from);
    gm->ReducePlayerHealth(*damage.player);
    return HitKind::Player;
  }
  return HitKind::None;
}

}  // namespace game
