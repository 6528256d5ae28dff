#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletGlue.h"
#include "engine/physics/BulletMemory.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "engine/physics/Rigidbody.h"

// [SECTION] Bullet set-up and the pair filter
// [SECTION] Building colliders and bodies
// [SECTION] The step
// [SECTION] Contacts and triggers
// [SECTION] Queries

// Bullet counts its continuous-collision sweeps here (btDiscreteDynamicsWorld.cpp).
extern int gNumClampedCcdMotions;

namespace eng {

long long PhysicsWorld::sweptMotions() { return gNumClampedCcdMotions; }

namespace {
constexpr float kRaySlop = 0.005f;  // metres a ray reaches past its length
bool finitePose(const Vec3& p, const Quat& r) { return isFinite(p) && std::isfinite(r.x + r.y + r.z + r.w); }
}

namespace {

Collider* colliderOfObject(const btCollisionObject* o) {
  return o->getUserIndex() == bt::kColliderObject ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}
Rigidbody* bodyOfObject(const btCollisionObject* o) {
  return o->getUserIndex() == bt::kBodyObject ? static_cast<Rigidbody*>(o->getUserPointer()) : nullptr;
}

}  // namespace

// ---- [SECTION] Bullet set-up and the pair filter ----------------------------------------

// Which pairs the broadphase keeps: layers that meet, never two pieces of
// scenery, never a body with its own trigger, and solid pairs only when one
// side is a dynamic body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return PhysicsWorldAccess::meet(a, b);
  }
};

// Bullet's parts, each held by the world that needs it; members go in reverse
// order, the dynamics world first.
struct PhysicsWorld::Impl {
  std::unique_ptr<btDefaultCollisionConfiguration> config = std::make_unique<btDefaultCollisionConfiguration>();
  std::unique_ptr<btCollisionDispatcher> dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  btDiscreteDynamicsWorld& world = *dynamics;
  PairFilter filter;
  std::unique_ptr<btSphereShape> probe = std::make_unique<btSphereShape>(0.5f);
  struct Manifold {
    PairKey key;
    const btPersistentManifold* m;
    bool trigger;
    bool swapped;  // the manifold's body0 is key.b
  };
  std::vector<Manifold> manifolds;
  std::vector<Collider*> scratch;
};

bool PhysicsWorldAccess::meet(const btCollisionObject* a, const btCollisionObject* b) {
  Collider* ca = colliderOfObject(a);
  Collider* cb = colliderOfObject(b);
  Rigidbody* ra = ca ? ca->body_ : bodyOfObject(a);
  Rigidbody* rb = cb ? cb->body_ : bodyOfObject(b);
  // Scenery that code moves (a mover without a body) counts as moving.
  const bool movingA = ra || (ca && ca->moving_);
  const bool movingB = rb || (cb && cb->moving_);
  if (!movingA && !movingB) return false;
  if (ra && ra == rb) return false;
  const bool triggerA = ca && ca->isTrigger;
  const bool triggerB = cb && cb->isTrigger;
  if (triggerA || triggerB) return true;
  const bool dynA = !ca && ra && !ra->isKinematic();
  const bool dynB = !cb && rb && !rb->isKinematic();
  return dynA || dynB;
}

PhysicsWorld::PhysicsWorld() : impl_((bt::recycleSmallBlocks(), std::make_unique<Impl>())) {
  for (uint32_t& m : layerMasks_) m = 0xffffffffu;
  impl_->world.setGravity(bt::v(gravity_));
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // Scenery that code moves is updated by hand; the rest never needs it.
  impl_->world.setForceUpdateAllAabbs(false);
  impl_->manifolds.reserve(256);
  pairs_.reserve(256);
  prevPairs_.reserve(256);
  events_.reserve(64);
  firing_.reserve(64);
  queue_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive a world only at engine tear-down; cut them loose.
  for (Rigidbody* b : bodies_) {
    impl_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
  }
  for (Collider* c : ownObjects_) {
    impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->live_ = false;
  }
}

PhysicsWorld& PhysicsWorld::get() { return installPhysics(engine()); }

PhysicsWorld* PhysicsWorld::current() {
  return Engine::exists() ? static_cast<PhysicsWorld*>(engine().subsystemAt(SubsystemSlot::Physics)) : nullptr;
}

PhysicsWorld& installPhysics(Engine& engine) {
  if (Subsystem* w = engine.subsystemAt(SubsystemSlot::Physics)) return static_cast<PhysicsWorld&>(*w);
  return engine.addSubsystem(std::make_unique<PhysicsWorld>());
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

void PhysicsWorld::setGravity(const Vec3& g) {
  if (!isFinite(g)) return;
  gravity_ = g;
  impl_->world.setGravity(bt::v(g));
  for (Rigidbody* b : bodies_) b->applyConfig();
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (ignore)
      layerMasks_[x] &= ~(1u << y);
    else
      layerMasks_[x] |= (1u << y);
  };
  set(a, b);
  set(b, a);
  // Existing pairs were filtered with the old matrix: re-enter everything.
  for (Rigidbody* body : bodies_) body->builtLayer_ = -1;
  for (Collider* c : ownObjects_) c->builtLayer_ = -1;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layerMasks_[a] >> b) & 1u;
}

void PhysicsWorld::addAction(btActionInterface* action) { impl_->world.addAction(action); }
void PhysicsWorld::removeAction(btActionInterface* action) { impl_->world.removeAction(action); }

void PhysicsWorld::sceneChanging() {
  // The old scene's objects detach themselves as they go; nothing is carried.
  prevPairs_.clear();
  events_.clear();
}

// ---- [SECTION] Building colliders and bodies --------------------------------------------

void PhysicsWorld::queue(Collider& c) {
  if (c.queued_) return;
  c.queued_ = true;
  queue_.push_back(c.handle());
}

void PhysicsWorld::queue(Rigidbody& b) {
  if (b.queued_) return;
  b.queued_ = true;
  queue_.push_back(b.handle());
}

void PhysicsWorld::sync() {
  // Building may queue more (a body adopting its colliders); run to the end.
  for (size_t i = 0; i < queue_.size(); ++i) {
    Component* comp = static_cast<Component*>(componentSlots().resolve(queue_[i]));
    if (!comp) continue;
    if (auto* body = dynamic_cast<Rigidbody*>(comp)) {
      body->queued_ = false;
      buildBody(*body);
    } else if (auto* col = dynamic_cast<Collider*>(comp)) {
      col->queued_ = false;
      buildCollider(*col);
    }
  }
  queue_.clear();
  for (Rigidbody* b : bodies_)
    if (b->massDirty_) b->applyConfig();
}

// The nearest live body at or above the collider's object.
Rigidbody* PhysicsWorldAccess::owningBody(const Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* r = t->gameObject().getComponent<Rigidbody>()) return r->live_ ? r : nullptr;
  return nullptr;
}

void PhysicsWorld::unlinkCollider(Collider& c) {
  if (c.body_ && c.childIndex_ >= 0) c.body_->removeCollider(c);
  if (c.body_) std::erase(c.body_->triggers_, &c);
  c.body_ = nullptr;
  c.childIndex_ = -1;
  if (c.object_) {
    // Bodies asleep on scenery that goes away must fall.
    if (btBroadphaseProxy* p = c.object_->getBroadphaseHandle()) wakeBodiesIn(bt::v(p->m_aabbMin), bt::v(p->m_aabbMax));
    impl_->world.removeCollisionObject(c.object_.get());
    c.object_.reset();
    std::erase(ownObjects_, &c);
  }
}

void PhysicsWorld::buildCollider(Collider& c) {
  unlinkCollider(c);
  if (!c.live_) return;
  const Vec3 scale = glm::abs(c.transform().lossyScale());
  // A collider switched off and on again (a pooled copy) keeps its shape.
  if (!c.shape_ || c.shapeStale_ || scale != c.builtScale_) {
    c.shape_ = c.makeShape(scale);
    c.builtScale_ = scale;
    c.shapeStale_ = false;
  }
  if (!c.shape_) return;
  Rigidbody* body = c.staticOnly() ? nullptr : PhysicsWorldAccess::owningBody(c);
  const int layer = (body ? body->gameObject() : c.gameObject()).layer() & 31;
  if (body && !c.isTrigger) {
    // A piece of the body's compound, placed relative to the body's object.
    // The collider may be built before its body (added first in the scene).
    body->ensureBuilt();
    c.shape_->setUserPointer(&c);
    body->compound_->addChildShape(pieceTransform(c, *body), c.shape_.get());
    c.childIndex_ = body->compound_->getNumChildShapes() - 1;
    body->colliders_.push_back(&c);
    c.body_ = body;
    body->shapeDirty_ = true;
    body->massDirty_ = true;
    if (body->inWorld_) {
      // Re-enter so the pairs and bounds see the new shape.
      impl_->world.removeRigidBody(body->body_.get());
      body->inWorld_ = false;
    }
    queue(*body);
    return;
  }
  c.moving_ = false;
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject* obj = c.object_.get();
  obj->setCollisionShape(c.shape_.get());
  obj->setUserPointer(&c);
  obj->setUserIndex(bt::kColliderObject);
  obj->setFriction(c.friction);
  obj->setRestitution(c.bounciness);
  int flags = obj->getCollisionFlags();
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setActivationState(DISABLE_DEACTIVATION);
    body->triggers_.push_back(&c);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Bullet refreshes the bounds of every "active" object each step; scenery
    // is refreshed by hand when it moves, so it sleeps.
    obj->setActivationState(ISLAND_SLEEPING);
  }
  obj->setCollisionFlags(flags);
  c.body_ = body;
  c.builtLayer_ = layer;
  placeOwnObject(c, true);
  impl_->world.addCollisionObject(obj, static_cast<int>(1u << layer), static_cast<int>(maskOf(layer)));
  impl_->world.updateSingleAabb(obj);  // with the contact margin, as Bullet's own refresh gives
  ownObjects_.push_back(&c);
}

btTransform PhysicsWorld::pieceTransform(const Collider& c, const Rigidbody& body) {
  const Transform& bt = body.transform();
  const Quat inv = glm::inverse(bt.rotation());
  const Vec3 wp = c.transform().position() + c.transform().rotation() * (c.builtScale_ * c.center_);
  return bt::xf(inv * (wp - bt.position()), inv * c.transform().rotation());
}

void PhysicsWorld::placeOwnObject(Collider& c, bool force) {
  const Transform& t = c.transform();
  const Vec3 p = t.position();
  const Quat r = t.rotation();
  if (!force && p == c.lastPos_ && r == c.lastRot_) return;
  if (!finitePose(p, r)) {
    Log::errorOnce("physics.pose." + c.gameObject().name(), "physics: non-finite pose on " + c.gameObject().name());
    return;
  }
  c.lastPos_ = p;
  c.lastRot_ = r;
  const Vec3 wp = p + r * (c.builtScale_ * c.center_);
  c.object_->setWorldTransform(bt::xf(wp, r));
  btBroadphaseProxy* proxy = c.object_->getBroadphaseHandle();
  if (!proxy) return;
  // Scenery turning in place (a gun turret about its axis) keeps its bounds:
  // leave the broadphase alone unless the shape has left them.
  btVector3 mn, mx;
  c.object_->getCollisionShape()->getAabb(c.object_->getWorldTransform(), mn, mx);
  if (mn.x() >= proxy->m_aabbMin.x() && mn.y() >= proxy->m_aabbMin.y() && mn.z() >= proxy->m_aabbMin.z() &&
      mx.x() <= proxy->m_aabbMax.x() && mx.y() <= proxy->m_aabbMax.y() && mx.z() <= proxy->m_aabbMax.z())
    return;
  // Moved scenery sleeps and would pass through sleeping bodies: wake those
  // where it was and where it is.
  wakeBodiesIn(bt::v(proxy->m_aabbMin), bt::v(proxy->m_aabbMax));
  if (!force && !c.body_ && !c.moving_) {
    // Scenery that travels (a waypoint mover) meets trigger zones from now on,
    // as if it had a kinematic body; Bullet keeps its bounds from here.
    c.moving_ = true;
    impl_->world.removeCollisionObject(c.object_.get());
    c.object_->setCollisionFlags((c.object_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
    c.object_->forceActivationState(DISABLE_DEACTIVATION);
    impl_->world.addCollisionObject(c.object_.get(), static_cast<int>(1u << c.builtLayer_),
                                    static_cast<int>(maskOf(c.builtLayer_)));
  }
  impl_->world.updateSingleAabb(c.object_.get());
  proxy = c.object_->getBroadphaseHandle();
  wakeBodiesIn(bt::v(proxy->m_aabbMin), bt::v(proxy->m_aabbMax));
}

void PhysicsWorld::wakeBodiesIn(const Vec3& mn, const Vec3& mx) {
  for (Rigidbody* b : bodies_) {
    if (b->body_->isActive() || b->kinematic_) continue;
    btBroadphaseProxy* p = b->body_->getBroadphaseHandle();
    if (p && TestAabbAgainstAabb2(bt::v(mn), bt::v(mx), p->m_aabbMin, p->m_aabbMax)) b->body_->activate(true);
  }
}

void PhysicsWorld::buildBody(Rigidbody& b) {
  if (!b.live_) {
    unlinkBody(b);
    return;
  }
  b.ensureBuilt();
  if (!b.inWorld_) {
    // A body adopts the colliders below it that are not under a nearer body.
    auto& found = impl_->scratch;
    found.clear();
    b.gameObject().getComponentsInChildren<Collider>(found);
    bool adopting = false;
    for (Collider* c : found)
      if (c->live_ && c->body_ != &b && PhysicsWorldAccess::owningBody(*c) == &b) {
        queue(*c);
        adopting = adopting || (!c->isTrigger && !c->staticOnly());
      }
    // Pieces to adopt first: the body comes back after them and enters the
    // world once, with its whole shape (a body switched on again would
    // otherwise enter, leave and enter Bullet's broadphase in one go).
    if (adopting && !b.waitedForPieces_) {
      b.waitedForPieces_ = true;
      queue(b);
      return;
    }
    b.waitedForPieces_ = false;
    if (b.shapeDirty_) {
      b.compound_->recalculateLocalAabb();
      b.shapeDirty_ = false;
      b.massDirty_ = true;
    }
    // Out of the world is the one time the body may change its shape (and
    // with it the frame its pose is kept in).
    b.pickShape();
    b.pushPoseFromTransform();
    const int layer = b.gameObject().layer() & 31;
    b.builtLayer_ = layer;
    b.applyConfig();
    impl_->world.addRigidBody(b.body_.get(), static_cast<int>(1u << layer), static_cast<int>(maskOf(layer)));
    b.inWorld_ = true;
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
  }
  if (b.shapeDirty_) {
    b.compound_->recalculateLocalAabb();
    b.shapeDirty_ = false;
    b.massDirty_ = true;
  }
}

void PhysicsWorld::unlinkBody(Rigidbody& b) {
  if (b.inWorld_) impl_->world.removeRigidBody(b.body_.get());
  b.inWorld_ = false;
  std::erase(bodies_, &b);
  // Its colliders fall back to the next body up, or become scenery.
  auto& orphans = impl_->scratch;
  orphans.assign(b.colliders_.begin(), b.colliders_.end());
  orphans.insert(orphans.end(), b.triggers_.begin(), b.triggers_.end());
  for (Collider* c : orphans) {
    unlinkCollider(*c);
    if (c->live_) queue(*c);
  }
}

// ---- [SECTION] The step -----------------------------------------------------------------------

void PhysicsWorld::simulate(float step) {
  if (!(step > 0.0f)) return;
  if (step != lastStep_) {
    lastStep_ = step;
    for (Rigidbody* b : bodies_) b->massDirty_ = true;
  }
  sync();
  preStep();
  impl_->world.stepSimulation(step, 0, step);
  ++steps_;
  writeBack();
  gatherContacts();
  raiseEvents();
}

void PhysicsWorld::preStep() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& b = *bodies_[i];
    if ((b.gameObject().layer() & 31) != b.builtLayer_) {
      impl_->world.removeRigidBody(b.body_.get());
      b.builtLayer_ = b.gameObject().layer() & 31;
      impl_->world.addRigidBody(b.body_.get(), static_cast<int>(1u << b.builtLayer_),
                                static_cast<int>(maskOf(b.builtLayer_)));
    }
    if (b.drag != b.builtDrag_ || b.angularDrag != b.builtAngularDrag_ || b.continuousCollision != b.builtContinuous_)
      b.applyConfig();
    const Transform& t = b.transform();
    if (b.kinematic_) {
      const Vec3 p = b.hasKinematicTarget_ ? b.kinematicTarget_ : t.position();
      const Quat r = b.hasKinematicTarget_ ? b.kinematicTargetRot_ : t.rotation();
      if (finitePose(p, r)) b.placeBody(p, r);
    } else {
      const Vec3 p = t.position();
      const Quat r = t.rotation();
      if ((p != b.curPos_ || r != b.curRot_) && finitePose(p, r)) {
        // Code moved the object: the body jumps there, keeping its velocity.
        b.placeBody(p, r);
        b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
        b.prevPos_ = b.curPos_ = p;
        b.prevRot_ = b.curRot_ = r;
        b.body_->activate(true);
      }
    }
  }
  for (Rigidbody* b : bodies_) refreshPieces(*b);
  for (size_t i = 0; i < ownObjects_.size(); ++i) {
    Collider& c = *ownObjects_[i];
    if ((c.body_ ? c.body_->gameObject() : c.gameObject()).layer() != c.builtLayer_) {
      queue(c);
      continue;
    }
    placeOwnObject(c, false);
  }
  if (!queue_.empty()) sync();
}

void PhysicsWorld::refreshPieces(Rigidbody& b) {
  // Pieces on child objects follow their objects when code or an animation
  // moves them (a turret on a vehicle); pieces on the body's own object cannot move.
  bool changed = false;
  for (size_t i = 0; i < b.colliders_.size(); ++i) {
    Collider& c = *b.colliders_[i];
    if (&c.gameObject() == &b.gameObject()) continue;
    const btTransform now = pieceTransform(c, b);
    const btTransform& was = b.compound_->getChildTransform(static_cast<int>(i));
    if ((now.getOrigin() - was.getOrigin()).length2() < 1e-12f &&
        std::fabs(std::fabs(now.getRotation().dot(was.getRotation())) - 1.0f) < 1e-7f)
      continue;
    if (b.direct_) {
      // The body is this piece: its frame moves within the object, the object stays.
      const btTransform object = b.objectPose(b.body_->getWorldTransform());
      b.compound_->updateChildTransform(static_cast<int>(i), now, false);
      b.piecePos_ = bt::v(now.getOrigin());
      b.pieceRot_ = glm::normalize(bt::q(now.getRotation()));
      b.body_->setWorldTransform(b.bodyPose(object));
      b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    } else {
      b.compound_->updateChildTransform(static_cast<int>(i), now, false);
    }
    changed = true;
  }
  if (changed) {
    b.compound_->recalculateLocalAabb();
    impl_->world.updateSingleAabb(b.body_.get());
  }
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* bp : bodies_) {
    Rigidbody& b = *bp;
    b.prevPos_ = b.curPos_;
    b.prevRot_ = b.curRot_;
    if (b.kinematic_) {
      const btTransform x = b.objectPose(b.body_->getWorldTransform());
      b.curPos_ = bt::v(x.getOrigin());
      b.curRot_ = glm::normalize(bt::q(x.getRotation()));
      if (b.hasKinematicTarget_) {
        b.transform().setPositionAndRotation(b.curPos_, b.curRot_);
        b.hasKinematicTarget_ = false;
      }
      continue;
    }
    const btTransform x = b.objectPose(b.body_->getWorldTransform());
    Vec3 p = bt::v(x.getOrigin());
    Quat r = glm::normalize(bt::q(x.getRotation()));
    if (!isFinite(p)) {
      // A body driven to NaN is put back where it was and stopped.
      Log::errorOnce("physics.nan." + b.gameObject().name(), "physics: non-finite pose on " + b.gameObject().name());
      p = b.prevPos_;
      r = b.prevRot_;
      b.placeBody(p, r);
      b.body_->setLinearVelocity(btVector3(0, 0, 0));
      b.body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    Transform& t = b.transform();
    t.setPositionAndRotation(p, r);
    // What the transform reads back (parents may round it) is what counts as unmoved.
    b.curPos_ = t.position();
    b.curRot_ = t.rotation();
  }
}

// ---- [SECTION] Contacts and triggers -----------------------------------------------------

bool PhysicsWorld::PairKey::operator<(const PairKey& o) const {
  if (a.index != o.a.index) return a.index < o.a.index;
  if (a.gen != o.a.gen) return a.gen < o.a.gen;
  if (b.index != o.b.index) return b.index < o.b.index;
  return b.gen < o.b.gen;
}

namespace {
Collider* colliderAt(const btCollisionObject* o, int index) {
  if (Collider* c = colliderOfObject(o)) return c;
  if (Rigidbody* r = bodyOfObject(o)) return PhysicsWorldAccess::child(*r, index);
  return nullptr;
}
}  // namespace

Collider* PhysicsWorldAccess::child(Rigidbody& r, int index) {
  if (index < 0 || index >= static_cast<int>(r.colliders_.size())) return r.colliders_.empty() ? nullptr : r.colliders_[0];
  return r.colliders_[static_cast<size_t>(index)];
}

void PhysicsWorld::gatherContacts() {
  auto& found = impl_->manifolds;
  found.clear();
  btCollisionDispatcher& d = *impl_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(0);
    Collider* c0 = colliderAt(m->getBody0(), pt.m_index0);
    Collider* c1 = colliderAt(m->getBody1(), pt.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    Handle h0 = c0->handle(), h1 = c1->handle();
    PairKey key{h0, h1};
    bool swapped = false;
    if (PairKey{h1, h0} < key) {
      key = PairKey{h1, h0};
      swapped = true;
    }
    found.push_back({key, m, c0->isTrigger || c1->isTrigger, swapped});
  }
  std::sort(found.begin(), found.end(), [](const Impl::Manifold& x, const Impl::Manifold& y) { return x.key < y.key; });
  pairs_.clear();
  for (size_t i = 0; i < found.size(); ++i) {
    if (i > 0 && found[i].key == found[i - 1].key) continue;
    const Impl::Manifold& f = found[i];
    pairs_.push_back(f.key);
    if (std::binary_search(prevPairs_.begin(), prevPairs_.end(), f.key)) continue;
    Event e{};
    e.a = f.key.a;
    e.b = f.key.b;
    e.trigger = f.trigger;
    const int count = std::min(f.m->getNumContacts(), 4);
    e.count = count;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = f.m->getContactPoint(k);
      // Bullet's normal points from body1 toward body0; ours toward `a`.
      Vec3 normal = bt::v(p.m_normalWorldOnB);
      if (f.swapped) normal = -normal;
      e.points[static_cast<size_t>(k)] = {bt::v(p.getPositionWorldOnB() + p.getPositionWorldOnA()) * 0.5f, normal,
                                          p.getDistance()};
    }
    auto velocityOf = [](const btCollisionObject* o) {
      if (const btRigidBody* rb = btRigidBody::upcast(o)) return bt::v(rb->getLinearVelocity());
      if (Collider* c = colliderOfObject(o); c && c->body_ && c->body_->body_)
        return bt::v(c->body_->body_->getLinearVelocity());
      return Vec3(0);
    };
    const Vec3 v0 = velocityOf(f.m->getBody0()), v1 = velocityOf(f.m->getBody1());
    e.relativeVelocity = f.swapped ? v1 - v0 : v0 - v1;
    events_.push_back(e);
  }
  prevPairs_.swap(pairs_);
}

void PhysicsWorld::raiseEvents() {
  if (events_.empty()) return;
  firing_.swap(events_);
  events_.clear();
  for (const Event& e : firing_) {
    auto* a = static_cast<Collider*>(static_cast<Component*>(componentSlots().resolve(e.a)));
    auto* b = static_cast<Collider*>(static_cast<Component*>(componentSlots().resolve(e.b)));
    if (!a || !b) continue;
    if (a->live_ && b->live_) deliver(*a, *b, e, true);
    // The first side's callbacks may have switched either collider off.
    a = static_cast<Collider*>(static_cast<Component*>(componentSlots().resolve(e.a)));
    b = static_cast<Collider*>(static_cast<Component*>(componentSlots().resolve(e.b)));
    if (a && b && a->live_ && b->live_) deliver(*b, *a, e, false);
  }
  firing_.clear();
}

void PhysicsWorld::deliver(Collider& self, Collider& other, const Event& e, bool selfIsA) {
  Collision col;
  if (!e.trigger) {
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = &other.touchedObject();
    col.thisCollider = &self;
    col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.count;
    for (int k = 0; k < e.count; ++k) {
      ContactPoint p = e.points[static_cast<size_t>(k)];
      if (!selfIsA) p.normal = -p.normal;
      col.contacts[static_cast<size_t>(k)] = p;
    }
  }
  const Handle otherHandle = other.handle();
  auto sendTo = [&](GameObject& go) {
    // Indexes, not iterators: a callback may add components.
    for (size_t i = 0; i < go.components().size(); ++i) {
      auto* beh = dynamic_cast<Behaviour*>(go.components()[i]);
      if (!beh || dynamic_cast<Collider*>(beh) || !beh->isActiveAndEnabled()) continue;
      if (e.trigger) {
        auto* o = static_cast<Collider*>(static_cast<Component*>(componentSlots().resolve(otherHandle)));
        if (!o || !o->live_) return;
        beh->onTriggerEnter(*o);
      } else {
        beh->onCollisionEnter(col);
      }
    }
  };
  GameObject& own = self.gameObject();
  Rigidbody* body = self.body_;
  const Handle ownBody = body ? body->gameObject().handle() : Handle{};
  sendTo(own);
  if (!ownBody.isNull() && ownBody != own.handle())
    if (auto* bo = static_cast<GameObject*>(objectSlots().resolve(ownBody))) sendTo(*bo);
}

// ---- [SECTION] Queries ---------------------------------------------------------------------

namespace {

bool layerAllowed(const btCollisionObject* o, int localIndex, uint32_t mask, QueryTriggers triggers) {
  Collider* c = colliderAt(o, localIndex);
  if (!c || !c->isActiveAndEnabled()) return false;
  if (c->isTrigger && triggers == QueryTriggers::Ignore) return false;
  return (mask >> (c->gameObject().layer() & 31)) & 1u;
}

// Entry fraction of the segment from `o` to `o + d` into an axis-aligned box
// around the origin, and the face normal there; false when it misses or
// starts inside.
bool segmentIntoBox(const btVector3& o, const btVector3& d, const btVector3& half, float limit, float& t,
                    btVector3& n) {
  float enter = -1e30f, leave = 1e30f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      axis = i;
    }
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter <= 0.0f || enter >= limit) return false;
  t = enter;
  n.setValue(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  return true;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  QueryTriggers triggers;
  btVector3 dir;
  btVector3 from, to;
  const btCollisionObject* excluded = nullptr;
  bool exactBoxes = true;
  mutable Collider* hitCollider = nullptr;
  mutable btVector3 normal;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == excluded) return false;
    if (Collider* c = colliderOfObject(o)) {
      if (c->isTrigger && triggers == QueryTriggers::Ignore) return false;
      if (!((mask >> (c->gameObject().layer() & 31)) & 1u)) return false;
      // Boxes (most of the scenery) are answered here, exactly and much
      // faster than by Bullet's general convex cast.
      if (exactBoxes && o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
        const btTransform inv = o->getWorldTransform().inverse();
        const btVector3 lo = inv * from;
        const btVector3 ld = inv.getBasis() * (to - from);
        float t;
        btVector3 n;
        if (segmentIntoBox(lo, ld, box->getHalfExtentsWithMargin(), m_closestHitFraction, t, n)) {
          auto* self = const_cast<RayCallback*>(this);
          self->m_closestHitFraction = t;
          self->m_collisionObject = o;
          hitCollider = c;
          normal = o->getWorldTransform().getBasis() * n;
        }
        return false;
      }
      return true;
    }
    return true;  // bodies: checked per piece in addSingleResult
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!layerAllowed(r.m_collisionObject, index, mask, triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A ray leaving a shape it started in does not hit it.
    if (n.dot(dir) > 0 || r.m_hitFraction <= 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hitCollider = colliderAt(r.m_collisionObject, index);
    normal = n;
    return r.m_hitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  uint32_t mask;
  QueryTriggers triggers;
  btVector3 dir;
  Collider* hitCollider = nullptr;
  btVector3 normal, point;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (Collider* c = colliderOfObject(o)) {
      if (c->isTrigger && triggers == QueryTriggers::Ignore) return false;
      return (mask >> (c->gameObject().layer() & 31)) & 1u;
    }
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!layerAllowed(r.m_hitCollisionObject, index, mask, triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Shapes the sphere starts in are not hits.
    if (r.m_hitFraction <= 0 || n.dot(dir) > 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hitCollider = colliderAt(r.m_hitCollisionObject, index);
    normal = n;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  uint32_t mask;
  QueryTriggers triggers;
  const btCollisionObject* self = nullptr;
  bool found = false;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (found) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (Collider* c = colliderOfObject(o)) {
      if (c->isTrigger && triggers == QueryTriggers::Ignore) return false;
      return (mask >> (c->gameObject().layer() & 31)) & 1u;
    }
    return true;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    const bool otherIsA = a->getCollisionObject() != self;
    const btCollisionObject* other = otherIsA ? a->getCollisionObject() : b->getCollisionObject();
    // Touching is not overlapping: a camera resting on a wall is outside it.
    if (cp.getDistance() < 0 && layerAllowed(other, otherIsA ? indexA : indexB, mask, triggers)) found = true;
    return 0;
  }
};

void fill(RaycastHit* hit, Collider* c, const Vec3& point, const Vec3& normal, float distance) {
  if (!hit) return;
  hit->point = point;
  hit->normal = normalizeOrZero(normal);
  hit->distance = distance;
  hit->collider = c;
  hit->touched = &c->touchedObject();
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

float PhysicsWorld::rayLimit(const Vec3& origin) const {
  // "Unlimited" rays end just past the farthest corner of everything there is,
  // so that hit fractions keep their precision.
  btVector3 mn, mx;
  impl_->broadphase->getBroadphaseAabb(mn, mx);
  float far = 0.0f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z()};
    far = std::max(far, glm::length(corner - origin));
  }
  return std::isfinite(far) ? far + 1.0f : 1e6f;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
  if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  sync();
  const Vec3 dir = direction / len;
  // Resting bodies sit within a few millimetres of what holds them up, on
  // either side: a ray of exactly that length (a ground check) reaches that
  // far past its end, so that it finds the ground every step.
  const float limit = std::min(maxDistance + kRaySlop, rayLimit(origin));
  const Vec3 to = origin + dir * limit;
  RayCallback cb;
  cb.mask = static_cast<uint32_t>(layerMask);
  cb.triggers = triggers;
  cb.dir = bt::v(dir);
  cb.from = bt::v(origin);
  cb.to = bt::v(to);
  cb.exactBoxes = exactBoxRays_;
  // Bullet's default sub-simplex cast reports false hits on a convex piece
  // that a long ray starts just beside and leaves (a vehicle's gun, ahead of
  // its cabin, "hit" its own car tens of metres on); the GJK cast does not.
  cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  impl_->world.rayTest(bt::v(origin), bt::v(to), cb);
  if (!cb.hitCollider) return false;
  const float dist = cb.m_closestHitFraction * limit;
  fill(hit, cb.hitCollider, origin + dir * dist, bt::v(cb.normal), dist);
  return true;
}

bool PhysicsWorld::linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, int layerMask,
                            QueryTriggers triggers) {
  if (!isFinite(start) || !isFinite(end)) return false;
  const float len = glm::length(end - start);
  if (!(len > 1e-12f)) return false;
  return raycast(start, end - start, hit, len, layerMask, triggers);
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggers triggers) {
  if (!isFinite(origin) || !isFinite(direction) || !std::isfinite(radius) || !(radius > 0.0f) ||
      std::isnan(maxDistance) || !(maxDistance > 0.0f))
    return false;
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  sync();
  const Vec3 dir = direction / len;
  const float limit = std::min(maxDistance, rayLimit(origin) + radius);
  impl_->probe->setUnscaledRadius(radius);
  SweepCallback cb;
  cb.mask = static_cast<uint32_t>(layerMask);
  cb.triggers = triggers;
  cb.dir = bt::v(dir);
  const btTransform from(btQuaternion::getIdentity(), bt::v(origin));
  const btTransform to(btQuaternion::getIdentity(), bt::v(origin + dir * limit));
  impl_->world.convexSweepTest(impl_->probe.get(), from, to, cb);
  if (!cb.hitCollider) return false;
  const float dist = cb.m_closestHitFraction * limit;
  fill(hit, cb.hitCollider, bt::v(cb.point), bt::v(cb.normal), dist);
  return true;
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, int layerMask, QueryTriggers triggers) {
  if (!isFinite(center) || !std::isfinite(radius) || !(radius > 0.0f)) return false;
  sync();
  impl_->probe->setUnscaledRadius(radius);
  btCollisionObject probe;
  probe.setCollisionShape(impl_->probe.get());
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::v(center)));
  OverlapCallback cb;
  cb.self = &probe;
  cb.mask = static_cast<uint32_t>(layerMask);
  cb.triggers = triggers;
  impl_->world.contactTest(&probe, cb);
  return cb.found;
}

}  // namespace eng
