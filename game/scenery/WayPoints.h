// Carries its object round a closed loop of waypoints at a steady speed,
// turning smoothly towards the next one and keeping level (so it keeps its
// height whatever the waypoints'). A waypoint is a trigger zone tagged
// "WayPoint": meeting one not yet met this lap moves the loop on by one;
// after the last the lap starts again at the first.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class WayPoints : public eng::Script<WayPoints> {
 public:
  void start() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
  void ChangeTarget();

  std::vector<eng::Ref<eng::Transform>> wayPoints;  // the loop, in travel order
  float speed = 0.0f;          // metres per second; also scales the turn rate
  float rotationSpeed = 0.0f;  // turn-rate factor
  bool move = true;
  int currentTargetIndex = 0;
  eng::Ref<eng::Transform> currentTarget;

  size_t coveredCount() const { return coverdWayPoints.size(); }

 private:
  eng::Quat targetRotation{1, 0, 0, 0};
  std::vector<eng::Ref<eng::Transform>> coverdWayPoints;
};

}  // namespace game
