/*
 * Drives a car as a Bullet raycast vehicle, whose wheels are rays cast down from the chassis. Each
 * fixed step makes sure the rig exists, turns the axes into force, brake and steering per wheel,
 * then adjusts the chassis velocities directly and checks for a stuck car. Bullet casts the rays
 * and applies the wheel forces when the world runs the vehicle as an action, so contacts read here
 * come from its last run. The late update places the wheel models. The rig is built on demand,
 * rebuilt when the body or its frame changes, and leaves the world before it is destroyed.
 */
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletGlue.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace eng {

namespace {

// The wheels' rays: everything solid on the wheel layers but the car itself.
// Bullet's vehicle needs a rigid body under each wheel; scenery (plain
// collision objects) stands on one shared fixed body.
struct WheelRays : btVehicleRaycaster {
  btDiscreteDynamicsWorld* world = nullptr;
  const btCollisionObject* self = nullptr;
  uint32_t mask = 0;
  float minNormalY = -1.0f;  // ground steeper than this gives no footing
  // Mass 0 makes it immovable; it only stands in as the ground that castRay returns.
  btRigidBody fixed{0, nullptr, nullptr};

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const btCollisionObject* self;
      uint32_t mask;
      // Replaces Bullet's own group and mask test, so only these rules decide what a wheel can
      // stand on.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || !o->hasContactResponse()) return false;
        if (o->getUserIndex() == bt::kColliderObject) {
          auto* c = static_cast<Collider*>(o->getUserPointer());
          // The & 31 keeps the shift within the 32 mask bits.
          return (mask >> (c->gameObject().layer() & 31)) & 1u;
        }
        if (o->getUserIndex() == bt::kBodyObject) {
          auto* r = static_cast<Rigidbody*>(o->getUserPointer());
          return (mask >> (r->gameObject().layer() & 31)) & 1u;
        }
        // Objects with neither tag carry no layer to test and count as ground whatever the mask.
        return true;
      }
    } cb(from, to);
    cb.self = self;
    cb.mask = mask;
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    // A wall under a tilted wheel is no road: a car pushed against it must
    // not walk up it on its tyres.
    if (cb.m_hitNormalWorld.normalized().getY() < minNormalY) return nullptr;
    // Filled in only for an accepted hit; a null return tells the vehicle that the wheel hangs
    // free.
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    if (btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject))) return body;
    return &fixed;
  }
};

}  // namespace

// The vehicle keeps a pointer to rays, so rays is declared first and outlives it, and the rig sits
// on the heap where that address cannot move.
struct VehicleController::Rig {
  WheelRays rays;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRigidBody* chassis = nullptr;
  Vec3 framePos{0};  // the chassis body's frame in the car, when the wheels were placed
  Quat frameRot{1, 0, 0, 0};
  bool added = false;
};

VehicleController::VehicleController() {
  const float x = 0.8f, z = 1.3f, y = 0.5f;
  wheels = {{{-x, y, z}, true, true, {}},
            {{x, y, z}, true, true, {}},
            {{-x, y, -z}, false, true, {}},
            {{x, y, -z}, false, true, {}}};
}

// Copies settings only: the rig, steering angle, stuck timer and recovery count start fresh, and
// the copy builds its own rig on its first fixed step. A new setting must be added to this list by
// hand.
VehicleController::VehicleController(const VehicleController& o)
    : Script(o),
      throttleAxis(o.throttleAxis),
      brakeAxis(o.brakeAxis),
      steerAxis(o.steerAxis),
      maxEngineForce(o.maxEngineForce),
      maxBrakeForce(o.maxBrakeForce),
      parkingBrake(o.parkingBrake),
      maxSteerAngle(o.maxSteerAngle),
      steerSpeed(o.steerSpeed),
      maxSpeed(o.maxSpeed),
      highSpeedSteer(o.highSpeedSteer),
      steerFadeSpeed(o.steerFadeSpeed),
      steerReturnSpeed(o.steerReturnSpeed),
      yawGrip(o.yawGrip),
      sideGrip(o.sideGrip),
      maxSideAccel(o.maxSideAccel),
      maxGroundSlope(o.maxGroundSlope),
      recoverAfter(o.recoverAfter),
      wheelRadius(o.wheelRadius),
      suspensionRestLength(o.suspensionRestLength),
      suspensionStiffness(o.suspensionStiffness),
      dampingCompression(o.dampingCompression),
      dampingRelaxation(o.dampingRelaxation),
      frictionSlip(o.frictionSlip),
      rollInfluence(o.rollInfluence),
      maxSuspensionForce(o.maxSuspensionForce),
      layerMask(o.layerMask),
      wheels(o.wheels),
      controlsEnabled_(o.controlsEnabled_) {}

VehicleController::~VehicleController() { dropRig(); }

// The world holds a bare pointer to the vehicle, so the action is removed before the rig is freed.
// Does nothing without a rig.
void VehicleController::dropRig() {
  if (!rig_) return;
  if (rig_->added)
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeAction(rig_->vehicle.get());
  rig_.reset();
}

// Returns false while there is no Bullet body to drive; only a missing Rigidbody component is
// logged.
bool VehicleController::ensureRig() {
  Rigidbody* rb = gameObject().getComponent<Rigidbody>();
  btRigidBody* body = rb ? rb->bulletBody() : nullptr;
  if (!body) {
    if (!rb) Log::errorOnce("vehicle.body." + gameObject().name(), "vehicle controller on " + gameObject().name() + " has no rigid body");
    return false;
  }
  PhysicsWorld& world = PhysicsWorld::get();
  // Bullet places the wheels in the chassis body's frame, which is where the
  // body keeps its shape's centre: a reshaped body places them anew.
  const Vec3 framePos = rb->bulletFramePosition();
  const Quat frameRot = rb->bulletFrameRotation();
  if (rig_ && (rig_->chassis != body || rig_->framePos != framePos || rig_->frameRot != frameRot)) dropRig();
  if (!rig_) {
    rig_ = std::make_unique<Rig>();
    rig_->chassis = body;
    rig_->framePos = framePos;
    rig_->frameRot = frameRot;
    rig_->rays.world = &world.bulletWorld();
    rig_->rays.self = body;
    Rig& r = *rig_;
    // Suspension and tyre settings are read only while building, so later changes wait for the
    // next rebuild.
    r.tuning.m_suspensionStiffness = suspensionStiffness;
    r.tuning.m_suspensionCompression = dampingCompression;
    r.tuning.m_suspensionDamping = dampingRelaxation;
    r.tuning.m_frictionSlip = frictionSlip;
    r.tuning.m_maxSuspensionForce = maxSuspensionForce;
    r.vehicle = std::make_unique<btRaycastVehicle>(r.tuning, body, &r.rays);
    r.vehicle->setCoordinateSystem(0, 1, 2);
    // Takes car-local vectors into the chassis frame. With a frame at (0, 0.5, 0) and no rotation,
    // a wheel at (-0.8, 0.5, 1.3) lands at (-0.8, 0, 1.3).
    const Quat toFrame = glm::inverse(frameRot);
    for (const Wheel& w : wheels) {
      btWheelInfo& info = r.vehicle->addWheel(bt::v(toFrame * (w.position - framePos)), bt::v(toFrame * Vec3(0, -1, 0)),
                                              bt::v(toFrame * Vec3(-1, 0, 0)),
                                              suspensionRestLength, wheelRadius, r.tuning, w.steered);
      info.m_rollInfluence = rollInfluence;
      info.m_wheelsDampingRelaxation = dampingRelaxation;
      info.m_wheelsDampingCompression = dampingCompression;
    }
  }
  rig_->rays.mask = static_cast<uint32_t>(layerMask);
  // Mask and slope are refreshed every step, unlike the tuning. A 60° limit asks for a normal y of
  // at least 0.5; from 90° up, -1 lifts the limit.
  rig_->rays.minNormalY = maxGroundSlope >= 90.0f ? -1.0f : std::cos(maxGroundSlope * kDeg2Rad);
  // Kept apart from building because onDisable takes the action out but keeps the rig; the next
  // fixed step puts it back here.
  if (!rig_->added) {
    world.addAction(rig_->vehicle.get());
    rig_->added = true;
  }
  // A body that fell asleep at rest would not answer the engine force.
  body->forceActivationState(DISABLE_DEACTIVATION);
  return true;
}

float VehicleController::steerLock(float speed) const {
  const float t = steerFadeSpeed > 0.0f ? std::clamp(std::fabs(speed) / steerFadeSpeed, 0.0f, 1.0f) : 1.0f;
  return maxSteerAngle * (1.0f + (highSpeedSteer - 1.0f) * t);
}

void VehicleController::fixedUpdate() {
  if (!ensureRig()) return;
  btRaycastVehicle& v = *rig_->vehicle;
  const float dt = Time::fixedDeltaTime();
  float throttle = 0.0f, brake = 0.0f, steer = 0.0f;
  if (controlsEnabled_) {
    Input& in = input();
    throttle = std::clamp(in.getAxis(throttleAxis), -1.0f, 1.0f);
    brake = std::clamp(in.getAxis(brakeAxis), 0.0f, 1.0f);
    steer = std::clamp(in.getAxis(steerAxis), -1.0f, 1.0f);
  }
  const float speed = forwardSpeed();
  const float wanted = steer * steerLock(speed);
  // Letting go (or steering the other way) brings the wheels back quicker
  // than they turn in, so a tap ends when the key comes up.
  const bool returning = std::fabs(wanted) < std::fabs(steer_) || wanted * steer_ < 0.0f;
  const float rate = returning && steerReturnSpeed > 0.0f ? steerReturnSpeed : steerSpeed;
  // At 120 degrees per second and a 0.02 s step the wheels turn at most 2.4°.
  steer_ = moveTowards(steer_, wanted, rate * dt);
  // No more drive past the top speed in the direction of travel.
  if (std::fabs(speed) > maxSpeed && throttle * speed > 0.0f) throttle = 0.0f;
  int driven = 0;
  for (const Wheel& w : wheels) driven += w.driven ? 1 : 0;
  // The total is shared out: 4000 N over four driven wheels gives 1000 N each, and no driven
  // wheels gives none.
  const float force = driven > 0 ? throttle * maxEngineForce / static_cast<float>(driven) : 0.0f;
  const float brakeForce = controlsEnabled_ ? brake * maxBrakeForce : parkingBrake;
  // The wheel list is public and may change after the rig was built, so both counts bound the
  // loop.
  for (int i = 0; i < v.getNumWheels() && i < static_cast<int>(wheels.size()); ++i) {
    const Wheel& w = wheels[static_cast<size_t>(i)];
    v.applyEngineForce(w.driven ? force : 0.0f, i);
    v.setBrake(brakeForce, i);
    v.setSteeringValue(w.steered ? steer_ * kDeg2Rad : 0.0f, i);
  }
  holdLine(dt);
  if (watchStuck(dt)) recover();
}

// Writes the chassis velocities directly, on top of the tyre forces. The 1 - exp(-grip × dt) share
// makes the easing independent of the step length. Skipped when the car leans more than about 37°
// (up.y under 0.8).
void VehicleController::holdLine(float dt) {
  if ((yawGrip <= 0.0f && sideGrip <= 0.0f) || wheelsOnGround() < 3) return;
  btRigidBody& body = *rig_->chassis;
  const Transform& t = transform();
  const Vec3 up = t.up();
  if (up.y < 0.8f) return;
  Vec3 vel = bt::v(body.getLinearVelocity());
  const float speed = glm::dot(vel, t.forward());
  if (sideGrip > 0.0f) {
    const Vec3 right = t.right();
    // Only the sideways part shrinks: at sideGrip 5 and a 0.02 s step, a 2 m/s slide loses about
    // 0.19 m/s.
    vel -= right * (glm::dot(vel, right) * (1.0f - std::exp(-sideGrip * dt)));
    body.setLinearVelocity(bt::v(vel));
  }
  if (yawGrip > 0.0f) {
    // The turn the front wheels draw at this speed, as far as the grip holds it.
    float front = 0.0f, rear = 0.0f;
    int nf = 0, nr = 0;
    for (const Wheel& w : wheels) {
      if (w.steered) front += w.position.z, ++nf;
      else rear += w.position.z, ++nr;
    }
    // Distance between the mean z of steered and unsteered wheels, 2.6 for the default car. The
    // 0.5 floor keeps the division below from blowing up; without both kinds of wheel 2.6 is
    // assumed.
    const float base = nf > 0 && nr > 0 ? std::max(0.5f, std::fabs(front / float(nf) - rear / float(nr))) : 2.6f;
    const float cap = maxSideAccel / std::max(std::fabs(speed), 1.0f);
    // At 10° of steering and a 2.6 base, 10 m/s asks for about 0.68 rad/s, under the cap of 0.9;
    // 20 m/s asks for 1.36 and is held to 0.45. Negative speed turns the car the other way.
    const float turn = std::clamp(speed * std::tan(steer_ * kDeg2Rad) / base, -cap, cap);
    Vec3 spin = bt::v(body.getAngularVelocity());
    const float yaw = glm::dot(spin, up);
    // Changes only the spin about the car's up axis, leaving pitch and roll alone.
    spin += up * ((turn - yaw) * (1.0f - std::exp(-yawGrip * dt)));
    body.setAngularVelocity(bt::v(spin));
  }
}

// Counts unbroken time tipped or hung; one good step starts it over, as does switching the
// controls off.
bool VehicleController::watchStuck(float dt) {
  if (recoverAfter <= 0.0f || !controlsEnabled_) {
    stuckFor_ = 0.0f;
    return false;
  }
  const float upright = transform().up().y;
  const float moving = bt::v(rig_->chassis->getLinearVelocity()).length();
  const bool tipped = upright < 0.574f;  // more than 55° from standing
  const bool hung = wheelsOnGround() < 2 && moving < 1.0f;
  stuckFor_ = tipped || hung ? stuckFor_ + dt : 0.0f;
  if (stuckFor_ < recoverAfter) return false;
  // Gives the car a full recoverAfter again before the next try.
  stuckFor_ = 0.0f;
  return true;
}

// Sets the car upright and at rest, keeping its heading, and straightens the steering.
void VehicleController::recover() {
  Transform& t = transform();
  const Vec3 fwd = t.forward(), up = t.up();
  // Which way the car was going: its nose, or for a car stood on its nose or
  // its tail, the way its roof leans.
  Vec3 heading(fwd.x, 0, fwd.z);
  // Under 0.5 the nose points more than 60° up or down. Nose up, the roof leans backward, hence
  // the minus; nose down, it leans forward.
  if (glm::length(heading) < 0.5f) heading = fwd.y > 0.0f ? Vec3(-up.x, 0, -up.z) : Vec3(up.x, 0, up.z);
  heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : Vec3(0, 0, 1);
  Vec3 at = t.position();
  // Stood on its nose against something: back off it first.
  if (fwd.y > 0.5f) at -= heading * 2.5f;
  // Down onto the ground below, from a little above the roof.
  btVehicleRaycaster::btVehicleRaycasterResult ground;
  const Vec3 from = at + Vec3(0, 3.0f, 0);
  const float saved = rig_->rays.minNormalY;
  // Landing uses its own 60° limit, whatever maxGroundSlope says. The ray runs from 3 above to 5
  // below; if its closest hit is steeper or there is none, the car is just lifted by 1.
  rig_->rays.minNormalY = 0.5f;
  if (rig_->rays.castRay(bt::v(from), bt::v(from - Vec3(0, 8.0f, 0)), ground)) at.y = ground.m_hitPointInWorld.getY() + 0.3f;
  else at.y += 1.0f;
  rig_->rays.minNormalY = saved;
  if (Rigidbody* rb = gameObject().getComponent<Rigidbody>()) {
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  t.setPositionAndRotation(at, lookRotation(heading, Vec3(0, 1, 0)));
  steer_ = 0.0f;
  ++recoveries_;
}

void VehicleController::lateUpdate() {
  if (!rig_) return;
  btRaycastVehicle& v = *rig_->vehicle;
  for (int i = 0; i < v.getNumWheels() && i < static_cast<int>(wheels.size()); ++i) {
    Transform* model = wheels[static_cast<size_t>(i)].model.get();
    if (!model) continue;
    // Bullet forgets the wheel's ground contact when it places the wheel;
    // the contact belongs to the last step and stays readable until the next.
    bool& contact = v.getWheelInfo(i).m_raycastInfo.m_isInContact;
    const bool touching = contact;
    // Passing true uses the interpolated chassis pose, so the wheels stay with the drawn car
    // between physics steps.
    v.updateWheelTransform(i, true);
    contact = touching;
    const btTransform& x = v.getWheelInfo(i).m_worldTransform;
    model->setPositionAndRotation(bt::v(x.getOrigin()), glm::normalize(bt::q(x.getRotation())));
  }
}

// Sideways and vertical motion do not count; without a rig the speed reads 0.
float VehicleController::forwardSpeed() const {
  if (!rig_) return 0.0f;
  return glm::dot(bt::v(rig_->chassis->getLinearVelocity()), transform().forward());
}

int VehicleController::wheelsOnGround() const {
  if (!rig_) return 0;
  int n = 0;
  for (int i = 0; i < rig_->vehicle->getNumWheels(); ++i) n += rig_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

// Stops Bullet from running the vehicle but keeps the rig for when the component is enabled again.
void VehicleController::onDisable() {
  if (rig_ && rig_->added) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeAction(rig_->vehicle.get());
    rig_->added = false;
  }
}

void VehicleController::onDestroy() { dropRig(); }

}  // namespace eng
