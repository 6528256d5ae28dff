// The bot behind `trimorph --autoplay`: plays the current mission of a
// gameplay scene through the same virtual inputs and on-screen buttons a
// player uses. It confirms the dialogs, switches to shooting mode, turns the
// view onto the nearest target it can see, closes in, walks round what
// blocks its way, keeps out of mines and deep water, takes cover behind the
// nearest solid piece of scenery when it is hurt, and reports the outcome
// when the mission ends. It takes the forms the mission's instructions name
// (data/missions.json `forms`): the car for a car mission, and where the
// robot is named too, against five enemy guns or more or a far-off first
// target (its part below); the plane for aircraft.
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
  // The forms it fought the mission in, in the order it first took each:
  // "robot" (once it fires on foot), "car", "plane".
  const std::vector<std::string>& formsUsed() const { return forms_; }

 private:
  bool pressIfReady(const char* name);
  void fight(float dt);
  struct TargetRule;
  eng::GameObject* pickTarget(const eng::Vec3& from, bool& visible, eng::Vec3& aimPoint, const TargetRule& rule) const;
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

  // ---- The car: ground targets are fought from the car, which closes in
  // fast and faces each target with both guns, and fires its missile at
  // armoured ones; aircraft are left to the robot's other forms.
  bool wantsCar(const eng::Vec3& from);
  // The forms the current mission's instructions name (empty: not said).
  const std::vector<std::string>& missionForms();
  std::vector<std::string> namedForms_;
  int formsOf_ = -1;
  void driveCar(float dt);
  eng::GameObject* chooseGroundTarget(const eng::Vec3& from, bool& visible, eng::Vec3& aimPoint) const;
  bool hazardWithin(const eng::Vec3& from, const eng::Vec3& dir, float ahead, float width) const;
  void releaseCar();
  float carDetour_ = 0.0f;      // heading offset while driving round something, degrees
  float carDetourLeft_ = 0.0f;  // seconds it lasts
  float carStuck_ = 0.0f;       // seconds with the throttle down and no speed
  float carReverseLeft_ = 0.0f; // seconds of backing out
  float carOverTarget_ = 0.0f;  // seconds laid on the target with neither gun's ray meeting it
  float carForwardLeft_ = 0.0f; // seconds of pulling forward out of a reverse
  eng::Ref<eng::GameObject> carTarget_;

  void noteForm();
  std::vector<std::string> forms_;
  std::string outcome;
  double missionSeconds = 0.0;
  float healthLeft = 0.0f;
  double missionStart_ = -1.0;
  float hesitation_ = 0.0f;   // seconds before the first move
  float steadiness_ = 10.0f;  // share of the aim error the view takes a second
  double endedAt_ = -1.0;
  double lastPress_ = -10.0;
  double airProgressAt_ = 0.0;
  float airHealth_ = 1e30f;
  bool skyFromGround_ = false;  // the plane gave up on the aircraft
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
