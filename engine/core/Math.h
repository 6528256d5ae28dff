// Vectors, rotations and the engine's angle conventions.
// Space is X right, Y up, Z forward. Euler angles are degrees applied roll (Z),
// then pitch (X), then heading (Y): R = Ry * Rx * Rz, and are reported in 0..360.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees (x = pitch, y = heading, z = roll).
Quat fromEuler(const Vec3& degrees);
inline Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3{x, y, z}); }
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 toEuler(const Quat& q);

// Rotation whose forward (+Z) looks along `forward` with its up as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat angleAxis(float degrees, const Vec3& axis);
// Shortest rotation taking direction `from` onto direction `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Angle between two rotations in degrees, 0..180.
float angleBetween(const Quat& a, const Quat& b);
// Angle between two directions in degrees, 0..180 (0 when either is zero).
float angleBetween(const Vec3& a, const Vec3& b);
Quat slerp(const Quat& a, const Quat& b, float t);
// Rotates `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Angle wrapped into [0, 360).
float wrap360(float degrees);
// Shortest signed difference from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);
float lerpAngle(float a, float b, float t);

float clamp01(float v);
float lerp(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Critically damped spring toward target; `velocity` carries state between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);
// Length-safe normalisation: the zero vector stays zero.
Vec3 normalizeOrZero(const Vec3& v);
Vec3 clampLength(const Vec3& v, float maxLength);
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
bool isFinite(const Vec3& v);

}  // namespace eng
