// A missile: launched like a bullet; its first contact deals a missile's hit
// (game/combat/Damage.h) to what it touched, leaves an explosion and ends the
// missile.
//
// A launcher may hand it a target to home on (the plane does, for the
// aircraft its crosshair is on): every physics step the flight turns toward
// where that target will be when the missile gets there, by at most
// `homingTurnRate` degrees a second and at the same speed. The limit keeps a
// near miss a hit and a wild shot a miss: the launcher only hands over a
// target close to the line of fire, and the missile cannot turn far.
// A homing missile that bursts on something else within `fuseRadius` of its
// target (the lip of the hill a turret stands on) still hurts the target: a
// missile that got that close was not a miss. A ground shooter is homed on
// from above (`groundLoft`), so a shot from below a hilltop clears the hill.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class MissileMover : public eng::Script<MissileMover> {
 public:
  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(const eng::Collision& contact) override;

  // Turns the flight toward `target` from the next physics step on.
  void homeOn(eng::Transform& target, float turnRateDegrees);
  // The direction the flight wants, from `from` at `speed`, to meet a target
  // at `at` moving with `velocity`: the lead point of a straight chase.
  static eng::Vec3 leadPoint(const eng::Vec3& from, float speed, const eng::Vec3& at, const eng::Vec3& velocity);

  int32_t Lifetime = 0;  // seconds
  float Speed = 400.0f;
  float damage = 10.0f;
  eng::Ref<eng::GameObject> collisionEffect;  // explosion template
  float homingTurnRate = 0.0f;                // degrees per second; 0 flies straight
  eng::Ref<eng::Transform> homingTarget;
  float fuseRadius = 4.0f;  // metres
  float groundLoft = 0.1f;       // metres of climb over a ground shooter per metre still to go
  float groundLoftMost = 8.0f;   // metres

 private:
  bool spent_ = false;  // the first contact is the only one
  bool seenTarget_ = false;
  eng::Vec3 lastTargetAt_{0.0f};
};

}  // namespace game
