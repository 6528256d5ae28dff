/*
 * Stamps the time at each enable and gives the copy back after `seconds` have passed.
 */
#include "game/combat/PoolTimer.h"

#include "engine/core/Engine.h"
#include "game/combat/CopyPool.h"

namespace game {

void PoolTimer::onEnable() { takenAt_ = eng::Time::time(); }

void PoolTimer::update() {
  if (eng::Time::time() >= takenAt_ + seconds) CopyPool::giveBack(gameObject());
}

}  // namespace game
