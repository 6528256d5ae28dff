// The settings of one mission, carried by its objective group (the object
// whose direct children are the mission's targets).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class LevelStats : public eng::Script<LevelStats, eng::Component> {
 public:
  float levelTime = 0.0f;            // countdown length in seconds
  std::string levelInstructions;     // typed out by the help dialog
  eng::Ref<eng::Transform> playerPos;  // where the body is put at mission start
};

}  // namespace game
