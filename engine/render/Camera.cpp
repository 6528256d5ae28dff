/*
 * Keeps a list of the attached cameras, picks the main one from it, and converts between world
 * space and drawable pixels. Both matrices are rebuilt from the transform and the public fields on
 * each call, so a moved camera or a changed field counts at once. The two conversions share
 * pixelSize() and aspect(), which keeps them in step.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {
std::vector<Camera*>& registry() {
  static std::vector<Camera*> r;
  return r;
}
}  // namespace

void Camera::onAttach() { registry().push_back(this); }
void Camera::onDetach() { std::erase(registry(), this); }

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : registry()) {
    if (c->gameObject().isTemplate() || !c->isActiveAndEnabled()) continue;
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

Vec2 Camera::pixelSize() const { return Canvas::screenSize(); }

float Camera::aspect() const {
  Vec2 s = pixelSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  return glm::lookAtLH(p, p + q * kForward, q * kUp);
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
  Vec2 size = pixelSize();
  float w = clip.w;
  // A point in the camera's own plane has w = 0; this keeps the division finite.
  if (std::abs(w) < 1e-12f) w = 1e-12f;
  Vec2 ndc{clip.x / w, clip.y / w};
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, clip.w};
}

Ray Camera::screenPointToRay(const Vec2& pixels) const {
  Vec2 size = pixelSize();
  Vec2 ndc{pixels.x / size.x * 2.0f - 1.0f, pixels.y / size.y * 2.0f - 1.0f};
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // With fieldOfView 90 and aspect 2, the middle of the right edge (ndc 1, 0) gives local (2, 0,
  // 1).
  Vec3 local{ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f};
  const Transform& t = transform();
  return {t.position(), glm::normalize(t.rotation() * local)};
}

}  // namespace eng
