// The game's weapon and impact effects, built from particle streams, meshes
// and synthesized sounds: explosions, bullet impact sparks, muzzle flashes,
// the robot's bullet stream, missiles and the stomp's shock wave. Templates
// are made per scene; the others are parts placed under `parent`.
#pragma once

#include "engine/core/Engine.h"

namespace game::effects {

// "Explosion": fireball, smoke and debris with its blast sound, for copies
// that are destroyed 2 seconds after they are spawned.
eng::GameObject& explosionTemplate(const std::string& name = "Explosion");
// "BulletHit": a one-shot burst of sparks, moved and replayed at each hit.
eng::GameObject& impactSparks(eng::Transform& parent);
// A short flash at a muzzle, played while a gun fires.
eng::GameObject& muzzleFlash(eng::Transform& parent, const std::string& name = "MuzzleFlash");
// A tracer stream along the object's forward direction that collides with
// the world, with a gunfire source (clip "GunBurst") on the same object.
eng::GameObject& bulletStream(eng::Transform& parent, const std::string& name, float rate);
// "Missile": a small rocket with a rigid body, a smoke trail and a
// MissileMover that leaves a copy of `explosion` where it hits.
eng::GameObject& missileTemplate(eng::GameObject& explosion, float damage, const std::string& name = "Missile");
// A plain bullet template with a MoverBullet (no damage): the soldiers' tracer.
eng::GameObject& tracerTemplate(const std::string& name = "EnemyBullet");
// The stomp's shock wave: a dust ring at the feet and the stomp sound; its
// StompWave hurts and throws back the enemies within reach.
eng::GameObject& stompWave(eng::Transform& parent);

// An enemy's death where it happens (its blast is the explosion it spawns):
// the wreck goes dark and burns until it is taken away, and the camera jolts
// when it is near, the harder the nearer, not at all from `kKillShakeReach` on.
inline constexpr float kKillShakeReach = 35.0f;
inline constexpr float kKillShake = 0.45f;  // metres of jolt at the wreck itself
void killEffect(eng::GameObject& wreck);

}  // namespace game::effects
