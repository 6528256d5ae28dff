// Counts the time the player spends in missions into the saved total
// "playSeconds" (game time while a mission's countdown runs, paused time
// barely at all). A mission's seconds are added when it ends, or when the
// player leaves it half-played. It sits on the gameplay manager's object.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayClock : public eng::Script<PlayClock> {
 public:
  void update() override;
  void onDestroy() override;

  // Seconds of this scene's mission not yet added to the saved total.
  double unsaved() const { return seconds_; }

 private:
  // Adds the whole seconds counted so far; the fraction waits for the next.
  void addToTotal();

  double seconds_ = 0.0;
  bool ended_ = false;
};

}  // namespace game
