// The bot behind `trimorph --autoplay`: plays the current mission of a
// gameplay scene through the same virtual inputs and on-screen buttons a
// player uses. It confirms the dialogs, switches to shooting mode, turns the
// view onto the nearest target it can see, closes in, walks round what
// blocks its way, keeps out of mines and deep water, takes cover behind the
// nearest solid piece of scenery when it is hurt, and reports the outcome
// when the mission ends.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class PlaneController;

class MissionBot : public eng::Script<MissionBot> {
 public:
  void update() override;

  // Seconds to wait after the outcome before asking the run to end (0: never).
  float quitAfter = 2.0f;

  // Set once the mission has ended: "won" or "lost" (empty before), the
  // seconds from the mission's start to its end, the player's health then.
  const std::string& result() const { return outcome; }
  double secondsPlayed() const { return missionSeconds; }
  float healthAtEnd() const { return healthLeft; }

 private:
  bool pressIfReady(const char* name);
  void fight(float dt);
  eng::GameObject* chooseTarget(const eng::Vec3& from, bool& visible, eng::Vec3& aimPoint);
  bool hazardAhead(const eng::Vec3& from, const eng::Vec3& dir) const;
  void look(const eng::Vec3& from, const eng::Vec3& at, float dt);
  void release();
  bool findCover(const eng::Vec3& body, const eng::Vec3& threat, eng::Vec3& spot) const;
  // The plane: takes to the air while aircraft are left, chases them (and
  // the turrets and vehicles) and shoots them down with missile pairs; lands
  // as the robot for what is left on the ground once the sky is clear. True when it had the controls this frame.
  bool flightStep(float dt);
  void fly(PlaneController& plane, eng::GameObject& target, float dt);

  std::string outcome;
  double missionSeconds = 0.0;
  float healthLeft = 0.0f;
  double missionStart_ = -1.0;
  double endedAt_ = -1.0;
  double lastPress_ = -10.0;
  float detour_ = 0.0f;       // heading offset while walking round something, degrees
  float detourLeft_ = 0.0f;   // seconds the detour lasts
  float coverLeft_ = 0.0f;    // seconds left in cover
  eng::Vec3 coverSpot_{0.0f};
  bool goingToCover_ = false;
  float coverHealth_ = 1e9f;  // health when it last took cover
  std::vector<eng::Vec3> hazards_;  // mines and deep water to keep clear of
  bool hazardsRead_ = false;
  bool diving_ = false;  // the plane is running in at a ground target
};

}  // namespace game
