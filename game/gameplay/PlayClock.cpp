/*
 * Adds up frame time while the Timer on the same object runs, then moves the whole seconds into
 * the saved total. That happens in the first update that sees the end shown, or on destruction if
 * none did; ended_ keeps both paths from adding.
 */
#include "game/gameplay/PlayClock.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/Timer.h"

namespace game {

void PlayClock::update() {
  if (ended_) return;
  const GameManager* gm = gameObject().getComponent<GameManager>();
  const Timer* timer = gameObject().getComponent<Timer>();
  if (gm && gm->endShown()) {
    ended_ = true;
    addToTotal();
    eng::Prefs::save();
    return;
  }
  if (timer && !timer->stop) seconds_ += eng::Time::deltaTime();
}

void PlayClock::onDestroy() {
  // Left mid-mission: the next save (or the end of the run) keeps it.
  if (!ended_) addToTotal();
}

void PlayClock::addToTotal() {
  // With 75.6 seconds counted, 75 are added and 0.6 stays in seconds_.
  const double whole = std::floor(seconds_);
  if (whole < 1.0) return;
  seconds_ -= whole;
  // The cap keeps the cast to int32_t in range.
  const double capped = std::min(whole, static_cast<double>(std::numeric_limits<int32_t>::max()));
  eng::Prefs::addInt(keys::kPlaySeconds, static_cast<int32_t>(capped));
}

}  // namespace game
