/*
 * Tracks when a collider is live and when its shape must be rebuilt. Changes do not touch Bullet
 * at once: they mark the shape stale and queue the collider with the physics world. Disabling or
 * detaching unlinks it immediately.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BulletGlue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::Collider(const Collider& o)
    : Behaviour(o), isTrigger(o.isTrigger), friction(o.friction), bounciness(o.bounciness), center_(o.center_) {}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::setCenter(const Vec3& c) {
  if (!isFinite(c) || c == center_) return;
  center_ = c;
  shapeChanged();
}

void Collider::setTrigger(bool on) {
  if (on == isTrigger) return;
  isTrigger = on;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return live_ ? body_ : nullptr; }

GameObject& Collider::touchedObject() const {
  Rigidbody* b = attachedRigidbody();
  return b ? b->gameObject() : gameObject();
}

void Collider::shapeChanged() {
  shapeStale_ = true;
  // A disabled collider just stays stale; onEnable() queues it later.
  if (live_) PhysicsWorld::get().queue(*this);
}

void Collider::onEnable() {
  live_ = true;
  PhysicsWorld::get().queue(*this);
}

void Collider::onDisable() {
  live_ = false;
  if (PhysicsWorld* w = PhysicsWorld::current()) w->unlinkCollider(*this);
}

void Collider::onDetach() {
  live_ = false;
  if (PhysicsWorld* w = PhysicsWorld::current()) w->unlinkCollider(*this);
  // Freed after unlinking, since Bullet's objects hold bare pointers to their shapes.
  shape_.reset();
}

void Collider::bounds(Vec3& min, Vec3& max) const {
  // Without a shape or a place in the world, the bounds shrink to the object's position.
  min = max = transform().position();
  if (!shape_) return;
  btTransform x;
  if (object_) {
    x = object_->getWorldTransform();
  } else if (body_ && body_->body_ && childIndex_ >= 0) {
    // A compound child has no object of its own, so its pose is the body's pose times its place in
    // the compound.
    x = body_->objectPose(body_->body_->getWorldTransform()) * body_->compound_->getChildTransform(childIndex_);
  } else {
    return;
  }
  btVector3 a, b;
  shape_->getAabb(x, a, b);
  min = bt::v(a);
  max = bt::v(b);
}

}  // namespace eng
