#include "game/gameplay/MiniMap.h"

#include "engine/core/Transform.h"

namespace game {

void MiniMap::lateUpdate() {
  eng::Transform* t = target.get();
  if (!t) return;
  const eng::Vec3 p = t->position();
  const float heading = rotateWithTarget ? t->eulerAngles().y : 0.0f;
  transform().setPositionAndRotation({p.x, p.y + height, p.z}, eng::fromEuler(90.0f, heading, 0.0f));
}

}  // namespace game
