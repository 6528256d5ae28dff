/*
 * Passes the zone's mission number and text to the live GameManager when a player-tagged object
 * enters; without a manager, the entry does nothing.
 */
#include "game/gameplay/StartMission.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Tags.h"

namespace game {

void StartMission::onTriggerEnter(eng::Collider& other) { entered(other.gameObject()); }

void StartMission::entered(const eng::GameObject& other) {
  if (!other.compareTag(tags::kPlayer)) return;
  if (GameManager* gm = GameManager::instance.get()) gm->ActiveMissionDailog(missionNumb, missionText);
}

}  // namespace game
