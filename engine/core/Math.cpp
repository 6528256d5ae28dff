/*
 * Builds and measures rotations under the header's angle conventions, and supplies the stepping,
 * easing and projection helpers that go with them. Nothing is stored between calls; smoothDamp's
 * velocity lives with its caller. Two small functions carry edge cases for others: normalizeOrZero
 * turns unusable directions into zero, which the rotation builders test for, and wrap360 brings
 * angles into one range for toEuler and deltaAngle.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace eng {

Quat fromEuler(const Vec3& d) {
  const Quat qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
  const Quat qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
  const Quat qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
  return glm::normalize(qy * qx * qz);
}

Vec3 toEuler(const Quat& q) {
  // glm matrices are column-major: m[col][row]. With M = Ry Rx Rz:
  // M(1,2) = -sin(pitch), heading = atan2(M(0,2), M(2,2)), roll = atan2(M(1,0), M(1,1)).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the sine just past 1, where asin would return NaN.
  const float s = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float pitch = std::asin(s);
  float heading, roll;
  // Within about 0.26 degrees of straight up or down, heading and roll turn about the same axis
  // and the usual atan2 arguments nearly vanish. The whole turn goes to heading: pitch 90, heading
  // 50, roll 20 comes back as 90, 30, 0.
  if (std::fabs(s) > 0.99999f) {
    heading = std::atan2(-at(2, 0), at(0, 0));
    roll = 0.0f;
  } else {
    heading = std::atan2(at(0, 2), at(2, 2));
    roll = std::atan2(at(1, 0), at(1, 1));
  }
  return {wrap360(pitch * kRad2Deg), wrap360(heading * kRad2Deg), wrap360(roll * kRad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  if (up == kUp) {
    // The common case (aiming, turning to face something) in closed form: a
    // turn about the vertical (half-way between +Z and the heading) times a
    // tilt about the side axis, normalised once. Several times cheaper than
    // building the basis and converting it.
    const float h = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    const float len = std::sqrt(h * h + forward.y * forward.y);
    const float yawW = h + forward.z;
    // A zero or near-vertical direction fails the first test. A heading close to -Z fails the
    // second, because all four components shrink towards zero there. Both go on to the basis
    // method below.
    if (h > 1e-6f * len && yawW > 1e-4f * h) {
      const float pitchW = len + h;
      const Quat q(yawW * pitchW, -yawW * forward.y, forward.x * pitchW, forward.x * forward.y);
      return glm::normalize(q);
    }
  }
  Vec3 f = normalizeOrZero(forward);
  if (f == Vec3(0)) return Quat(1, 0, 0, 0);
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Looking straight along `up`: pick any right vector.
    r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
    // Leaves the helper axis without its part along f, so r is perpendicular to f. Looking
    // straight up gives r = +X and u = -Z.
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quat angleAxis(float degrees, const Vec3& axis) {
  // An axis too short to normalise falls back to the vertical, so the angle still applies.
  return glm::angleAxis(degrees * kDeg2Rad, normalizeOrZero(axis) == Vec3(0) ? kUp : glm::normalize(axis));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = normalizeOrZero(from), b = normalizeOrZero(to);
  if (a == Vec3(0) || b == Vec3(0)) return Quat(1, 0, 0, 0);
  return glm::rotation(a, b);
}

float angleBetween(const Quat& a, const Quat& b) {
  // atan2 keeps precision for small angles, where acos of a dot near 1 does not.
  const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // q and -q are the same rotation, so the sign of w is dropped to measure the shorter way: w =
  // -0.5 gives 120 degrees, not 240.
  return 2.0f * std::atan2(v, std::fabs(d.w)) * kRad2Deg;
}

float angleBetween(const Vec3& a, const Vec3& b) {
  const float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (den < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * kRad2Deg;
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = angleBetween(from, to);
  // Also keeps the division below away from zero. With 90 degrees to go and maxDegrees 30, the
  // fraction is 1/3.
  if (angle < 1e-4f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float wrap360(float d) {
  if (!std::isfinite(d)) return 0.0f;
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 rounds to exactly 360 in float, which would break the half-open
  // range.
  if (r >= 360.0f) r = 0.0f;
  return r;
}

float deltaAngle(float a, float b) {
  float d = wrap360(b - a);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The result is not wrapped: half-way from 350 to 10 is 360, not 0.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

float moveTowards(float c, float t, float maxDelta) {
  if (std::fabs(t - c) <= maxDelta) return t;
  return c + (t > c ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& c, const Vec3& t, float maxDelta) {
  const Vec3 d = t - c;
  const float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return t;
  return c + d / len * maxDelta;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Close to exp(-x) without calling exp: x = 1 gives 0.368. It stays in (0, 1] for x >= 0, so a
  // long frame damps more instead of blowing up.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  // The spring pulls towards this nearer point when the distance was clamped: from 0 to 100 with
  // maxSpeed 10 and smoothTime 1, goal is 10.
  const float goal = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = goal + (change + temp) * e;
  // True when the step passed the real target. It then lands there exactly, and the velocity
  // becomes zero since out already equals target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}

// Each axis is damped separately, so maxSpeed limits each component and not the length of the
// motion.
Vec3 smoothDamp(const Vec3& c, const Vec3& t, Vec3& v, float smoothTime, float dt, float maxSpeed) {
  return {smoothDamp(c.x, t.x, v.x, smoothTime, dt, maxSpeed), smoothDamp(c.y, t.y, v.y, smoothTime, dt, maxSpeed),
          smoothDamp(c.z, t.z, v.z, smoothTime, dt, maxSpeed)};
}

Vec3 normalizeOrZero(const Vec3& v) {
  const float l2 = glm::dot(v, v);
  // Written as a negated test so that NaN fails it too. The finite check catches vectors so long
  // that their squared length overflows.
  if (!(l2 > 1e-20f) || !std::isfinite(l2)) return Vec3(0);
  return v / std::sqrt(l2);
}

Vec3 clampLength(const Vec3& v, float maxLength) {
  const float l = glm::length(v);
  return l > maxLength && l > 0 ? v * (maxLength / l) : v;
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
  const float d = glm::dot(n, n);
  if (d < 1e-20f) return v;
  // Dividing by the squared length lets the normal have any length: (1,2,0) with normal (0,2,0)
  // gives (1,0,0).
  return v - n * (glm::dot(v, n) / d);
}

bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace eng
