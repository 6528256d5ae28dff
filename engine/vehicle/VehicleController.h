// The car's driving: a raycast vehicle on the object's rigid body, with four
// (or more) wheels on suspension, engine force on the driven wheels, brakes on
// all, steering on the front ones. It reads its own virtual axes (throttle
// -1..1, brake 0..1, steering -1..1), so keyboard, gamepad and on-screen
// pedals all feed it. Switched off, it ignores them and holds the car with the
// parking brake; the car keeps its own momentum.
//
// Beside the tyres it can hold the car on its line the way a game car drives:
// the steering lock shrinks with speed, the yaw follows what the front wheels
// ask for (within a sideways grip) and the sideways slide bleeds away, so a tap
// of the steering turns the car a little and no more. A car left on its side,
// on its roof or stood on its nose for a moment is set back on its wheels, and
// the wheels find no footing on ground steeper than a slope a car can climb.
// Each of these is off at its default.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class VehicleController : public Script<VehicleController> {
 public:
  struct Wheel {
    Vec3 position{0};  // suspension top, in the car's local frame
    bool steered = false;
    bool driven = true;
    Ref<Transform> model;  // optional: placed at the wheel every frame
  };

  VehicleController();
  VehicleController(const VehicleController& o);
  ~VehicleController() override;

  // The virtual axes the driver reads, named by the game; an empty name reads 0.
  std::string throttleAxis;
  std::string brakeAxis;
  std::string steerAxis;

  bool controlsEnabled() const { return controlsEnabled_; }
  void setControlsEnabled(bool on) { controlsEnabled_ = on; }

  float maxEngineForce = 4000.0f;  // newtons over all driven wheels
  float maxBrakeForce = 120.0f;    // per wheel
  float parkingBrake = 30.0f;      // per wheel, while switched off
  float maxSteerAngle = 30.0f;     // degrees
  float steerSpeed = 120.0f;       // degrees per second toward the wanted angle
  float maxSpeed = 45.0f;          // m/s; no drive beyond
  // Steering at speed: the lock falls from maxSteerAngle at rest to
  // highSpeedSteer × maxSteerAngle at steerFadeSpeed and beyond; the wheels
  // come back to straight at steerReturnSpeed (degrees per second; 0: at
  // steerSpeed).
  float highSpeedSteer = 1.0f;
  float steerFadeSpeed = 25.0f;
  float steerReturnSpeed = 0.0f;
  // Grip, while three wheels or more are on the ground and the car is upright:
  // the yaw rate eases toward the rate the front wheels' angle gives at this
  // speed (capped at maxSideAccel / speed) at yawGrip per second, and the
  // sideways speed bleeds away at sideGrip per second. 0 leaves both to the tyres.
  float yawGrip = 0.0f;
  float sideGrip = 0.0f;
  float maxSideAccel = 9.0f;  // m/s²
  // The steepest ground a wheel stands on, degrees from level (90: any).
  float maxGroundSlope = 90.0f;
  // Seconds on its side, roof or nose (up more than 55° from vertical), or
  // standing still with fewer than two wheels down, before the car is set back
  // on its wheels a little above the ground and back from what it leant on
  // (0: never).
  float recoverAfter = 0.0f;
  // Suspension and tyres.
  float wheelRadius = 0.4f;
  float suspensionRestLength = 0.35f;
  float suspensionStiffness = 30.0f;
  float dampingCompression = 4.4f;
  float dampingRelaxation = 2.3f;
  float frictionSlip = 10.5f;
  float rollInfluence = 0.1f;
  float maxSuspensionForce = 50000.0f;
  int layerMask = ~(1 << 2);  // what the wheels stand on
  std::vector<Wheel> wheels;  // default: a car of 1.6 × 2.6 wheelbase, front pair steered

  // Forward speed in m/s (negative in reverse) and the front wheels' angle.
  float forwardSpeed() const;
  float steering() const { return steer_; }
  int wheelsOnGround() const;
  // How many times the car was set back on its wheels.
  int recoveries() const { return recoveries_; }

  void fixedUpdate() override;
  void lateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct Rig;
  bool ensureRig();
  void dropRig();
  std::unique_ptr<Rig> rig_;
  bool controlsEnabled_ = true;
  float steer_ = 0.0f;
  float stuckFor_ = 0.0f;
  int recoveries_ = 0;
  float steerLock(float speed) const;
  void holdLine(float dt);
  bool watchStuck(float dt);
  void recover();
};

}  // namespace eng
