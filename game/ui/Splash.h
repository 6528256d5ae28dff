// The splash screen's timer: 12 s after it starts, whatever the player does,
// it loads the scene "Sample".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Splash : public eng::Script<Splash> {
 public:
  static constexpr float kSeconds = 12.0f;
  void start() override;

 private:
  eng::Routine Wait();
};

}  // namespace game
