// A timed switch: `mPlaySceneInSeconds` seconds of game time after it starts
// it loads the scene at build index `mNextScene`, at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class StartNextScene : public eng::Script<StartNextScene> {
 public:
  int mNextScene = 1;
  float mPlaySceneInSeconds = 6.0f;

  void start() override;

 private:
  eng::Routine Wait();
};

}  // namespace game
