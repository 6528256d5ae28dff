// Position, rotation and scale of a scene object, relative to its parent, with
// the parent's ordered children. World values are derived on demand.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local values.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
  void setLocalScale(const Vec3& s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return toEuler(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { localRotation_ = fromEuler(e); }

  // World values. Root objects (most of a scene) answer inline: the physics
  // step reads every collider's pose each step.
  Vec3 position() const { return parent_ ? parentedPosition() : localPosition_; }
  Quat rotation() const { return parent_ ? parentedRotation() : localRotation_; }
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return toEuler(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(fromEuler(e)); }
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  // Turns by Euler angles about the object's own axes (self) or the world's.
  void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void translate(const Vec3& d, bool worldSpace = false);
  void lookAt(const Vec3& target, const Vec3& worldUp = kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Reparents; with `worldPositionStays` the world pose is kept, else the local one.
  void setParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  // The i-th child, or null when there is none (callers report the scene error).
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or null.
  Transform* find(std::string_view name) const;
  // A descendant by name at any depth, or null.
  Transform* findDeep(std::string_view name) const;
  Transform* root();
  size_t siblingIndex() const;
  void setSiblingIndex(size_t index);
  void detachChildren();
  bool isChildOf(const Transform* other) const;

 private:
  friend class Engine;
  Vec3 parentedPosition() const;
  Quat parentedRotation() const;
  GameObject* owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace eng
