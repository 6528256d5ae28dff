// Colliders: the shapes the physics world knows an object by. A collider under
// a rigid body (on its object or below it) moves with that body; any other
// collider is static scenery that follows its transform when code moves it.
// Triggers report entries but push nothing. Collision is what a contact
// callback receives.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class Rigidbody;
class PhysicsWorld;
struct PhysicsWorldAccess;

class Collider : public Behaviour {
 public:
  Collider();
  Collider(const Collider& o);
  ~Collider() override;

  bool isTrigger = false;
  float friction = 0.6f;
  float bounciness = 0.0f;

  // Shape offset from the object's pivot, in the object's local space.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c);
  void setTrigger(bool on);

  // The body this collider moves with, or null for static scenery.
  Rigidbody* attachedRigidbody() const;
  // The object a hit on this collider touches: the attached body's, or its own.
  GameObject& touchedObject() const;

  void onEnable() override;
  void onDisable() override;

  // World-space bounds of the shape (after the last physics sync).
  void bounds(Vec3& min, Vec3& max) const;

 protected:
  // The shape in the object's scaled local frame, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
  // Reshapes in place: the body keeps its place and velocity.
  void shapeChanged();
  // Mesh and height-field ground never moves with a body.
  virtual bool staticOnly() const { return false; }
  Vec3 center_{0};

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldAccess;
  friend class Rigidbody;
  void onDetach() override;

  std::unique_ptr<btCollisionShape> shape_;
  Vec3 builtScale_{0};
  bool shapeStale_ = true;  // a setter changed what the shape is made of
  // Own collision object: static scenery, or a trigger (which rides along with its body).
  std::unique_ptr<btCollisionObject> object_;
  Rigidbody* body_ = nullptr;     // compound owner or trigger's body; kept by the world
  int childIndex_ = -1;           // index in the body's compound
  int builtLayer_ = -1;
  bool live_ = false;             // enabled and registered with the world
  bool queued_ = false;           // waits in the world's sync list
  bool moving_ = false;           // scenery that code has moved
  Vec3 lastPos_{1e30f};
  Quat lastRot_{0, 0, 0, 0};
};

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};  // points out of the other collider, toward the receiver
  float separation = 0.0f;
};

// What onCollisionEnter receives. Its pointers are valid during the call only.
struct Collision {
  Collider* collider = nullptr;       // the other collider
  Rigidbody* rigidbody = nullptr;     // the other's body, if any
  GameObject* gameObject = nullptr;   // the other's touched object
  Collider* thisCollider = nullptr;
  Vec3 relativeVelocity{0};
  int contactCount = 0;
  std::array<ContactPoint, 4> contacts{};

  Transform& transform() const { return gameObject->transform(); }
  const ContactPoint& getContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace eng
