// The owner of a gameplay scene: the player's health and its bar, the
// player's death, the one end of the game (win or loss) passed to the HUD,
// which body is the player now, and the mission flow: the mission dialog of
// the trigger zones, the start of the mission and the objective check after
// every target's death. Other components reach it through `instance`, the
// running engine's scene singleton for this class.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/HealthHolder.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {
class Animator;
}

namespace game {

class Timer;
class UIManager1;
class MiniMap;

class GameManager : public eng::Script<GameManager>, public eng::HealthHolder {
 public:
  eng::Ref<eng::Transform> player;      // the body the player controls now
  float playerHealth = 100.0f;
  eng::Ref<eng::Slider> playerHealthSlider;
  eng::Ref<eng::Transform> mainCam;
  static eng::SceneSingleton<GameManager> instance;  // the scene's manager, set when it starts
  std::vector<eng::Ref<eng::GameObject>> disableControlles;
  eng::Ref<eng::GameObject> missionDailog;
  eng::Ref<eng::Text> missionText;
  eng::Ref<eng::GameObject> timerObj;
  eng::Ref<eng::GameObject> missionStartPoints;
  eng::Ref<eng::GameObject> blast;       // explosion template spawned where the player dies
  std::vector<eng::Ref<eng::GameObject>> objectives;  // one objective group per mission index
  std::vector<eng::Ref<eng::GameObject>> players;     // robot body, car body
  // Used by the change of form.
  eng::Ref<eng::GameObject> robotController, carController, driveCamera, animatedRobot, animatedCar;
  eng::Ref<eng::Transform> carCam, normalCamPos;
  bool robot = true;  // robot body in use (on foot or flying)
  bool car = false;   // car body in use
  eng::Ref<eng::GameObject> carMissileBtn, playerMissileBtn, carMissileGun;
  std::vector<eng::Ref<eng::GameObject>> bulletParticles;
  bool gameOver = false;  // the player died or the countdown ran out
  std::vector<eng::Ref<eng::Transform>> playyers;  // robot body, car body

  void start() override;
  void update() override;

  void ReducePlayerHealth(float damage);
  // The same, told where the shot came from (the hurt cue points there).
  void ReducePlayerHealth(float damage, std::optional<eng::Vec3> from);
  static constexpr float kDeadBodyFriction = 0.8f;  // a fallen robot's capsule on the ground
  // The player's health, for this object and for either of the player's
  // bodies: the player has one health whatever the form.
  std::optional<float> probeHealth(const eng::GameObject& object) const override;
  // Only the first call of a scene reaches the HUD.
  void GameOver(bool status);
  // Why a mission was lost, for the lose dialog: the first cause given holds.
  static constexpr const char* kLostToMine = "Destroyed by a mine";
  static constexpr const char* kLostToTime = "Time is up";
  static constexpr const char* kLostToDamage = "Destroyed";
  void setLossReason(const char* reason);
  const std::string& lossReason() const { return lossReason_; }
  // A trap blew up under the player at `at`: nothing is left of the health,
  // the controls go, and the camera lets go of the body to hold on the blast
  // (the trap hides the body and ends the mission itself).
  void TrapDeath(const eng::Vec3& at);
  void ActiveMissionDailog(int missionObj, const std::string& missionDesc);
  void DeActiveMissionDailog();
  void StartMission();
  void updateSubObjective();
  // Points the follow camera of `mainCam` at `target` with the camera
  // settings of the CamStats on it (a target without one keeps them).
  void ChangeCamTarget(eng::Transform& target);

  // ---- The car: the changes between the robot body and the car body.
  eng::Ref<eng::Animator> playerAnimator;  // the transformation model's: "Car" and "Robot"
  // Bound to the car button of the robot's controls and to the robot button
  // of the car's; each refuses while the other form's change cannot start.
  void CarTransforming();
  void RobotTransforming();
  // The car form is active: from the start of the change into the car until
  // the start of the change back.
  bool carFormActive() const { return transforming; }

  int missionNumber() const { return currentMissionNumb; }
  bool dying() const { return !deadOnce; }
  bool endShown() const { return !callOnce; }
  // The objective group index the saved "ActiveLevel" plays: past the list
  // (10 after the last win) it is the last mission.
  int activeLevelIndex() const;

  static void registerMethods(eng::MethodsOf<GameManager>& m) {
    m.add("LoseDelay", &GameManager::LoseDelay);
    m.add("WinDelay", &GameManager::WinDelay);
    m.add("checkAfterWait", &GameManager::checkAfterWait);
    m.add("DeActiveMissionDailog", &GameManager::DeActiveMissionDailog);
    m.add("StartMission", &GameManager::StartMission);
    m.add("updateSubObjective", &GameManager::updateSubObjective);
    m.add("CarTransforming", &GameManager::CarTransforming);
    m.add("RobotTransforming", &GameManager::RobotTransforming);
    m.add("ChangeCamTarget", &GameManager::ChangeCamTargetNamed);
  }

 private:
  void SetHealthValue();
  void DisableAllControlles();
  void LoseDelay();
  void WinDelay();
  void checkAfterWait();
  void ChangeCamTargetNamed(std::string_view targetName);  // a scene binding names the target object
  eng::GameObject* objective(int index, const char* when) const;
  eng::Routine PositioningDelay1();
  eng::Routine PositioningDelay2();
  void carWrecked();
  void healthGone();
  // The rig leaves the player's body for the death view (not the car's wreck,
  // which its own camera keeps in sight).
  void deathView(const eng::Vec3& at, eng::Transform* body);
  std::string lossReason_;

  bool deadOnce = true;
  float fullHealth_ = 100.0f;  // the health the mission started with: the low mark is a share of it
  bool callOnce = true;
  int currentMissionNumb = 0;
  eng::Ref<Timer> TimerRef;
  eng::Ref<UIManager1> UIRef;
  bool transforming = false;
  eng::Ref<MiniMap> miniMap;
};

}  // namespace game
