// Copies of templates kept for reuse. A shot that ends goes back, inactive,
// and the next shot of the same template takes it up again, so that steady
// firing makes and frees no objects. The pools belong to the running engine
// (a new engine starts with none); copies go with their scene as any object.
#pragma once

#include <cstddef>

#include "engine/core/Engine.h"

namespace game {

class CopyPool {
 public:
  // An active copy of `original` at that pose: an idle pooled one when there
  // is one, else a new copy that joins the pool.
  static eng::GameObject& take(const eng::GameObject& original, const eng::Vec3& position, const eng::Quat& rotation);
  // The same, and the copy comes back by itself `seconds` after it is taken
  // (an effect that plays out), where a lone copy would be destroyed then.
  static eng::GameObject& takeFor(float seconds, const eng::GameObject& original, const eng::Vec3& position,
                                  const eng::Quat& rotation);
  // Puts a copy made by take() back, inactive; false (and nothing done) for
  // any other object.
  static bool giveBack(eng::GameObject& copy);
  // Whether `go` is a copy made by take().
  static bool holds(const eng::GameObject& go);
  // Copies of `original` waiting to be taken.
  static size_t idleCount(const eng::GameObject& original);
};

}  // namespace game
