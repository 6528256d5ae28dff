/*
 * Keeps one shared list of attached mesh renderers and works out the matrix each is drawn with.
 * Attaching appends to the list; detaching swaps in the last entry, so the order is not stable.
 * Activation clears the body lookup, and the next drawMatrix repeats and caches it.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
std::vector<MeshRenderer*>& registry() {
  static std::vector<MeshRenderer*> r;
  return r;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return registry(); }

void MeshRenderer::onAttach() { registry().push_back(this); }

void MeshRenderer::onDetach() {
  auto& r = registry();
  auto it = std::find(r.begin(), r.end(), this);
  if (it != r.end()) {
    *it = r.back();
    r.pop_back();
  }
}

void MeshRenderer::onActivate(bool active) {
  if (active) bodyChecked_ = false;
}

Mat4 MeshRenderer::drawMatrix() const {
  auto* self = const_cast<MeshRenderer*>(this);
  if (!bodyChecked_) {
    self->bodyChecked_ = true;
    self->body_ = gameObject().getComponentInParent<Rigidbody>();
  }
  Rigidbody* rb = body_.get();
  if (!rb || rb->interpolation != Interpolation::Interpolate) return transform().localToWorld();
  Transform& bodyT = rb->transform();
  // Offset from the body by the current transforms, reapplied below to the interpolated pose.
  Mat4 rel = &bodyT == &transform() ? Mat4(1.0f) : bodyT.worldToLocal() * transform().localToWorld();
  return rb->drawMatrix() * rel;
}

}  // namespace eng
