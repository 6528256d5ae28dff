/*
 * Keeps one health value for the player across a robot body and a car body, and turns either its
 * loss or an emptied objective group into a single result for the HUD. Damage comes in through
 * ReducePlayerHealth or TrapDeath, and the first to empty the health clears deadOnce, which later
 * hits and the transformation routines test. Shots and finished objectives reach GameOver through
 * delayed calls by name, and callOnce lets one result through. The robot and car flags decide
 * which body update() publishes as the player. StartMission has to run before an objective check,
 * because it fixes the group that checkAfterWait examines.
 */
#include "game/gameplay/GameManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MiniMap.h"
#include "game/gameplay/Timer.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterUserControl.h"
#include "game/player/PlayerController.h"
#include "game/player/PlaneController.h"
#include "game/host/SendMsgAndroidUtil.h"
#include "game/ui/UIManager1.h"
#include "game/gameplay/ProgressKeys.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/cameras/CamStats.h"
#include "game/cameras/DeathCam.h"
#include "game/combat/CombatEvents.h"

namespace game {

eng::SceneSingleton<GameManager> GameManager::instance;

namespace {
// A missing scene reference is a scene error: reported once, then skipped.
void missing(const char* field) {
  eng::Log::errorOnce(std::string("GameManager.") + field,
                      std::string("GameManager: the scene gives no ") + field);
}
}  // namespace

int GameManager::activeLevelIndex() const {
  // The size is cast before the subtraction, so an empty list gives -1 rather than a huge unsigned
  // number, and the max keeps the upper bound from falling below the lower one. With three groups
  // a saved 7 becomes 2; with none the result is 0, which objective() then turns down.
  const int last = static_cast<int>(objectives.size()) - 1;
  return std::clamp(eng::Prefs::getInt(keys::kActiveLevel), 0, std::max(last, 0));
}

eng::GameObject* GameManager::objective(int index, const char* when) const {
  if (index >= 0 && index < static_cast<int>(objectives.size()))
    if (eng::GameObject* g = objectives[static_cast<size_t>(index)].get()) return g;
  // An index outside the list and an empty entry both end here and return null, so callers test
  // only the pointer. The key holds the caller's word but not the index, so each caller has its
  // own report.
  eng::Log::errorOnce(std::string("GameManager.objectives.") + when,
                      "GameManager: no objective group " + std::to_string(index) + " (" + when + ")");
  return nullptr;
}

void GameManager::start() {
  instance = this;
  robot = true;
  car = false;
  gameOver = false;
  transforming = false;
  TimerRef = gameObject().getComponent<Timer>();
  UIRef = gameObject().getComponent<UIManager1>();
  miniMap = eng::engine().findObjectOfType<MiniMap>(true);
  if (eng::Slider* s = playerHealthSlider.get()) {
    s->setMaxValue(playerHealth);
    s->setValue(playerHealth);
  } else {
    missing("playerHealthSlider");
  }
  SetHealthValue();
  // Taken after SetHealthValue, which may replace the scene's health: at health level 2 the full
  // value is 150, and later hits are reported against 150 rather than the value the scene gave.
  fullHealth_ = playerHealth;
  CombatEvents::current().resetHealth();
  if (eng::GameObject* g = objective(activeLevelIndex(), "start")) g->setActive(true);
  // The body stays hidden behind the mission dialog; StartMission shows it.
  if (eng::Transform* p = player.get())
    p->gameObject().setActive(false);
  else
    missing("player");
}

void GameManager::SetHealthValue() {
  float health = 0.0f;
  switch (eng::Prefs::getInt(keys::kHealthLevel)) {
    case 1: health = 100.0f; break;
    case 2: health = 150.0f; break;
    case 3: health = 200.0f; break;
    // Any other saved level leaves the health and the bar as start() set them from the scene.
    default: return;
  }
  playerHealth = health;
  if (eng::Slider* s = playerHealthSlider.get()) {
    s->setMaxValue(health);
    s->setValue(health);
  }
}

void GameManager::update() {
  // The player is chosen again from the flags on each update, so the transformation methods only
  // flip robot and car. The car entry becomes the player as soon as the change begins, before its
  // body is active. If the matching entry is absent, the previous player stays.
  if (robot && !playyers.empty())
    player = playyers[0];
  else if (car && playyers.size() > 1)
    player = playyers[1];
  if (MiniMap* m = miniMap.get())
    if (eng::Transform* p = player.get()) m->setTarget(p);
}

std::optional<float> GameManager::probeHealth(const eng::GameObject& object) const {
  if (&object == &gameObject()) return playerHealth;
  for (const auto& body : players)
    if (body.get() == &object) return playerHealth;
  // No value means the object is not the player's; a zero could not say that, since a dead player
  // also has zero or less.
  return std::nullopt;
}

void GameManager::setLossReason(const char* reason) {
  if (lossReason_.empty()) lossReason_ = reason;
}

void GameManager::healthGone() {
  // Cleared before the event goes out, so that code run by it which asks dying() or deals more
  // damage already finds the player dead. Both callers test deadOnce first, which keeps the death
  // event to one. Ending the mission is left to them.
  deadOnce = false;
  CombatEvents::current().raise({.kind = CombatEventKind::Died, .where = std::nullopt, .amount = 0.0f});
  gameOver = true;
  DisableAllControlles();
  for (auto& b : bulletParticles)
    if (eng::GameObject* g = b.get()) g->setActive(false);
}

// Both callers come here only in the robot form, which is why the first body is the one asked for
// its PlayerController. The camera and the controls are handled separately, so a rig without a
// DeathCam still loses its crosshair.
void GameManager::deathView(const eng::Vec3& at, eng::Transform* body) {
  if (eng::Transform* rig = mainCam.get())
    if (auto* view = rig->gameObject().getComponent<DeathCam>()) view->hold(at, body);
  // Nothing is aimed or fired any more: the shooting mode's crosshair, fire
  // button and look panel go with the view.
  if (eng::GameObject* robotBody = players.empty() ? nullptr : players[0].get())
    if (auto* pc = robotBody->getComponent<PlayerController>()) {
      if (eng::RectTransform* c = pc->crossHair.get()) c->gameObject().setActive(false);
      for (const auto* r : {&pc->fireButton, &pc->touchPannal})
        if (eng::GameObject* g = r->get()) g->setActive(false);
    }
}

void GameManager::TrapDeath(const eng::Vec3& at) {
  setLossReason(kLostToMine);
  // Raised before the health is overwritten because the amount is whatever was left: at 35 health
  // the event carries 35, and only then does the health drop to 0.
  if (deadOnce && playerHealth > 0.0f)
    CombatEvents::current().raise({.kind = CombatEventKind::Hurt, .where = at, .amount = playerHealth});
  // The minimum keeps a health that is already negative, so a mine after a fatal shot does not
  // lift -20 back to 0.
  playerHealth = std::min(playerHealth, 0.0f);
  if (eng::Slider* s = playerHealthSlider.get()) s->setValue(playerHealth);
  // A player who was already dying gets no second death event or camera change.
  if (!deadOnce) return;
  healthGone();
  if (robot) deathView(at, nullptr);
}

void GameManager::ReducePlayerHealth(float damage) { ReducePlayerHealth(damage, std::nullopt); }

void GameManager::ReducePlayerHealth(float damage, std::optional<eng::Vec3> from) {
  // The health is not held at zero and keeps falling after death. With 30 left, a hit of 50 gives
  // -20.
  playerHealth -= damage;
  if (eng::Slider* s = playerHealthSlider.get()) s->setValue(playerHealth);
  // The fatal hit is still announced, since deadOnce is cleared further down in healthGone; hits
  // after it change the number and the bar only.
  if (deadOnce) {
    CombatEvents& events = CombatEvents::current();
    events.raise({.kind = CombatEventKind::Hurt, .where = from, .amount = damage});
    events.playerHealth(playerHealth, fullHealth_);
  }
  if (playerHealth > 0.0f || !deadOnce) return;
  setLossReason(kLostToDamage);
  healthGone();
  eng::Transform* p = player.get();
  // Used by both forms with different lifetimes. The template itself is never destroyed, only the
  // timed copy at the player's place.
  auto spawnBlast = [&](float lifetime) {
    if (!blast || !p) {
      missing(!p ? "player" : "blast");
      return;
    }
    eng::GameObject& copy = eng::engine().instantiate(*blast, p->position(), p->rotation());
    eng::engine().destroy(copy, lifetime);
  };
  if (car) {
    carWrecked();
    spawnBlast(0.5f);
    // The name must match one added in registerMethods. In both forms the wait outlasts the
    // explosion: 0.5 seconds of blast before 1 here, 2 before 3 for the robot.
    invoke("LoseDelay", 1.0f);
  } else if (robot) {
    if (p) {
      eng::GameObject& body = p->gameObject();
      if (eng::Animator* a = body.getComponent<eng::Animator>()) a->setTrigger("Dead");
      // The components are switched off one by one and the body stays active, so that the "Dead"
      // animation can be seen.
      if (auto* c = body.getComponent<CharacterUserControl>()) c->setEnabled(false);
      if (auto* c = body.getComponent<CharacterMovement>()) c->setEnabled(false);
      if (auto* c = body.getComponent<PlayerController>()) c->setEnabled(false);
      // The walk's capsule has no friction (root motion drives it): dead, it
      // would glide on at its last speed. It takes ground friction and falls.
      if (auto* c = body.getComponent<eng::CapsuleCollider>()) c->friction = kDeadBodyFriction;
      if (auto* rb = body.getComponent<eng::Rigidbody>()) rb->setUseGravity(true);
      // Shot down in flight: the plane stops answering and its controls go.
      if (auto* c = body.getComponent<PlaneController>(); c && c->enabled()) {
        c->DisableAllControlles();
        c->setEnabled(false);
      }
    }
    spawnBlast(2.0f);
    if (p) deathView(p->position(), p);
    invoke("LoseDelay", 3.0f);
  }
}

// A transformation still under way could bring controls back after this, so both routines check
// deadOnce before they show any.
void GameManager::DisableAllControlles() {
  for (auto& c : disableControlles)
    if (eng::GameObject* g = c.get()) g->setActive(false);
}

// These two fix the result, as a delayed call by name hands over no argument.
void GameManager::LoseDelay() { GameOver(false); }
void GameManager::WinDelay() { GameOver(true); }

void GameManager::GameOver(bool status) {
  if (!callOnce) return;
  // Spent before the HUD is called, and spent even if there is no HUD. A win and a loss may both
  // be pending: if the last target's win is due in 3 seconds and the car is wrecked 1 second
  // later, the loss arrives at 2 seconds and the win is dropped.
  callOnce = false;
  if (UIManager1* ui = UIRef.get())
    ui->GameOverUI(status);
  else
    missing("UIManager1");
}

void GameManager::ActiveMissionDailog(int missionObj, const std::string& missionDesc) {
  // Holds the zone's number only while the dialog is up: declining sets it to 0, and StartMission
  // replaces it with the saved level's index.
  currentMissionNumb = missionObj;
  if (eng::Text* t = missionText.get()) t->text = missionDesc; else missing("missionText");
  if (eng::GameObject* d = missionDailog.get()) d->setActive(true); else missing("missionDailog");
  // Game time runs at a hundredth of its speed rather than stopping. Each way out of the dialog
  // has to restore 1, as DeActiveMissionDailog and StartMission do.
  eng::Time::setTimeScale(0.01f);
}

void GameManager::DeActiveMissionDailog() {
  currentMissionNumb = 0;
  if (eng::Text* t = missionText.get()) t->text = " "; else missing("missionText");
  if (eng::GameObject* d = missionDailog.get()) d->setActive(false); else missing("missionDailog");
  eng::Time::setTimeScale(1.0f);
  if (SendMsgAndroidUtil* host = SendMsgAndroidUtil::Instance()) host->ClickSelectBtn("DeActiveMissionDailog");
}

void GameManager::StartMission() {
  eng::Transform* p = player.get();
  if (p) p->gameObject().setActive(true); else missing("player");
  if (eng::GameObject* d = missionDailog.get()) d->setActive(false); else missing("missionDailog");
  eng::Time::setTimeScale(1.0f);
  if (eng::GameObject* t = timerObj.get()) t->setActive(true); else missing("timerObj");
  // The mission played comes from the saved level, not from the number the dialog was opened with,
  // and checkAfterWait looks up the same group later.
  currentMissionNumb = activeLevelIndex();
  eng::GameObject* group = objective(currentMissionNumb, "StartMission");
  LevelStats* stats = group ? group->getComponent<LevelStats>() : nullptr;
  if (group) group->setActive(true);
  if (group && !stats) missing("LevelStats");
  // Each absent piece is reported by itself and the rest goes on, so a mission without a Timer
  // still places the player.
  if (stats) {
    if (Timer* timer = TimerRef.get()) {
      timer->StartTimer(stats->levelTime);
      if (eng::Slider* s = timer->timeSlider.get()) s->setMaxValue(stats->levelTime);
    } else {
      missing("Timer");
    }
    if (eng::Transform* at = stats->playerPos.get()) {
      if (p) {
        p->setPosition(at->position());
        p->setRotation(at->rotation());
      }
    } else {
      missing("playerPos");
    }
  }
  if (eng::GameObject* z = missionStartPoints.get()) z->setActive(false); else missing("missionStartPoints");
  // Hides the missile controls of both forms. PositioningDelay1 brings the car's pair back only
  // when the saved value is 1.
  if (eng::Prefs::getInt(keys::kBazokaActivated) == 0)
    for (auto* r : {&playerMissileBtn, &carMissileBtn, &carMissileGun})
      if (eng::GameObject* g = r->get()) g->setActive(false);
}

void GameManager::updateSubObjective() {
  // Dropping the pending check makes a burst of kills end in one check, 2 seconds after the last:
  // kills at 0 and 1.5 seconds are checked at 3.5.
  cancelInvoke("checkAfterWait");
  invoke("checkAfterWait", 2.0f);
}

void GameManager::checkAfterWait() {
  eng::GameObject* group = objective(currentMissionNumb, "check");
  // A target counts until it has left the group's children; being dead is not enough. An absent
  // group never counts as a finished mission.
  if (!group || group->transform().childCount() > 0) return;
  // The clock is told to stop before the 3 seconds of delay, during which it could otherwise still
  // run out.
  if (Timer* timer = TimerRef.get()) timer->stop = true;
  invoke("WinDelay", 3.0f);
}

// ---- The car ----------------------------------------------------------------

namespace {
// Index 0 is the robot and 1 the car. A short list and an empty entry both give null.
eng::GameObject* body(const std::vector<eng::Ref<eng::GameObject>>& players, size_t i) {
  return i < players.size() ? players[i].get() : nullptr;
}
// An empty reference and an absent component both come back as null, so one test covers them.
template <class T>
T* on(const eng::Ref<eng::GameObject>& g) {
  return g ? g->getComponent<T>() : nullptr;
}
void place(eng::GameObject& what, const eng::Transform& at) {
  what.transform().setPositionAndRotation(at.position(), at.rotation());
}
}  // namespace

void GameManager::CarTransforming() {
  if (transforming) return;
  eng::GameObject* robotBody = body(players, 0);
  eng::GameObject* model = animatedRobot.get();
  // Everything the change needs is checked before any flag moves, so a refusal leaves the robot
  // form untouched.
  if (!robotBody || !body(players, 1) || !model) {
    missing(!model ? "animatedRobot" : "players");
    return;
  }
  // Stays true for as long as the car form lasts, not just for the animation, and so admits the
  // two changes only in turn.
  transforming = true;
  robot = false;
  car = true;
  robotBody->setActive(false);
  // The model takes the robot's pose before it is shown, so the animation begins where the robot
  // stood.
  place(*model, robotBody->transform());
  model->setActive(true);
  if (eng::Animator* a = playerAnimator.get()) a->setTrigger("Car"); else missing("playerAnimator");
  startRoutine(PositioningDelay1());
}

// Runs beside the animation: the camera turns to the car at 0.65 seconds, the real car replaces
// the model at 0.87, and the driving camera gets its target at 0.97.
eng::Routine GameManager::PositioningDelay1() {
  co_await eng::waitSeconds(0.65f);
  if (auto* follow = on<eng::SmoothFollow>(driveCamera)) follow->target = carCam;
  co_await eng::waitSeconds(0.22f);
  eng::GameObject* carBody = body(players, 1);
  if (eng::GameObject* model = animatedRobot.get()) {
    // The car takes the pose of animatedCar before the model is hidden and the car shown, so the
    // swap happens in place.
    if (carBody)
      if (eng::GameObject* at = animatedCar.get()) place(*carBody, at->transform());
    model->setActive(false);
  }
  if (carBody) carBody->setActive(true);
  if (eng::GameObject* g = robotController.get()) g->setActive(false);
  // A player who died while the car formed gets no controls back.
  if (eng::GameObject* g = carController.get()) g->setActive(deadOnce);
  if (deadOnce && eng::Prefs::getInt(keys::kBazokaActivated) == 1)
    for (auto* r : {&carMissileBtn, &carMissileGun})
      if (eng::GameObject* g = r->get()) g->setActive(true);
  // Both camera components sit on driveCamera, so one is switched on and the other off to keep
  // them from steering it together.
  if (auto* drive = on<eng::VehicleCamera>(driveCamera)) drive->setEnabled(true); else missing("driveCamera");
  if (auto* follow = on<eng::SmoothFollow>(driveCamera)) follow->setEnabled(false);
  co_await eng::waitSeconds(0.1f);
  if (auto* drive = on<eng::VehicleCamera>(driveCamera))
    if (carBody) drive->playerCar = &carBody->transform();
}

void GameManager::RobotTransforming() {
  if (!transforming) return;
  eng::GameObject* carBody = body(players, 1);
  eng::GameObject* model = animatedRobot.get();
  if (!carBody || !body(players, 0) || !model) {
    missing(!model ? "animatedRobot" : "players");
    return;
  }
  transforming = false;
  robot = true;
  car = false;
  carBody->setActive(false);
  // The car's controls go with the car, as the robot's go with the robot:
  // nothing on screen stays that could not act during the unfolding.
  if (eng::GameObject* g = carController.get()) g->setActive(false);
  // The robot stands up where the car stands, upright whatever the car's
  // pitch and roll on the slope it was left on.
  const eng::Transform& c = carBody->transform();
  // Only the heading is kept: a car at pitch 12, heading 90 and roll -5 gives a robot at 0, 90, 0.
  model->transform().setPositionAndRotation(c.position(), eng::fromEuler(0.0f, c.eulerAngles().y, 0.0f));
  model->setActive(true);
  if (eng::Animator* a = playerAnimator.get()) a->setTrigger("Robot"); else missing("playerAnimator");
  // The car body is now inactive, so the driving camera watches animatedCar until
  // PositioningDelay2 hands the view back to the follow camera.
  if (auto* drive = on<eng::VehicleCamera>(driveCamera))
    if (eng::GameObject* at = animatedCar.get()) drive->playerCar = &at->transform();
  startRoutine(PositioningDelay2());
}

eng::Routine GameManager::PositioningDelay2() {
  co_await eng::waitSeconds(1.5f);
  eng::GameObject* robotBody = body(players, 0);
  if (eng::GameObject* model = animatedRobot.get()) {
    if (robotBody) place(*robotBody, model->transform());
    model->setActive(false);
  }
  if (robotBody) robotBody->setActive(true);
  // Stays hidden for a player who died during the change.
  if (eng::GameObject* g = robotController.get()) g->setActive(deadOnce);
  if (eng::GameObject* g = carController.get()) g->setActive(false);
  // Dying in the car form leaves the robot's PlayerController enabled, so it is switched off here
  // when that body returns.
  if (!deadOnce)
    if (auto* pc = robotBody ? robotBody->getComponent<PlayerController>() : nullptr) pc->setEnabled(false);
  if (auto* follow = on<eng::SmoothFollow>(driveCamera)) {
    follow->setEnabled(true);
    follow->target = normalCamPos;
  }
  if (auto* drive = on<eng::VehicleCamera>(driveCamera)) drive->setEnabled(false);
  co_await eng::waitSeconds(0.1f);
  if (auto* drive = on<eng::VehicleCamera>(driveCamera))
    if (robotBody) drive->playerCar = &robotBody->transform();
}

void GameManager::ChangeCamTarget(eng::Transform& target) {
  // This works on mainCam, whereas the changes of form work on driveCamera.
  eng::Transform* rig = mainCam.get();
  auto* follow = rig ? rig->gameObject().getComponent<eng::SmoothFollow>() : nullptr;
  if (!follow) return;
  follow->target = &target;
  if (const CamStats* stats = target.gameObject().getComponent<CamStats>()) {
    follow->distance = stats->distance;
    follow->height = stats->height;
    follow->rotationDamping = stats->rotationDamping;
    follow->heightDamping = stats->heightDamping;
  }
}

// A wrecked car is driven no more while its explosion burns.
void GameManager::carWrecked() {
  // Only the controls are cut; the car body stays active, so the wreck remains in view.
  if (eng::GameObject* carBody = body(players, 1))
    if (auto* drive = carBody->getComponent<eng::VehicleController>()) drive->setControlsEnabled(false);
}

void GameManager::ChangeCamTargetNamed(std::string_view targetName) {
  // Registered under the name "ChangeCamTarget" for bindings that can pass only text. A name that
  // finds no object leaves the camera as it is.
  if (eng::GameObject* g = eng::engine().find(targetName)) ChangeCamTarget(g->transform());
}

}  // namespace game
