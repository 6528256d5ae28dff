// The physics world: Bullet behind the engine's objects. One step per physics
// step of the frame: sync moved scenery and new bodies, one Bullet step, write
// poses back, then raise the step's trigger and contact entries. Queries (rays,
// lines, sphere sweeps) answer from the last step's state plus objects added
// since. Layers 0..31 with a collision matrix; layer 2 is skipped by default rays.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;
class btActionInterface;
class btTransform;

namespace eng {

class Rigidbody;

// Internal access for the physics sources.
struct PhysicsWorldAccess {
  static bool meet(const btCollisionObject* a, const btCollisionObject* b);
  static Collider* child(Rigidbody& body, int index);
  static Rigidbody* owningBody(const Collider& c);
};

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = -1;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// One query hit. The collider and touched object are handles: a hit kept in a
// field reads null once they are gone.
struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<GameObject> touched;  // the object with the collider's rigid body, else the collider's own

  GameObject* gameObject() const { return touched.get(); }
  Transform* transform() const {
    GameObject* g = touched.get();
    return g ? &g->transform() : nullptr;
  }
  Rigidbody* rigidbody() const;
};

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the running engine; made and installed on first use.
  static PhysicsWorld& get();
  // The running engine's world, or null while it has none.
  static PhysicsWorld* current();
  SubsystemSlot slot() const override { return SubsystemSlot::Physics; }

  void simulate(float step) override;
  void sceneChanging() override;

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);

  // Collision matrix: whether objects on layers a and b meet at all.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool layersCollide(int a, int b) const;

  // ---- Queries -------------------------------------------------------------------
  // Closest hit along a ray. A zero or non-finite direction, origin or length
  // gives no hit.
  bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  bool linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, int layerMask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::Collide);
  // A sphere swept from `origin` along `direction`; hits already overlapping
  // at the start are not reported.
  bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                  float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
  // Whether a sphere overlaps a collider on the mask, shapes it lies wholly
  // inside included (a camera that has ended up inside a rock).
  bool checkSphere(const Vec3& center, float radius, int layerMask = kDefaultRaycastLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);

  // Rays meet scenery boxes through the engine's own exact box test (on by
  // default), or, switched off, through Bullet's general ray test like every
  // other shape (to compare the two).
  void setExactBoxRays(bool on) { exactBoxRays_ = on; }
  bool exactBoxRays() const { return exactBoxRays_; }

  // Raised by the vehicle and others that step with the world.
  void addAction(btActionInterface* action);
  void removeAction(btActionInterface* action);
  btDiscreteDynamicsWorld& bulletWorld();
  // Builds what waits to be built (new bodies, reshaped colliders, moved scenery).
  void sync();

  // Steps taken, for tests and benchmarks.
  long long steps() const { return steps_; }
  // Bullet's own count, over every world of the process, of the motions it
  // swept for continuous collision (its `gNumClampedCcdMotions`): it rises each
  // step a body that asks for it moves farther than its threshold.
  static long long sweptMotions();

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  struct PairKey {
    Handle a, b;  // collider handles, ordered
    bool operator<(const PairKey& o) const;
    bool operator==(const PairKey& o) const = default;
  };
  struct Event {
    Handle a, b;  // colliders
    bool trigger;
    int count;
    std::array<ContactPoint, 4> points;  // normal toward a
    Vec3 relativeVelocity;               // of a relative to b
  };

  void queue(Collider& c);
  void queue(Rigidbody& b);
  void buildCollider(Collider& c);
  void buildBody(Rigidbody& b);
  void unlinkCollider(Collider& c);
  void unlinkBody(Rigidbody& b);
  void placeOwnObject(Collider& c, bool force);
  void refreshPieces(Rigidbody& b);
  static btTransform pieceTransform(const Collider& c, const Rigidbody& body);
  void wakeBodiesIn(const Vec3& min, const Vec3& max);
  void preStep();
  void writeBack();
  void gatherContacts();
  void raiseEvents();
  void deliver(Collider& self, Collider& other, const Event& e, bool selfIsA);
  uint32_t maskOf(int layer) const { return layerMasks_[static_cast<unsigned>(layer) & 31u]; }
  float rayLimit(const Vec3& origin) const;

  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMasks_[32];
  std::vector<Handle> queue_;          // colliders and bodies to (re)build
  std::vector<Rigidbody*> bodies_;     // in the world
  std::vector<Collider*> ownObjects_;  // colliders with their own collision object
  std::vector<PairKey> pairs_, prevPairs_;
  std::vector<Event> events_;
  std::vector<Event> firing_;
  long long steps_ = 0;
  float lastStep_ = 0.02f;
  bool exactBoxRays_ = true;
};

// Engine set-up: installs the physics world (components also install it on first use).
PhysicsWorld& installPhysics(Engine& engine);

// Short forms for game code.
namespace Physics {
inline bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                    int layerMask = kDefaultRaycastLayers, QueryTriggers q = QueryTriggers::Collide) {
  return PhysicsWorld::get().raycast(origin, direction, &hit, maxDistance, layerMask, q);
}
inline bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                    int layerMask = kDefaultRaycastLayers, QueryTriggers q = QueryTriggers::Collide) {
  return PhysicsWorld::get().raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}
inline bool linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                     QueryTriggers q = QueryTriggers::Collide) {
  return PhysicsWorld::get().linecast(start, end, &hit, layerMask, q);
}
inline bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                       float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                       QueryTriggers q = QueryTriggers::Collide) {
  return PhysicsWorld::get().sphereCast(origin, radius, direction, &hit, maxDistance, layerMask, q);
}
inline bool checkSphere(const Vec3& center, float radius, int layerMask = kDefaultRaycastLayers,
                        QueryTriggers q = QueryTriggers::Collide) {
  return PhysicsWorld::get().checkSphere(center, radius, layerMask, q);
}
}  // namespace Physics

}  // namespace eng
