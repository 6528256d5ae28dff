// The mission countdown. It runs while `stop` is false and ends the mission
// as lost in the first frame that takes it below zero (zero itself is not the
// end yet).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

namespace game {

class Timer : public eng::Script<Timer> {
 public:
  bool stop = true;  // the manager stops the countdown when the mission ends
  eng::Ref<eng::Slider> timeSlider;

  void StartTimer(float from);
  void update() override;

  // Seconds left on the countdown; below zero once it has run out.
  float remaining() const { return timeLeft; }

 private:
  float timeLeft = 0.0f;
};

}  // namespace game
