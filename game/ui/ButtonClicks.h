// Every button press clicks: while this component is enabled, each UI button
// pressed in the scene (by pointer, key, controller or script) plays the
// click of the AudioSource on its object, once. A handler that plays the same
// click itself in that frame restarts the same voice, so it is never doubled.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class ButtonClicks : public eng::Script<ButtonClicks> {
 public:
  void onEnable() override;
  void onDisable() override;

  int clicks() const { return clicks_; }

 private:
  int clicks_ = 0;
};

}  // namespace game
