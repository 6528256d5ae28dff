// The car's driving: a raycast vehicle on the object's rigid body, with four
// (or more) wheels on suspension, engine force on the driven wheels, brakes on
// all, steering on the front ones. It reads its own virtual axes (throttle
// -1..1, brake 0..1, steering -1..1), so keyboard, gamepad and on-screen
// pedals all feed it. Switched off, it ignores them and holds the car with the
// parking brake; the car keeps its own momentum.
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
};

}  // namespace eng
