/*
 * Converts between a node's stored local pose and its world pose by walking the parent chain, and
 * edits the tree itself. World values are not cached, so a change to a parent shows in its
 * descendants at the next read, at a cost that grows with depth. World setters convert their
 * argument into the parent's space and store only local values. Parent pointers and child lists
 * must change together, which setParent does for both sides.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

Mat4 Transform::localToWorld() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 Transform::parentedPosition() const { return parent_->transformPoint(localPosition_); }

Quat Transform::parentedRotation() const { return glm::normalize(parent_->rotation() * localRotation_); }

// Multiplied per axis without regard to rotation, so it is only approximate for a turned child
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const Vec3& p) {
  if (!isFinite(p)) return;  // a NaN pose would poison everything below it
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

void Transform::setRotation(const Quat& q) {
  const Quat n = glm::normalize(q);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& p) const {
  const Vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->transformPoint(local) : local;
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  // Undoes transformPoint in reverse: the ancestors first, then this node's translation, rotation
  // and scale.
  const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(p) : p;
  const Vec3 r = glm::inverse(localRotation_) * (inParent - localPosition_);
  // A zero scale flattens its axis and cannot be undone, so that coordinate is reported as 0.
  auto safe = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safe(r.x, localScale_.x), safe(r.y, localScale_.y), safe(r.z, localScale_.z)};
}

void Transform::rotate(const Vec3& e, bool worldSpace) {
  const Quat q = fromEuler(e);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    setRotation(q * rotation());
  else
    localRotation_ = glm::normalize(localRotation_ * q);
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = angleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::translate(const Vec3& d, bool worldSpace) {
  setPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 d = target - position();
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(lookRotation(d, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  // Taking itself or a descendant as parent would close a loop, and the walks up the parent chain
  // would never end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  // The world pose must be read before relinking, because these getters go through parent_.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // A world scale of 3 under a parent of 2 is stored as 1.5. Where the parent's scale is 0, the
    // world value is stored undivided.
    auto safe = [](float v, float s) { return s != 0.0f ? v / s : v; };
    localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
  }
  owner_->refreshActive(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_->name() == name) return c;
  return nullptr;
}

// Searches depth first, so a deep match under an earlier child wins over a direct child later in
// the list.
Transform* Transform::findDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
    if (Transform* t = c->findDeep(name)) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

size_t Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts places in the list after removal, and one past the end means last. Moving the
  // first of three children to index 1 puts it between the other two.
  sib.insert(sib.begin() + static_cast<long>(std::min(index, sib.size())), this);
}

void Transform::detachChildren() {
  while (!children_.empty()) children_.back()->setParent(nullptr, true);
}

// A transform counts as a child of itself, which setParent and other callers must allow for.
bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace eng
