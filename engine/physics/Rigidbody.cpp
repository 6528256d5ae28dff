/*
 * Keeps a component's mass, drag, constraints and colliders in step with one Bullet body, and
 * carries poses, velocities and forces between the two. Activation queues the body with the
 * physics world. Calls that need the real body go through `bulletBody()`, which syncs the world
 * first if anything waits to be built, while velocities set before then are held as pending.
 * Object pose and body pose can differ, so reads and writes of the body's transform pass through
 * `objectPose()` and `bodyPose()`. Drawing blends the last two stored poses.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BulletGlue.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Rigidbody::Rigidbody() = default;

// Copies settings only. The Bullet body, the collider list, pending velocities and any kinematic
// target stay with the source, so a copy has to build its own.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Script(o),
      drag(o.drag),
      angularDrag(o.angularDrag),
      interpolation(o.interpolation),
      continuousCollision(o.continuousCollision),
      mass_(o.mass_),
      useGravity_(o.useGravity_),
      kinematic_(o.kinematic_),
      constraints_(o.constraints_) {}

Rigidbody::~Rigidbody() = default;

// ---- Life -----------------------------------------------------------------------------

void Rigidbody::onAttach() {}

void Rigidbody::onActivate(bool active) {
  if (gameObject().isTemplate()) return;
  PhysicsWorld& w = PhysicsWorld::get();
  if (active) {
    live_ = true;
    // Makes the next `pushPoseFromTransform()` hand the pending velocities to the body, once per
    // activation.
    fresh_ = true;
    w.queue(*this);
  } else {
    live_ = false;
    w.unlinkBody(*this);
  }
}

void Rigidbody::onDetach() {
  live_ = false;
  // Uses `current()` rather than `get()`, which would create a world just to leave it.
  if (PhysicsWorld* w = PhysicsWorld::current()) w->unlinkBody(*this);
}

void Rigidbody::ensureBuilt() {
  if (body_) return;
  compound_ = std::make_unique<btCompoundShape>(false, 1);
  // With no motion state, poses reach Bullet only by explicit transform writes. The mass here is
  // provisional: `applyConfig()` sets it again together with the inertia.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(bt::kBodyObject);
  // Without this flag Bullet would overwrite the body's gravity with the world's on entry, undoing
  // the per-body value that `applyConfig()` sets.
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

// A collider's `childIndex_` is its slot both in `colliders_` and in the compound, so the two must
// change together. A collider that is not in its claimed slot is ignored.
void Rigidbody::removeCollider(Collider& c) {
  const int i = c.childIndex_;
  if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[static_cast<size_t>(i)] != &c) return;
  PhysicsWorld* w = PhysicsWorld::current();
  if (w && inWorld_) {
    // The body leaves the world before its shape changes, so Bullet keeps no contacts or bounds
    // that refer to the old one.
    w->bulletWorld().removeRigidBody(body_.get());
    inWorld_ = false;
  }
  // The piece's shape is about to go: Bullet must not hold it as the body's.
  if (direct_) {
    body_->setCollisionShape(compound_.get());
    direct_ = false;
    piecePos_ = Vec3(0);
    pieceRot_ = Quat(1, 0, 0, 0);
  }
  // Bullet moves the last child into the hole; the list follows suit.
  compound_->removeChildShapeByIndex(i);
  colliders_[static_cast<size_t>(i)] = colliders_.back();
  // With pieces A, B, C, removing A puts C in slot 0 and gives it index 0. If `c` is itself the
  // last piece, this line writes to `c`, which is why its index is cleared only afterwards.
  colliders_[static_cast<size_t>(i)]->childIndex_ = i;
  colliders_.pop_back();
  c.childIndex_ = -1;
  shapeDirty_ = true;
  massDirty_ = true;
  if (w && live_) w->queue(*this);
}

// Needs the compound to be up to date. A lone convex piece becomes the body's shape directly, and
// its offset from the object is kept in `piecePos_` and `pieceRot_` because the body's origin then
// sits at the piece.
void Rigidbody::pickShape() {
  // Bullet sweeps only convex shapes for continuous collision, never a
  // compound: a body of one convex piece is that piece.
  direct_ = compound_->getNumChildShapes() == 1 && compound_->getChildShape(0)->isConvex();
  btCollisionShape* shape = compound_.get();
  piecePos_ = Vec3(0);
  pieceRot_ = Quat(1, 0, 0, 0);
  if (direct_) {
    shape = compound_->getChildShape(0);
    const btTransform& x = compound_->getChildTransform(0);
    piecePos_ = bt::v(x.getOrigin());
    pieceRot_ = glm::normalize(bt::q(x.getRotation()));
  }
  if (body_->getCollisionShape() != shape) body_->setCollisionShape(shape);
}

// With a direct piece offset by (0, 1, 0), an unrotated object at (5, 0, 0) has its body at (5, 1,
// 0). `objectPose()` is the exact inverse.
btTransform Rigidbody::bodyPose(const btTransform& objectPose) const {
  return direct_ ? objectPose * bt::xf(piecePos_, pieceRot_) : objectPose;
}

btTransform Rigidbody::objectPose(const btTransform& bodyPose) const {
  return direct_ ? bodyPose * bt::xf(piecePos_, pieceRot_).inverse() : bodyPose;
}

void Rigidbody::placeBody(const Vec3& p, const Quat& r) { body_->setWorldTransform(bodyPose(bt::xf(p, r))); }

void Rigidbody::pushPoseFromTransform() {
  Vec3 p = transform().position();
  Quat r = transform().rotation();
  // One NaN or infinite component makes the sum non-finite, so a single test covers the whole
  // quaternion. A bad pose falls back to the origin, since Bullet would spread the NaN.
  if (!isFinite(p) || !std::isfinite(r.x + r.y + r.z + r.w)) {
    p = Vec3(0);
    r = Quat(1, 0, 0, 0);
  }
  placeBody(p, r);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms. Keeping
  // them equal stops a teleport from counting as speed.
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  // Previous and current pose start out equal, so drawing does not slide the object across the
  // jump.
  prevPos_ = curPos_ = p;
  prevRot_ = curRot_ = r;
  if (fresh_) {
    fresh_ = false;
    body_->setLinearVelocity(bt::v(pendingVelocity_));
    body_->setAngularVelocity(bt::v(pendingAngular_));
    pendingVelocity_ = pendingAngular_ = Vec3(0);
  }
}

// Safe to repeat: each call rewrites the whole configuration. It reads the body's current shape
// for inertia and sweeping, so `pickShape()` has to come first when pieces change.
void Rigidbody::applyConfig() {
  if (!body_) return;
  massDirty_ = false;
  PhysicsWorld* w = PhysicsWorld::current();
  const float step = w ? std::max(1e-4f, engine().clock().fixedDeltaTime) : 0.02f;
  int flags = body_->getCollisionFlags();
  if (kinematic_) {
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass gives the body infinite inertia in Bullet, so forces and contacts cannot move it.
    body_->setMassProps(0, btVector3(0, 0, 0));
    body_->setActivationState(DISABLE_DEACTIVATION);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    const float m = std::max(mass_, 1e-6f);
    // A body without pieces keeps zero inertia, which Bullet takes as not turning at all.
    if (compound_->getNumChildShapes() > 0) body_->getCollisionShape()->calculateLocalInertia(m, inertia);
    body_->setMassProps(m, inertia);
    // Bullet's plain `setActivationState()` refuses to leave `DISABLE_DEACTIVATION`, so a body
    // that was kinematic has to be forced back or it would never sleep.
    if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
  body_->updateInertiaTensor();
  const Vec3 g = (useGravity_ && !kinematic_ && w) ? w->gravity() : Vec3(0);
  body_->setGravity(bt::v(g));
  // Our drag slows by 1 / (1 + drag * step) per step; Bullet's damping is a
  // fraction lost per second.
  auto damping = [step](float d) {
    if (!(d > 0.0f)) return 0.0f;
    // For drag 1 and a step of 0.02, the body keeps 1 / 1.02 = 0.980 per step, or about 0.372 over
    // 50 steps. The damping is therefore about 0.628, from which Bullet gets 0.980 per step again.
    const float perStep = 1.0f / (1.0f + d * step);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
  };
  body_->setDamping(damping(drag), damping(angularDrag));
  builtDrag_ = drag;
  builtAngularDrag_ = angularDrag;
  builtContinuous_ = continuousCollision;
  auto freeAxis = [this](unsigned bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
  body_->setLinearFactor(btVector3(freeAxis(kFreezePositionX), freeAxis(kFreezePositionY), freeAxis(kFreezePositionZ)));
  body_->setAngularFactor(btVector3(freeAxis(kFreezeRotationX), freeAxis(kFreezeRotationY), freeAxis(kFreezeRotationZ)));
  if (continuousCollision && direct_) {
    // The sphere that fits inside the shape: a step shorter than half of it
    // cannot carry the shape through anything, and a sweep of that sphere
    // stops the shape where it first touches (Bullet sweeps it from the
    // body's centre, which is the shape's).
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    // Half extents of 1, 0.5 and 0.2 give an inner radius of 0.2: sweeping starts once a step
    // moves more than 0.1, using a sphere of radius 0.18.
    const btVector3 half = (hi - lo) * 0.5f;
    const float inner = std::max(1e-3f, std::min(half.x(), std::min(half.y(), half.z())));
    body_->setCcdMotionThreshold(inner * 0.5f);
    body_->setCcdSweptSphereRadius(inner * 0.9f);
  } else {
    // A zero threshold turns Bullet's sweep off.
    body_->setCcdMotionThreshold(0);
  }
  float friction = 0.6f, bounce = 0.0f;
  // The body holds a single friction and bounciness, taken from the first collider. Removing that
  // collider moves the last one to the front, so the values can change with it.
  if (!colliders_.empty()) {
    friction = colliders_.front()->friction;
    bounce = colliders_.front()->bounciness;
  }
  body_->setFriction(friction);
  body_->setRestitution(bounce);
}

// Null unless the component is live and the body made it into the world. Syncing first means
// callers act on the current mass and shape.
btRigidBody* Rigidbody::bulletBody() {
  if (!live_) return nullptr;
  if (!inWorld_ || queued_ || massDirty_) PhysicsWorld::get().sync();
  return inWorld_ ? body_.get() : nullptr;
}

// ---- Configuration --------------------------------------------------------------------

void Rigidbody::setMass(float m) {
  if (!std::isfinite(m) || m <= 0.0f) return;
  mass_ = m;
  // The new mass waits for the next sync, which `bulletBody()` triggers when it sees this flag.
  massDirty_ = true;
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  massDirty_ = true;
  if (inWorld_) applyConfig();
}

void Rigidbody::setKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  massDirty_ = true;
  // The pair filter treats kinematic bodies apart: enter the world again.
  if (inWorld_) {
    PhysicsWorld::get().bulletWorld().removeRigidBody(body_.get());
    inWorld_ = false;
  }
  if (live_) PhysicsWorld::get().queue(*this);
}

void Rigidbody::setConstraints(unsigned bits) {
  constraints_ = bits & kFreezeAll;
  massDirty_ = true;
  if (inWorld_) applyConfig();
}

// ---- State ------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
  if (body_ && inWorld_) return bt::v(body_->getLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
  if (!isFinite(v)) return;
  if (btRigidBody* b = bulletBody()) {
    if (kinematic_) return;
    b->setLinearVelocity(bt::v(v));
    // Bullet does not wake a sleeping body when its velocity is set, so it would otherwise stay
    // put.
    b->activate(true);
  } else {
    pendingVelocity_ = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (body_ && inWorld_) return bt::v(body_->getAngularVelocity());
  return pendingAngular_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!isFinite(w)) return;
  if (btRigidBody* b = bulletBody()) {
    if (kinematic_) return;
    b->setAngularVelocity(bt::v(w));
    b->activate(true);
  } else {
    pendingAngular_ = w;
  }
}

Vec3 Rigidbody::position() const {
  // Reads Bullet's pose rather than the transform, with the direct piece's offset taken out.
  if (body_ && inWorld_) return bt::v(objectPose(body_->getWorldTransform()).getOrigin());
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (body_ && inWorld_) return glm::normalize(bt::q(objectPose(body_->getWorldTransform()).getRotation()));
  return transform().rotation();
}

void Rigidbody::movePosition(const Vec3& p) {
  if (!isFinite(p)) return;
  if (kinematic_) {
    // The target is a full pose, so the half not given is filled from the current one. A
    // `moveRotation()` already waiting is kept.
    if (!hasKinematicTarget_) kinematicTargetRot_ = rotation();
    kinematicTarget_ = p;
    hasKinematicTarget_ = true;
  } else {
    transform().setPosition(p);
  }
}

void Rigidbody::moveRotation(const Quat& q) {
  if (!std::isfinite(q.x + q.y + q.z + q.w)) return;
  if (kinematic_) {
    if (!hasKinematicTarget_) kinematicTarget_ = position();
    kinematicTargetRot_ = glm::normalize(q);
    hasKinematicTarget_ = true;
  } else {
    transform().setRotation(q);
  }
}

void Rigidbody::wakeUp() {
  if (btRigidBody* b = bulletBody()) b->activate(true);
}

bool Rigidbody::isSleeping() const { return body_ && inWorld_ && !body_->isActive(); }

// ---- Forces ------------------------------------------------------------------------------

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
  if (!isFinite(f) || kinematic_) return;
  btRigidBody* b = bulletBody();
  if (!b) return;
  const btVector3 v = bt::v(f);
  const float m = std::max(mass_, 1e-6f);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(v); break;
    // Bullet divides by mass, so multiplying first cancels it: 2 on a mass of 4 becomes a force of
    // 8 and accelerates the body by 2.
    case ForceMode::Acceleration: b->applyCentralForce(v * m); break;
    case ForceMode::Impulse: b->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(v * m); break;
  }
  b->activate(true);
}

void Rigidbody::addRelativeForce(const Vec3& f, ForceMode mode) { addForce(rotation() * f, mode); }

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
  if (!isFinite(t) || kinematic_) return;
  btRigidBody* b = bulletBody();
  if (!b) return;
  const btVector3 v = bt::v(t);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(v); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
    case ForceMode::Acceleration:
      // Adds to the spin at once, bypassing inertia: 10 over a 0.02 step adds 0.2 rad/s. The
      // angular factor keeps frozen axes still.
      b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor() * engine().clock().fixedDeltaTime);
      break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& point, ForceMode mode) {
  if (!isFinite(f) || !isFinite(point) || kinematic_) return;
  btRigidBody* b = bulletBody();
  if (!b) return;
  // Bullet wants the lever arm from the body's origin in world axes. With a direct piece that is
  // the piece's origin, not the object's.
  const btVector3 rel = bt::v(point) - b->getWorldTransform().getOrigin();
  const float m = std::max(mass_, 1e-6f);
  switch (mode) {
    case ForceMode::Force: b->applyForce(bt::v(f), rel); break;
    case ForceMode::Acceleration: b->applyForce(bt::v(f) * m, rel); break;
    case ForceMode::Impulse: b->applyImpulse(bt::v(f), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(bt::v(f) * m, rel); break;
  }
  b->activate(true);
}

// Pushes through the centre, so it adds no spin. Strength falls linearly with distance from the
// true centre: at 4 of a radius of 10 it is 0.6. A radius of zero or less means full strength
// everywhere.
void Rigidbody::addExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!std::isfinite(force) || !isFinite(center) || !std::isfinite(radius) || !std::isfinite(upwardsModifier))
    return;
  const Vec3 p = position();
  const float dist = glm::length(p - center);
  float scale = 1.0f;
  if (radius > 0.0f) {
    if (dist >= radius) return;
    scale = 1.0f - dist / radius;
  }
  // The lifted direction: as if the blast came from below its centre.
  const Vec3 from = center - kUp * upwardsModifier;
  Vec3 dir = normalizeOrZero(p - from);
  // A body exactly at the lowered centre has no direction away from it, so it goes straight up.
  if (dir == Vec3(0)) dir = kUp;
  addForce(dir * (force * scale), mode);
}

// ---- Drawing -------------------------------------------------------------------------------

Vec3 Rigidbody::interpolatedPosition() const {
  const Vec3 p = transform().position();
  // A transform that no longer matches the last stored pose was moved by something else, and is
  // drawn where it now is rather than blended.
  if (interpolation != Interpolation::Interpolate || !inWorld_ || p != curPos_) return p;
  const Clock& c = engine().clock();
  // With a fixed time of 1.02, a time of 1.03 and a step of 0.02, the blend is 0.5. Drawing thus
  // trails the newest pose by up to one step.
  const float a = clamp01(static_cast<float>((c.time - c.fixedTime) / std::max(1e-6f, c.fixedDeltaTime)));
  return glm::mix(prevPos_, curPos_, a);
}

Quat Rigidbody::interpolatedRotation() const {
  const Quat r = transform().rotation();
  if (interpolation != Interpolation::Interpolate || !inWorld_ || r != curRot_) return r;
  const Clock& c = engine().clock();
  const float a = clamp01(static_cast<float>((c.time - c.fixedTime) / std::max(1e-6f, c.fixedDeltaTime)));
  return glm::slerp(prevRot_, curRot_, a);
}

Mat4 Rigidbody::drawMatrix() const {
  return glm::translate(Mat4(1.0f), interpolatedPosition()) * glm::mat4_cast(interpolatedRotation()) *
         glm::scale(Mat4(1.0f), transform().lossyScale());
}

}  // namespace eng
