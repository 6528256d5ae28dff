// Conversions between the engine's math types and Bullet's, and how the world
// marks its collision objects (for the physics sources only).
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace eng::bt {

inline btVector3 v(const Vec3& a) { return {a.x, a.y, a.z}; }
inline Vec3 v(const btVector3& a) { return {a.x(), a.y(), a.z()}; }
inline btQuaternion q(const Quat& a) { return {a.x, a.y, a.z, a.w}; }
inline Quat q(const btQuaternion& a) { return Quat(a.w(), a.x(), a.y(), a.z()); }
inline btTransform xf(const Vec3& p, const Quat& r) { return btTransform(q(r), v(p)); }

// User index of a collision object: what its user pointer is.
inline constexpr int kBodyObject = 1;      // a Rigidbody's body
inline constexpr int kColliderObject = 2;  // a Collider's own object (scenery or trigger)

}  // namespace eng::bt
