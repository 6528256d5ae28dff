// The car's weapons. Two machine guns fire together while the car's fire
// button is held: two tracer streams with muzzle flashes for show, and two
// hit-scan rays, one from each muzzle point along its facing, on the guns'
// rate gate, that deal the damage. A launcher fires one missile per press,
// with a cool-down. Driving is the vehicle controller's alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
class ParticleStream;
}

namespace game {

class CarController : public eng::Script<CarController> {
 public:
  void start() override;
  void update() override;

  // Scene set-up.
  eng::Ref<eng::GameObject> mainCam;  // the camera rig whose ShakeObject shakes at each launch
  eng::Ref<eng::ParticleStream> muzzle1, muzzle2;
  eng::Ref<eng::Transform> missileSpawnPoint;
  eng::Ref<eng::Transform> bulletSpawnPoint1, bulletSpawnPoint2;  // each gun's ray: origin and direction
  eng::Ref<eng::GameObject> missileButton;  // shown and hidden by the mission start and the change of form
  eng::Ref<eng::ParticleStream> bullets1, bullets2;  // tracers; each object carries its gun's sound
  eng::Ref<eng::GameObject> missile;                 // template
  float fireRate = 5.0f;       // tracers per second, each stream
  float fireRateSound = 0.2f;  // hit ticks come more than twice this apart
  float missileRate = 2.0f;    // launches come more than twice this apart
  float missileSpeedAdjustment = 1.0f;  // kept for the scene; the missile flies by its own launch alone
  // The guns are laid by the car's heading alone, but on rolling ground a
  // level ray passes over a turret in a dip or into the slope before it: a
  // ray whose line passes within a target's width tips up or down onto it,
  // by at most this many degrees (0: each ray goes where its muzzle faces).
  float heightAssist = 0.0f;
  // Steered by hand, the nose rarely lies dead on a turret fifty metres off:
  // a mission target within this many degrees of a gun's line (seen from
  // above) draws that gun's ray onto it. Walls still stop the ray; a target
  // further off takes nothing (0: only targets across the line itself).
  float sideAssist = 0.0f;

  // Where a gun's ray goes from this muzzle point.
  eng::Vec3 rayDirection(const eng::Transform& muzzlePoint) const;

  bool isFiring() const { return groundShooting; }
  // Hit ticks and launches so far (each tick casts both guns' rays).
  int hitTicks() const { return ticks_; }
  int launches() const { return launches_; }

 private:
  void gunsShow(bool firing);
  void hitTick(float now);
  void gunRay(const eng::Ref<eng::Transform>& muzzlePoint);
  void launch(float now);

  bool groundShooting = false;
  eng::RaycastHit hit;
  float nextFireTime = 0.0f;
  float nextFireTimeSound = 0.0f;
  int ticks_ = 0;
  int launches_ = 0;
};

}  // namespace game
