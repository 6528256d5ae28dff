// The one rule for what a hit does. The touched object's tag says what kind
// of target it is and where its health is kept; the weapon says what a hit is
// worth to each kind. Every weapon deals its hits through `applyHit`: the
// robot's gun and bazooka, the ground shooters' shots, the deadly ground, and
// the plane and the car when they fight.
//
//   "Enemy"  a ground shooter (soldier, turret gun, vehicle gun) or an enemy
//            aircraft: the EnemyFireGrounded or PlaneScript on that object
//   "car"    the root of an enemy vehicle or turret: its ground shooter, child
//            2 of the root's child 0. A wrecked root is retagged "Finish" and
//            takes no more hits
//   "Player" the player's body: the GameManager's player health
#pragma once

#include <algorithm>
#include <optional>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace game {

class EnemyFireGrounded;

// What one hit is worth to each kind of target; a kind left empty is not hurt.
struct HitDamage {
  std::optional<float> groundShooter = std::nullopt;
  std::optional<float> aircraft = std::nullopt;
  std::optional<float> vehicle = std::nullopt;
  std::optional<float> player = std::nullopt;
};

enum class HitKind { None, GroundShooter, Aircraft, Vehicle, Player };

// Deals one hit to `touched`; returns the kind of target it hurt, None when
// nothing there takes damage from this weapon. Only the player's weapons hurt
// the enemies, so a hit on a live enemy is the player's hit (a combat event,
// CombatEvents.h); a hit on the player reaches the manager with `from`, where
// the shot came from when the weapon knows it, and the manager tells of it.
HitKind applyHit(eng::GameObject& touched, const HitDamage& damage, std::optional<eng::Vec3> from = std::nullopt);

// The ground shooter of an enemy vehicle or turret root, or null.
EnemyFireGrounded* vehicleShooter(eng::GameObject& root);

// What each weapon's hit is worth.
namespace hits {
// The gun upgrades: what one tick of the player's guns (the robot's, and each
// of the car's two) deals to a ground shooter at each gun level bought. The
// upgrade shelf has three levels to buy; more purchases add nothing.
inline constexpr float kGunTick[] = {10.0f, 14.0f, 17.0f, 20.0f};
inline constexpr int kTopGunLevel = 3;
constexpr float gunTick(int gunLevel) { return kGunTick[std::clamp(gunLevel, 0, kTopGunLevel)]; }
// One tick of the robot's gun: what its aim ray touches, on the gun's sound
// gate. An aircraft takes five times a soldier's share.
constexpr HitDamage robotGun(int gunLevel) {
  const float tick = gunTick(gunLevel);
  return {.groundShooter = tick, .aircraft = 5.0f * tick, .vehicle = tick};
}
inline constexpr HitDamage kRobotGun = robotGun(0);
// A missile's first contact: its own damage, and a vehicle's gun wrecked
// outright, whatever the missile.
inline HitDamage missile(float damage) {
  return {.groundShooter = damage, .aircraft = damage, .vehicle = 500.0f, .player = damage};
}
// One hit-scan shot of a ground shooter.
inline HitDamage enemyShot(float damage) { return {.player = damage}; }
// One tick of one of the car's two guns: what its muzzle ray touches. Enemy
// aircraft shrug it off.
constexpr HitDamage carGun(int gunLevel) {
  const float tick = gunTick(gunLevel);
  return {.groundShooter = tick, .vehicle = tick};
}
inline constexpr HitDamage kCarGun = carGun(0);
// Deadly ground: more than any health level gives.
inline constexpr HitDamage kLethal{.player = 1000.0f};
}  // namespace hits

}  // namespace game
