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
  btRigidBody fixed{0, nullptr, nullptr};

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const btCollisionObject* self;
      uint32_t mask;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || !o->hasContactResponse()) return false;
        if (o->getUserIndex() == bt::kColliderObject) {
          auto* c = static_cast<Collider*>(o->getUserPointer());
          return (mask >> (c->gameObject().layer() & 31)) & 1u;
        }
        if (o->getUserIndex() == bt::kBodyObject) {
          auto* r = static_cast<Rigidbody*>(o->getUserPointer());
          return (mask >> (r->gameObject().layer() & 31)) & 1u;
        }
        return true;
      }
    } cb(from, to);
    cb.self = self;
    cb.mask = mask;
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    if (btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject))) return body;
    return &fixed;
  }
};

}  // namespace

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

void VehicleController::dropRig() {
  if (!rig_) return;
  if (rig_->added)
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeAction(rig_->vehicle.get());
  rig_.reset();
}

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
    r.tuning.m_suspensionStiffness = suspensionStiffness;
    r.tuning.m_suspensionCompression = dampingCompression;
    r.tuning.m_suspensionDamping = dampingRelaxation;
    r.tuning.m_frictionSlip = frictionSlip;
    r.tuning.m_maxSuspensionForce = maxSuspensionForce;
    r.vehicle = std::make_unique<btRaycastVehicle>(r.tuning, body, &r.rays);
    r.vehicle->setCoordinateSystem(0, 1, 2);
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
  if (!rig_->added) {
    world.addAction(rig_->vehicle.get());
    rig_->added = true;
  }
  body->forceActivationState(DISABLE_DEACTIVATION);
  return true;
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
  steer_ = moveTowards(steer_, steer * maxSteerAngle, steerSpeed * dt);
  const float speed = forwardSpeed();
  // No more drive past the top speed in the direction of travel.
  if (std::fabs(speed) > maxSpeed && throttle * speed > 0.0f) throttle = 0.0f;
  int driven = 0;
  for (const Wheel& w : wheels) driven += w.driven ? 1 : 0;
  const float force = driven > 0 ? throttle * maxEngineForce / static_cast<float>(driven) : 0.0f;
  const float brakeForce = controlsEnabled_ ? brake * maxBrakeForce : parkingBrake;
  for (int i = 0; i < v.getNumWheels() && i < static_cast<int>(wheels.size()); ++i) {
    const Wheel& w = wheels[static_cast<size_t>(i)];
    v.applyEngineForce(w.driven ? force : 0.0f, i);
    v.setBrake(brakeForce, i);
    v.setSteeringValue(w.steered ? steer_ * kDeg2Rad : 0.0f, i);
  }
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
    v.updateWheelTransform(i, true);
    contact = touching;
    const btTransform& x = v.getWheelInfo(i).m_worldTransform;
    model->setPositionAndRotation(bt::v(x.getOrigin()), glm::normalize(bt::q(x.getRotation())));
  }
}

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

void VehicleController::onDisable() {
  if (rig_ && rig_->added) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeAction(rig_->vehicle.get());
    rig_->added = false;
  }
}

void VehicleController::onDestroy() { dropRig(); }

}  // namespace eng
