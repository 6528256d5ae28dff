// A rigid body: the object (and the colliders on it and below it) moved by
// the physics world. Forces take a mode; poses written back after each step
// are also kept interpolated for drawing between steps.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

class btRigidBody;
class btCompoundShape;
class btTransform;

namespace eng {

class Collider;
class PhysicsWorld;
struct PhysicsWorldAccess;

enum class ForceMode {
  Force,           // continuous, mass counts (N), over the next step
  Acceleration,    // continuous, mass ignored (m/s²), over the next step
  Impulse,         // instant change of momentum, mass counts (N·s)
  VelocityChange,  // instant change of velocity, mass ignored (m/s)
};

enum class Interpolation { None, Interpolate };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : unsigned {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = 7u,
  kFreezeRotation = 7u << 3,
  kFreezeAll = 63u,
};

class Rigidbody : public Script<Rigidbody, Component> {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  // Configuration. Setters take effect at once on a live body.
  float mass() const { return mass_; }
  void setMass(float m);
  float drag = 0.0f;          // linear slow-down per second
  float angularDrag = 0.05f;  // angular slow-down per second
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  Interpolation interpolation = Interpolation::None;
  unsigned constraints() const { return constraints_; }
  void setConstraints(unsigned bits);
  // Fast bodies sweep their path each step, so that thin walls and the ground
  // stop them. Only a body of a single convex collider (sphere, box, capsule)
  // gets it: Bullet sweeps convex shapes alone.
  bool continuousCollision = false;

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(const Vec3& w);
  Vec3 position() const;
  Quat rotation() const;
  // Kinematic bodies move here by the next step (with the matching velocity).
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);

  void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& f, const Vec3& point, ForceMode mode = ForceMode::Force);
  // A push away from `center`, falling off linearly to nothing at `radius`
  // (radius 0: full force at any distance). `upwardsModifier` lowers the
  // centre for the direction only, so the push lifts.
  void addExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  void wakeUp();
  bool isSleeping() const;

  // The pose to draw this frame: between the last two physics steps when
  // interpolating, else the object's own pose. `drawMatrix` includes scale.
  Vec3 interpolatedPosition() const;
  Quat interpolatedRotation() const;
  Mat4 drawMatrix() const;

  // The Bullet body (built on demand); null while the object is inactive.
  btRigidBody* bulletBody();
  // Where the Bullet body's frame sits in the object (unscaled): at the centre
  // of its collider when it has one convex collider, else at the pivot.
  // Bullet's centre of mass, and what its body-relative points are relative to.
  Vec3 bulletFramePosition() const { return piecePos_; }
  Quat bulletFrameRotation() const { return pieceRot_; }
  bool inWorld() const { return inWorld_; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldAccess;
  friend class Collider;
  void onAttach() override;
  void onActivate(bool active) override;
  void onDetach() override;
  void ensureBuilt();
  void applyConfig();
  void removeCollider(Collider& c);
  void pushPoseFromTransform();
  // Chooses what Bullet collides: the one convex piece itself, or the compound.
  void pickShape();
  // Between the object's pose and the Bullet body's, which sits at the shape's
  // centre when the body is its one piece.
  btTransform bodyPose(const btTransform& objectPose) const;
  btTransform objectPose(const btTransform& bodyPose) const;
  void placeBody(const Vec3& p, const Quat& r);

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  unsigned constraints_ = kFreezeNone;

  // Live state (not copied). The compound always lists the pieces; Bullet
  // collides the compound, or its single convex piece directly (`direct_`),
  // with the body's frame at that piece's place in the object (`piecePos_`,
  // `pieceRot_`).
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  bool direct_ = false;
  Vec3 piecePos_{0};
  Quat pieceRot_{1, 0, 0, 0};
  std::vector<Collider*> colliders_;  // in compound child order
  std::vector<Collider*> triggers_;   // trigger colliders riding on this body
  Vec3 pendingVelocity_{0}, pendingAngular_{0};
  Vec3 prevPos_{0}, curPos_{0};
  Quat prevRot_{1, 0, 0, 0}, curRot_{1, 0, 0, 0};
  Vec3 kinematicTarget_{0};
  Quat kinematicTargetRot_{1, 0, 0, 0};
  bool hasKinematicTarget_ = false;
  bool live_ = false;      // object active: the body belongs in the world
  bool inWorld_ = false;
  bool queued_ = false;
  bool shapeDirty_ = false;
  bool fresh_ = false;     // (re)activated: starts at rest
  bool massDirty_ = false;
  bool waitedForPieces_ = false;  // its colliders are being built before it enters the world
  int builtLayer_ = -1;
  float builtDrag_ = -1.0f, builtAngularDrag_ = -1.0f;
  bool builtContinuous_ = false;
};

}  // namespace eng
