// A mission trigger zone: the player's body entering it offers the zone's
// mission through the gameplay manager's mission dialog. (The manager's own
// StartMission operation is what begins the mission.)
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class StartMission : public eng::Script<StartMission> {
 public:
  std::string missionText;  // shown in the mission dialog
  int missionNumb = 0;      // handed to the manager with the text

  void onTriggerEnter(eng::Collider& other) override;
  // What an entering object does: only one tagged "Player" is offered the mission.
  void entered(const eng::GameObject& other);
};

}  // namespace game
