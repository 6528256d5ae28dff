/*
 * Sweeps a sphere from the focus and stops the camera at its first hit.
 */
#include "engine/camerarig/CameraClearance.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

Vec3 clearCameraPlace(const Vec3& focus, const Vec3& wanted, int layerMask, float radius) {
  // The negated comparison is also true for a NaN radius, which leaves the wanted place.
  if (layerMask == 0 || !(radius > 0.0f)) return wanted;
  const Vec3 way = wanted - focus;
  const float length = glm::length(way);
  if (!(length > 1e-4f)) return wanted;
  const Vec3 dir = way / length;
  RaycastHit hit;
  if (!Physics::sphereCast(focus, radius, dir, hit, length, layerMask, QueryTriggers::Ignore)) return wanted;
  return focus + dir * std::max(hit.distance, 0.0f);
}

}  // namespace eng
