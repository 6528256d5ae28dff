// Hands a pooled copy back to its pool a set time after each time it is
// taken up (a blast that has played out). CopyPool adds it to the copies it
// is asked to take back by time.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PoolTimer : public eng::Script<PoolTimer> {
 public:
  void onEnable() override;
  void update() override;

  float seconds = 2.0f;

 private:
  double takenAt_ = 0.0;
};

}  // namespace game
