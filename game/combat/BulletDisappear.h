// A bullet that is hidden (not destroyed) when it touches an enemy, so that
// whatever owns it can send it again.
#pragma once

#include "engine/core/Component.h"

namespace game {

class BulletDisappear : public eng::Script<BulletDisappear> {
 public:
  void onCollisionEnter(const eng::Collision& contact) override;
};

}  // namespace game
