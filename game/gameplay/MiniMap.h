// The mini-map: a small top-down view that hangs `height` metres above the
// object it follows, looking straight down, turned with the target's heading
// when `rotateWithTarget` is set. A camera placed on this object draws the
// view; the gameplay manager hands it the player's body every frame.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MiniMap : public eng::Script<MiniMap> {
 public:
  eng::Ref<eng::Transform> target;
  float height = 80.0f;
  bool rotateWithTarget = true;

  void setTarget(eng::Transform* t) { target = t; }
  void lateUpdate() override;
};

}  // namespace game
