// A slow flight around the map for the screens in front of the missions: the
// camera circles `center` at `radius` and `height`, looking ahead and a
// little down, `degreesPerSecond` around the circle.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MapFlyOver : public eng::Script<MapFlyOver> {
 public:
  eng::Vec3 center{0.0f};
  float radius = 150.0f;
  float height = 45.0f;
  float degreesPerSecond = 4.0f;
  float startDegrees = 0.0f;

  void start() override;
  void update() override;

 private:
  void place(float degrees);
  float angle_ = 0.0f;
};

}  // namespace game
