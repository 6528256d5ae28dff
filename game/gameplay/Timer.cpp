/*
 * Counts the mission down by frame time, mirrors it on the slider and reports a loss to the
 * GameManager when it runs out.
 */
#include "game/gameplay/Timer.h"

#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"

namespace game {

void Timer::StartTimer(float from) {
  stop = false;
  timeLeft = from;
}

void Timer::update() {
  if (stop) return;
  timeLeft -= eng::Time::deltaTime();
  if (timeLeft < 0.0f) {
    // Set first, so later updates return early and the loss is reported once per countdown.
    stop = true;
    if (GameManager* gm = GameManager::instance.get()) {
      gm->gameOver = true;
      gm->setLossReason(GameManager::kLostToTime);
      gm->GameOver(false);
    }
  }
  if (eng::Slider* s = timeSlider.get()) s->setValue(timeLeft);
}

}  // namespace game
