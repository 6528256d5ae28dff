#include "game/player/MissionBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/camerarig/TouchLook.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Damage.h"
#include "game/combat/DestroyPlayer.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/HitScript.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MissionData.h"
#include "game/gameplay/Timer.h"
#include "game/player/CarController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlaneController.h"
#include "game/scenery/WayPoints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/scenes/GameMap.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/Tags.h"

namespace game {
namespace {
constexpr auto kBot = eng::InputSource::Bot;
constexpr float kEngageDistance = 32.0f;  // closes in to about this
constexpr float kFireCone = 2.5f;         // degrees off the target that still fire
constexpr float kSkyElevation = 34.0f;    // degrees up at most, for an aircraft
constexpr double kFruitlessChase = 40.0;  // seconds in the air without a hit
}  // namespace

bool MissionBot::pressIfReady(const char* name) {
  eng::GameObject* go = eng::engine().find(name);
  if (!go || eng::Time::time() - lastPress_ < 0.25) return false;
  for (eng::Component* c : go->components())
    if (auto* p = dynamic_cast<eng::Pressable*>(c); p && p->interactable()) {
      p->press();
      lastPress_ = eng::Time::time();
      return true;
    }
  return false;
}

void MissionBot::release() {
  eng::Input& in = eng::input();
  in.setButton(inputs::kFireBullets, kBot, false);
  in.setAxis(inputs::kVertical, kBot, 0.0f);
  in.setAxis(inputs::kHorizontal, kBot, 0.0f);
  releaseCar();
  in.setAxis(inputs::kPlaneThrottle, kBot, 0.0f);  // the plane's
}

void MissionBot::update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  const double now = eng::Time::time();
  if (!outcome.empty()) {
    release();
    if (quitAfter > 0.0f && now - endedAt_ > quitAfter) eng::engine().quitRequested = true;
    return;
  }
  auto shown = [](const char* n) {
    eng::GameObject* g = eng::engine().findAny(n);
    return g && g->activeInHierarchy();
  };
  if (shown("gameWinDailog") || shown("gameLoseDailog")) {
    outcome = shown("gameWinDailog") ? "won" : "lost";
    endedAt_ = now;
    missionSeconds = missionStart_ >= 0 ? now - missionStart_ : 0.0;
    healthLeft = gm->playerHealth;
    std::printf("Autoplay: mission %d %s in %.1f s with %.0f health left\n", gm->missionNumber() + 1,
                outcome.c_str(), missionSeconds, healthLeft);
    std::string forms;
    for (const std::string& f : forms_) forms += (forms.empty() ? "" : ", ") + f;
    std::printf("Autoplay: forms used: %s\n", forms.c_str());
    std::fflush(stdout);
    return;
  }
  // The opening dialogs: the story's OK, then the instructions' OK.
  if (pressIfReady("storyOkBtn") || pressIfReady("okBtn") || pressIfReady("BazokaOK")) return;
  Timer* timer = gm->gameObject().getComponent<Timer>();
  if (!timer || timer->stop || gm->gameOver) {
    release();
    return;
  }
  if (missionStart_ < 0) {
    missionStart_ = now;
    // Each run's own hand (from --seed): a moment to take in the scene
    // before the first move, and how quickly the view follows the aim.
    hesitation_ = eng::Random::range(0.0f, 1.5f);
    steadiness_ = eng::Random::range(7.0f, 12.0f);
  }
  if (now - missionStart_ < hesitation_) {
    release();
    return;
  }
  noteForm();
  fight(eng::Time::deltaTime());
}

void MissionBot::noteForm() {
  GameManager* gm = GameManager::instance.get();
  eng::Transform* body = gm->player.get();
  if (!body || !body->gameObject().activeInHierarchy()) return;
  const char* form = nullptr;
  if (gm->car) {
    form = "car";
  } else if (auto* plane = body->gameObject().getComponent<PlaneController>(); plane && plane->enabled()) {
    form = "plane";
  } else if (auto* pc = body->gameObject().getComponent<PlayerController>();
             pc && pc->enabled() && eng::input().getButton(inputs::kFireBullets)) {
    form = "robot";  // counted once it fights on foot, not for the walk to a change button
  }
  if (form && std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

bool MissionBot::hazardAhead(const eng::Vec3& from, const eng::Vec3& dir) const {
  for (const eng::Vec3& h : hazards_) {
    const eng::Vec3 d = h - from;
    const float along = glm::dot(eng::Vec3(d.x, 0, d.z), dir);
    if (along < 0.0f || along > 7.0f) continue;
    const eng::Vec3 side = eng::Vec3(d.x, 0, d.z) - dir * along;
    if (glm::length(side) < 3.5f) return true;
  }
  return false;
}

// How the bot picks its next target: on foot every target counts and a
// vehicle is aimed just above its gun; from the car only live ground guns
// count, aimed at the gun itself, and a hidden one is passed over less.
struct MissionBot::TargetRule {
  bool groundOnly;      // skip aircraft and guns already dead
  float gunLift;        // metres above a vehicle's gun to aim at
  float hiddenPenalty;  // metres added to the distance of a target out of sight
};

eng::GameObject* MissionBot::pickTarget(const eng::Vec3& from, bool& visible, eng::Vec3& aimPoint,
                                        const TargetRule& rule) const {
  GameManager* gm = GameManager::instance.get();
  const int index = gm->missionNumber();
  eng::GameObject* group =
      index >= 0 && index < static_cast<int>(gm->objectives.size()) ? gm->objectives[static_cast<size_t>(index)].get() : nullptr;
  if (!group) return nullptr;
  eng::GameObject* best = nullptr;
  float bestScore = 1e30f;
  for (eng::Transform* t : group->transform().children()) {
    eng::GameObject& target = t->gameObject();
    if (!target.activeInHierarchy() || target.compareTag(tags::kFinished)) continue;
    if (rule.groundOnly && target.getComponent<PlaneScript>()) continue;
    eng::Vec3 aim = target.transform().position() + eng::Vec3(0, 1.1f, 0);
    if (EnemyFireGrounded* gun = vehicleShooter(target)) {
      if (rule.groundOnly && gun->isDead()) continue;
      aim = gun->transform().position() + eng::Vec3(0, rule.gunLift, 0);
    } else if (auto* shooter = target.getComponent<EnemyFireGrounded>();
               rule.groundOnly && shooter && shooter->isDead()) {
      continue;
    }
    eng::RaycastHit hit;
    const bool seen = eng::Physics::linecast(from, aim, hit) && hit.gameObject() &&
                      (hit.gameObject() == &target || hit.gameObject()->transform().isChildOf(&target.transform()));
    // Visible targets first, then the nearest.
    const float score = glm::length(aim - from) + (seen ? 0.0f : rule.hiddenPenalty);
    if (score < bestScore) {
      bestScore = score;
      best = &target;
      visible = seen;
      aimPoint = aim;
    }
  }
  return best;
}

eng::GameObject* MissionBot::chooseTarget(const eng::Vec3& from, bool& visible, eng::Vec3& aimPoint) {
  return pickTarget(from, visible, aimPoint, {false, 0.4f, 200.0f});
}

void MissionBot::look(const eng::Vec3& from, const eng::Vec3& at, float dt) {
  GameManager* gm = GameManager::instance.get();
  eng::Transform* rig = gm->mainCam.get();
  if (!rig) return;
  auto* lookComponent = rig->gameObject().getComponent<eng::TouchLook>();
  const float sensitivity = lookComponent ? std::max(0.01f, lookComponent->sensitivity) : 1.0f;
  const eng::Vec3 d = at - from;
  const float wantYaw = std::atan2(d.x, d.z) * eng::kRad2Deg + detour_;
  const float wantPitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * eng::kRad2Deg;
  const eng::Vec3 e = rig->eulerAngles();
  const float yawErr = eng::deltaAngle(e.y, wantYaw);
  const float pitchErr = eng::deltaAngle(e.x, wantPitch);
  // A steady hand: a share of the error each frame, no more than a fast swipe.
  const float k = std::min(1.0f, steadiness_ * dt);
  eng::input().addAxisDelta(inputs::kMouseX, std::clamp(yawErr * k, -12.0f, 12.0f) / sensitivity);
  eng::input().addAxisDelta(inputs::kMouseY, -std::clamp(pitchErr * k, -8.0f, 8.0f) / sensitivity);
}

bool MissionBot::findCover(const eng::Vec3& body, const eng::Vec3& threat, eng::Vec3& spot) const {
  // Solid, waist-high scenery near by; the spot is on its far side from the threat.
  std::vector<eng::BoxCollider*> boxes;
  eng::engine().findObjectsOfType(boxes);
  float best = 14.0f;
  bool found = false;
  for (eng::BoxCollider* b : boxes) {
    eng::GameObject& g = b->gameObject();
    if (b->isTrigger || g.layer() != layers::kScenery || b->attachedRigidbody()) continue;
    eng::Vec3 lo, hi;
    b->bounds(lo, hi);
    const eng::Vec3 extent = hi - lo;
    if (extent.y < 1.0f || extent.y > 12.0f || std::max(extent.x, extent.z) > 30.0f) continue;
    const eng::Vec3 centre = (lo + hi) * 0.5f;
    const float d = glm::length(eng::Vec3(centre.x - body.x, 0, centre.z - body.z));
    if (d >= best) continue;
    const eng::Vec3 away = eng::normalizeOrZero({centre.x - threat.x, 0, centre.z - threat.z});
    const eng::Vec3 candidate = centre + away * (0.5f * std::max(extent.x, extent.z) + 1.6f);
    if (hazardAhead(body, eng::normalizeOrZero(candidate - body))) continue;
    best = d;
    spot = candidate;
    found = true;
  }
  return found;
}

void MissionBot::fight(float dt) {
  GameManager* gm = GameManager::instance.get();
  eng::Transform* body = gm->player.get();
  eng::Transform* rig = gm->mainCam.get();
  PlayerController* pc = body ? body->gameObject().getComponent<PlayerController>() : nullptr;
  if (gm->car) {
    driveCar(dt);
    return;
  }
  if (flightStep(dt)) return;  // the plane
  if (!body || !rig || !pc || !pc->isActiveAndEnabled()) {
    release();
    return;
  }
  if (!hazardsRead_) {
    hazardsRead_ = true;
    std::vector<HitScript*> mines;
    eng::engine().findObjectsOfType(mines);
    for (HitScript* m : mines) hazards_.push_back(m->transform().position());
    std::vector<DestroyPlayer*> deadly;
    eng::engine().findObjectsOfType(deadly);
    for (DestroyPlayer* d : deadly)
      if (auto* box = d->gameObject().getComponent<eng::BoxCollider>()) {
        // Sample the volume's footprint every few metres.
        const eng::Vec3 size = box->size();
        const eng::Transform& t = d->transform();
        for (float x = -size.x * 0.5f; x <= size.x * 0.5f; x += 3.0f)
          for (float z = -size.z * 0.5f; z <= size.z * 0.5f; z += 3.0f) hazards_.push_back(t.transformPoint({x, 0, z}));
      }
  }
  if (!pc->inShootingMode() && wantsCar(body->position())) {
    release();
    pressIfReady("carBtn");
    return;
  }
  if (!pc->inShootingMode()) {
    release();
    pressIfReady("fireModeBtn");
    return;
  }
  eng::Input& in = eng::input();
  bool visible = false;
  eng::Vec3 aim{0};
  const eng::Vec3 eye = rig->position();
  eng::GameObject* target = chooseTarget(eye, visible, aim);
  if (!target) {
    release();
    return;
  }
  // Hurt: into cover behind the nearest solid scenery, away from the shooter.
  if (!goingToCover_ && coverLeft_ <= 0.0f && gm->playerHealth < 70.0f && gm->playerHealth <= coverHealth_ - 12.0f &&
      findCover(body->position(), aim, coverSpot_)) {
    goingToCover_ = true;
    coverHealth_ = gm->playerHealth;
  }
  if (goingToCover_) {
    const eng::Vec3 to{coverSpot_.x - body->position().x, 0, coverSpot_.z - body->position().z};
    if (glm::length(to) < 1.2f) {
      goingToCover_ = false;
      coverLeft_ = 2.5f;
    } else {
      look(eye, eye + to, dt);
      const float facing = eng::angleBetween(eng::Vec3(rig->forward().x, 0, rig->forward().z), to);
      in.setAxis(inputs::kVertical, kBot, facing < 30.0f ? 1.0f : 0.0f);
      in.setButton(inputs::kFireBullets, kBot, false);
      return;
    }
  }
  if (coverLeft_ > 0.0f) {  // crouched behind it, the view on the threat
    coverLeft_ -= dt;
    look(eye, aim, dt);
    in.setAxis(inputs::kVertical, kBot, 0.0f);
    in.setKey(inputs::kKeyCrouch, coverLeft_ > 0.0f);
    in.setButton(inputs::kFireBullets, kBot, false);
    return;
  }
  look(eye, aim, dt);

  const eng::Vec3 flat{aim.x - body->position().x, 0, aim.z - body->position().z};
  const float distance = glm::length(flat);
  const eng::Vec3 heading = rig->forward();
  const eng::Vec3 walkDir = eng::normalizeOrZero({heading.x, 0, heading.z});
  const float aimError = eng::angleBetween(heading, aim - eye);

  // Close in while the target is far or hidden; go round what blocks the way.
  float stick = 0.0f;
  // An aircraft from the ground: far enough back that it stays under the
  // highest the view looks up.
  const bool skyTarget = target->getComponent<PlaneScript>() != nullptr;
  const float standBack = (aim.y - body->position().y) / std::tan(glm::radians(kSkyElevation));
  if (skyTarget && distance < standBack) {
    stick = -1.0f;
  } else if (skyTarget) {
    stick = 0.0f;
  } else if (distance > kEngageDistance || !visible) {
    stick = 1.0f;
    eng::RaycastHit block;
    const eng::Vec3 chest = body->position() + eng::Vec3(0, 1.2f, 0);
    if (detourLeft_ <= 0.0f && (eng::Physics::raycast(chest, walkDir, block, 4.0f, layers::kSceneryMask) || hazardAhead(body->position(), walkDir))) {
      // Go round on the side that is clearer, and keep to it for a while.
      auto clearance = [&](float degrees) {
        const eng::Vec3 dir = eng::fromEuler(0, degrees, 0) * walkDir;
        eng::RaycastHit probe;
        float free = eng::Physics::raycast(chest, dir, probe, 12.0f, layers::kSceneryMask) ? probe.distance : 12.0f;
        if (hazardAhead(body->position(), dir)) free = std::min(free, 2.0f);
        return free;
      };
      const float left = clearance(-60.0f), right = clearance(60.0f);
      detour_ = right >= left ? 60.0f : -60.0f;
      detourLeft_ = 2.2f;
    }
  }
  if (hazardAhead(body->position(), walkDir * (stick < 0 ? -1.0f : 1.0f)) && stick != 0.0f && detourLeft_ <= 0.0f) stick = 0.0f;
  if (detourLeft_ > 0.0f) {
    detourLeft_ -= dt;
    if (detourLeft_ <= 0.0f) detour_ = 0.0f;
  }
  in.setAxis(inputs::kVertical, kBot, stick);
  const bool onTarget = visible && detourLeft_ <= 0.0f && aimError < kFireCone + 40.0f / std::max(distance, 1.0f);
  in.setButton(inputs::kFireBullets, kBot, onTarget);
  // Missiles for the armoured targets, when the bazooka is there.
  if (onTarget && target->compareTag(tags::kVehicle))
    if (eng::GameObject* m = pc->missileButton.get(); m && m->activeInHierarchy()) in.pressButton(inputs::kFireMissile);
}

// ---- The car -------------------------------------------------------------------

namespace {
constexpr float kCarStandOff = 20.0f;   // stops about this far from its target
constexpr float kCarFireRange = 45.0f;  // the guns fire within this
// The height of the car's guns above its pivot.
constexpr float kCarGunHeight = 1.4f;
constexpr float kCarAimed = 1.2f;
constexpr int kCarGuns = 5;            // this many enemy guns up: the car
constexpr float kCarDistance = 90.0f;  // or the nearest this far off  // degrees off the target that the guns still bear
}  // namespace

void MissionBot::releaseCar() {
  eng::Input& in = eng::input();
  in.setAxis(inputs::kCarThrottle, kBot, 0.0f);
  in.setAxis(inputs::kCarSteer, kBot, 0.0f);
  in.setAxis(inputs::kCarBrake, kBot, 0.0f);
  in.setButton(inputs::kFireBullets1, kBot, false);
}

bool MissionBot::hazardWithin(const eng::Vec3& from, const eng::Vec3& dir, float ahead, float width) const {
  for (const eng::Vec3& h : hazards_) {
    const eng::Vec3 d{h.x - from.x, 0, h.z - from.z};
    const float along = glm::dot(d, dir);
    if (along < -1.0f || along > ahead) continue;
    if (glm::length(d - dir * along) < width) return true;
  }
  return false;
}

eng::GameObject* MissionBot::chooseGroundTarget(const eng::Vec3& from, bool& visible, eng::Vec3& aimPoint) const {
  return pickTarget(from, visible, aimPoint, {true, 0.0f, 60.0f});
}

// The car pays where there is ground to cover or armour to crack: any ground
// target left, once the car button is on screen.
bool MissionBot::wantsCar(const eng::Vec3& from) {
  eng::GameObject* button = eng::engine().find("carBtn");
  if (!button || !button->activeInHierarchy()) return false;
  // Many guns up at once, or a long way to the nearest: the car's two guns,
  // its armour-cracking missile and its speed win faster than walking.
  GameManager* gm = GameManager::instance.get();
  const int index = gm->missionNumber();
  eng::GameObject* group =
      index >= 0 && index < static_cast<int>(gm->objectives.size()) ? gm->objectives[static_cast<size_t>(index)].get() : nullptr;
  if (!group) return false;
  int guns = 0;
  float nearest = 1e30f;
  for (eng::Transform* t : group->transform().children()) {
    eng::GameObject& target = t->gameObject();
    if (!target.activeInHierarchy() || target.compareTag(tags::kFinished) || target.getComponent<PlaneScript>()) continue;
    EnemyFireGrounded* gun = vehicleShooter(target);
    if (!gun) gun = target.getComponent<EnemyFireGrounded>();
    if (!gun || gun->isDead()) continue;
    ++guns;
    nearest = std::min(nearest, glm::length(target.transform().position() - from));
  }
  // The instructions say which forms the mission is for: the car alone, or
  // not at all; with the robot named too, it goes by the numbers above.
  const std::vector<std::string>& forms = missionForms();
  const bool car = std::find(forms.begin(), forms.end(), "car") != forms.end();
  const bool robot = std::find(forms.begin(), forms.end(), "robot") != forms.end();
  if (!forms.empty() && !car) return false;
  if (car && !robot) return guns > 0;
  return guns >= kCarGuns || (guns > 0 && nearest > kCarDistance);
}

const std::vector<std::string>& MissionBot::missionForms() {
  const int index = GameManager::instance ? GameManager::instance->missionNumber() : -1;
  if (index != formsOf_) {
    formsOf_ = index;
    namedForms_.clear();
    std::vector<MissionData> missions;
    std::string error;
    if (index >= 0 && loadMissions(missions, error) && index < static_cast<int>(missions.size()))
      namedForms_ = missions[static_cast<size_t>(index)].forms;
  }
  return namedForms_;
}

void MissionBot::driveCar(float dt) {
  GameManager* gm = GameManager::instance.get();
  eng::Transform* car = gm->player.get();
  auto* drive = car ? car->gameObject().getComponent<eng::VehicleController>() : nullptr;
  if (!car || !drive || !car->gameObject().activeInHierarchy()) {  // still forming
    releaseCar();
    return;
  }
  eng::Input& in = eng::input();
  const eng::Vec3 pos = car->position();
  const eng::Vec3 guns = pos + car->up() * kCarGunHeight;
  bool visible = false;
  eng::Vec3 aim{0};
  eng::GameObject* target = chooseGroundTarget(guns, visible, aim);
  // Keep to one target until it is done, so the car does not swerve between
  // two as each comes into view.
  if (eng::GameObject* kept = carTarget_.get(); kept && target && kept != target && kept->activeInHierarchy() &&
                                                !kept->compareTag(tags::kFinished)) {
    EnemyFireGrounded* gun = vehicleShooter(*kept);
    if (!gun) gun = kept->getComponent<EnemyFireGrounded>();
    if (gun && !gun->isDead()) {
      target = kept;
      aim = gun->transform().position() + (gun == kept->getComponent<EnemyFireGrounded>() ? eng::Vec3(0, 1.1f, 0) : eng::Vec3(0.0f));
      eng::RaycastHit hit;
      visible = eng::Physics::linecast(guns, aim, hit) && hit.gameObject() &&
                (hit.gameObject() == kept || hit.gameObject()->transform().isChildOf(&kept->transform()));
    }
  }
  carTarget_ = target;
  if (!target) {  // only aircraft left: back to the robot
    releaseCar();
    pressIfReady("RobotTransforming");
    return;
  }
  const eng::Vec3 forward = eng::normalizeOrZero({car->forward().x, 0, car->forward().z});
  const eng::Vec3 to{aim.x - pos.x, 0, aim.z - pos.z};
  const float distance = glm::length(to);
  const float heading = car->eulerAngles().y;
  float want = std::atan2(to.x, to.z) * eng::kRad2Deg;
  const float speed = drive->forwardSpeed();

  // The way: of the headings near the line to the target, the nearest one
  // that is clear of scenery and hazards for a good stretch (a gate in a
  // wall, the gap between two rocks), looked for a few times a second.
  const eng::Vec3 bumper = pos + eng::Vec3(0, 0.45f, 0);
  auto freeAhead = [&](const eng::Vec3& dir, float length) {
    // Low rays from the middle and both corners of the bumper: rocks and wall
    // ends that the middle alone would slip past.
    const eng::Vec3 side = eng::Vec3(dir.z, 0, -dir.x) * 1.15f;
    float free = length;
    for (const eng::Vec3& o : {eng::Vec3(0.0f), side, -side}) {
      eng::RaycastHit probe;
      if (eng::Physics::raycast(bumper + o, dir, probe, length, layers::kSceneryMask)) free = std::min(free, probe.distance);
    }
    if (hazardWithin(pos, dir, length, 3.0f)) free = std::min(free, 2.0f);
    return free;
  };
  carDetourLeft_ -= dt;
  if (distance <= kCarStandOff && visible) {
    carDetour_ = 0.0f;  // there: face the target itself
  } else if (carDetourLeft_ <= 0.0f) {
    carDetourLeft_ = 0.15f;
    const float stretch = std::clamp(distance - 4.0f, 6.0f, 22.0f);
    float bestFree = -1.0f;
    carDetour_ = 0.0f;
    for (int step = 0; step <= 16; ++step) {
      const float offset = static_cast<float>((step + 1) / 2) * 10.0f * (step % 2 == 0 ? 1.0f : -1.0f);
      const float free = freeAhead(eng::fromEuler(0, want + offset, 0) * eng::kForward, stretch);
      if (free >= stretch) {
        carDetour_ = offset;
        break;
      }
      if (free > bestFree) {
        bestFree = free;
        carDetour_ = offset;
      }
    }
  }
  want += carDetour_;
  const float error = eng::deltaAngle(heading, want);
  // Each gun fires along its own muzzle, the two rays meeting well ahead: close
  // in they pass either side of a soldier, so the nearer gun's ray is laid on
  // the target rather than the car's nose.
  auto* carGuns = car->gameObject().getComponent<CarController>();
  float gunError = error;
  if (carGuns) {
    float best = 1e30f;
    for (const eng::Ref<eng::Transform>* ref : {&carGuns->bulletSpawnPoint1, &carGuns->bulletSpawnPoint2})
      if (eng::Transform* m = ref->get()) {
        const eng::Vec3 f = m->forward();
        const float e = eng::deltaAngle(std::atan2(f.x, f.z) * eng::kRad2Deg,
                                        std::atan2(aim.x - m->position().x, aim.z - m->position().z) * eng::kRad2Deg);
        if (std::fabs(e) < std::fabs(best)) best = e;
      }
    if (best < 1e29f) gunError = best;
  }
  // Whether either gun's own ray meets the target.
  bool raysOn = false;
  if (carGuns && visible && distance < kCarFireRange)
    for (const eng::Ref<eng::Transform>* ref : {&carGuns->bulletSpawnPoint1, &carGuns->bulletSpawnPoint2}) {
      eng::Transform* m = ref->get();
      eng::RaycastHit ray;
      if (m && eng::Physics::raycast(m->position(), carGuns->rayDirection(*m), ray, kCarFireRange) &&
          ray.gameObject() &&
          (ray.gameObject() == target || ray.gameObject()->transform().isChildOf(&target->transform())))
        raysOn = true;
    }
  float steer = std::clamp(error / 25.0f, -1.0f, 1.0f);
  float throttle = 0.0f, brake = 0.0f;
  if (carReverseLeft_ > 0.0f) {  // backing out of a wedge, or round to face a target close by
    carReverseLeft_ -= dt;
    throttle = -0.7f;
    steer = -steer;
  } else if (distance > kCarStandOff || !visible) {
    throttle = std::fabs(error) > 70.0f ? 0.45f : 1.0f;
    if (distance < 45.0f) throttle = std::min(throttle, 0.6f);
  } else if (std::fabs(error) > 25.0f) {
    // Too close to swing round on the spot: a short reverse turn.
    throttle = speed > 1.0f ? 0.0f : -0.6f;
    brake = speed > 1.0f ? 1.0f : 0.0f;
    steer = -steer;
  } else {
    // Inch round until a gun bears: each fires along its own muzzle.
    const bool bearing = std::fabs(gunError) <= kCarAimed;
    throttle = bearing ? 0.0f : 0.45f;
    steer = std::clamp(gunError / 8.0f, -1.0f, 1.0f);
    brake = std::fabs(speed) > 1.5f || bearing ? 1.0f : 0.0f;
    // Laid on it but firing over it (a low turret seen from a rise): closer in.
    carOverTarget_ = bearing && !raysOn ? carOverTarget_ + dt : 0.0f;
    if (carOverTarget_ > 1.5f) {
      carOverTarget_ = 0.0f;
      carForwardLeft_ = 0.6f;
    }
  }
  // Stuck against something, or hung up on it: back out and try again.
  carStuck_ = throttle != 0.0f && brake == 0.0f && std::fabs(speed) < 0.6f ? carStuck_ + dt : 0.0f;
  if (carStuck_ > 1.5f) {
    carStuck_ = 0.0f;
    carReverseLeft_ = throttle > 0.0f ? 1.4f : 0.0f;
    if (throttle < 0.0f) carForwardLeft_ = 1.2f;
  }
  if (carForwardLeft_ > 0.0f) {  // out of a reverse that ran into something
    carForwardLeft_ -= dt;
    throttle = 0.7f;
    brake = 0.0f;
  }
  // A mine or deep water where the car is heading: stop short of it; the way
  // round is looked for again.
  if (eng::Rigidbody* rb = car->gameObject().getComponent<eng::Rigidbody>()) {
    const eng::Vec3 v = rb->velocity();
    const eng::Vec3 going = eng::normalizeOrZero({v.x, 0, v.z});
    const float flatSpeed = glm::length(eng::Vec3(v.x, 0, v.z));
    if (flatSpeed > 1.0f && hazardWithin(pos, going, 3.0f + flatSpeed * 0.6f, 3.2f)) {
      const bool forwardBound = glm::dot(going, forward) > 0.0f;
      if ((throttle > 0.0f) == forwardBound || throttle == 0.0f) {
        throttle = 0.0f;
        brake = 1.0f;
        carDetourLeft_ = 0.0f;
      }
    }
  }
  in.setAxis(inputs::kCarThrottle, kBot, throttle);
  in.setAxis(inputs::kCarSteer, kBot, steer);
  in.setAxis(inputs::kCarBrake, kBot, brake);

  // The guns fire where the car faces.
  const float aimError = eng::angleBetween(forward, to);
  const bool onTarget =  // or either gun's own ray on it
      (visible && distance < kCarFireRange && aimError < kCarAimed + 8.0f / std::max(distance, 1.0f)) || raysOn;
  in.setButton(inputs::kFireBullets1, kBot, onTarget);
  if (onTarget && target->compareTag(tags::kVehicle))
    if (eng::GameObject* m = gm->carMissileBtn.get(); m && m->activeInHierarchy()) in.pressButton(inputs::kFireMissile1);
}

// ---- The plane -----------------------------------------------------------------------------

bool MissionBot::flightStep(float dt) {
  GameManager* gm = GameManager::instance.get();
  eng::Transform* body = gm->player.get();
  if (!body || !gm->robot) return false;
  PlayerController* pc = body->gameObject().getComponent<PlayerController>();
  PlaneController* plane = body->gameObject().getComponent<PlaneController>();
  if (!pc || !plane) return false;
  eng::GameObject* group = nullptr;
  const int index = gm->missionNumber();
  if (index >= 0 && index < static_cast<int>(gm->objectives.size())) group = gm->objectives[static_cast<size_t>(index)].get();
  if (!group) return false;
  // What is left: aircraft, and on the ground the armour (turrets and
  // vehicles, which a missile from the air wrecks) and the soldiers (too
  // small to hit from the air: those are the robot's).
  eng::GameObject* nearestAircraft = nullptr;
  eng::GameObject* nearestArmour = nullptr;
  bool soldiers = false;
  float bestAircraft = 1e30f, bestArmour = 1e30f;
  for (eng::Transform* t : group->transform().children()) {
    eng::GameObject& target = t->gameObject();
    if (!target.activeInHierarchy() || target.compareTag(tags::kFinished)) continue;
    PlaneScript* enemy = target.getComponent<PlaneScript>();
    if (enemy && enemy->enemyHealth <= 0.0f) continue;
    if (!enemy && !target.compareTag(tags::kVehicle)) {
      soldiers = true;
      continue;
    }
    const float d = glm::length(target.transform().position() - body->position());
    float& best = enemy ? bestAircraft : bestArmour;
    if (d < best) {
      best = d;
      (enemy ? nearestAircraft : nearestArmour) = &target;
    }
  }
  // A chase that lands nothing for a long while (an aircraft on a loop too
  // tight to turn inside at its own speed): down to the robot, whose gun
  // reaches it from the ground.
  float airHealth = 0.0f;
  for (eng::Transform* t : group->transform().children())
    if (PlaneScript* enemy = t->gameObject().getComponent<PlaneScript>(); enemy && t->gameObject().activeInHierarchy())
      airHealth += std::max(0.0f, enemy->enemyHealth);
  const double now = eng::Time::time();
  if (!plane->enabled() || airHealth < airHealth_) airProgressAt_ = now;
  airHealth_ = airHealth;
  if (nearestAircraft && plane->enabled() && now - airProgressAt_ > kFruitlessChase) skyFromGround_ = true;
  // The sky first; armour from the air while up there; soldiers on foot.
  eng::GameObject* aircraft = nearestAircraft;
  eng::GameObject* airTarget = nearestAircraft ? nearestAircraft : nearestArmour;
  eng::Input& in = eng::input();
  if (plane->enabled()) {
    if (plane->isTransforming()) {
      release();
      return true;
    }
    if (!airTarget || skyFromGround_) {
      in.setAxis(inputs::kPlaneThrottle, kBot, 0.0f);
      if (soldiers || skyFromGround_) {
        release();
        pressIfReady("robotBtn");  // down to the soldiers as the robot
      }
      return true;
    }
    fly(*plane, *airTarget, dt);
    return true;
  }
  if (!pc->enabled()) {  // changing into the plane
    release();
    return pc->isTransforming() || plane->isTransforming();
  }
  // Guns in numbers on the ground: the car clears them first, or they shoot
  // the plane down while it chases the sky.
  if (!aircraft || skyFromGround_ || wantsCar(body->position())) return false;
  // Aircraft left: from walking mode, the plane button.
  release();
  if (pc->inShootingMode()) pressIfReady("fireModeBtn");
  else pressIfReady("planeBtn");
  return true;
}

void MissionBot::fly(PlaneController& plane, eng::GameObject& target, float dt) {
  (void)dt;
  eng::Input& in = eng::input();
  eng::Transform& self = plane.transform();
  const eng::Vec3 at = self.position();
  // Pure pursuit: nose on where the target is now, which ends in a chase
  // behind it, where a missile's flight time matters least.
  const bool onGround = !target.getComponent<PlaneScript>();
  eng::Vec3 goal = target.transform().position() + eng::Vec3(0, onGround ? 1.2f : 0.0f, 0);
  // A target on the ground is dived at from well out, and left again before
  // the ground comes up: out to 140 m and 45 m above it, then in.
  if (onGround) {
    const eng::Vec3 flatAway{at.x - goal.x, 0, at.z - goal.z};
    const float out = glm::length(flatAway);
    if (out > 140.0f) diving_ = true;
    if (out < 35.0f || at.y - mapGroundHeight(at.x, at.z) < 18.0f) diving_ = false;
    if (!diving_) goal = goal + eng::normalizeOrZero(flatAway) * 160.0f + eng::Vec3(0, 45.0f, 0);
  }
  // The aim ray runs from the chase camera through a point above the plane,
  // a few degrees under the nose: put that line on the goal.
  const eng::Vec3 from = at + eng::Vec3(0, 2.2f, 0);
  const eng::Vec3 d = goal - from;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  const float wantHeading = std::atan2(d.x, d.z) * eng::kRad2Deg;
  float wantPitch = -std::atan2(d.y, flat) * eng::kRad2Deg - 3.0f;  // nose down is positive
  // Never lower than 15 m over the ground.
  if (at.y - mapGroundHeight(at.x, at.z) < 15.0f) wantPitch = std::min(wantPitch, -20.0f);
  const eng::Vec3 e = self.eulerAngles();
  float headingErr = eng::deltaAngle(e.y, wantHeading);
  const float pitchNow = PlaneController::ClampAngle(e.x);
  float pitchErr = std::clamp(wantPitch, -45.0f, 45.0f) - pitchNow;
  // Close to the line, steer the crosshair's own ray onto the target: the
  // chase camera lags the turns, so the nose alone is not enough.
  eng::Transform* rig = plane.mainCam.get();
  if (rig && std::fabs(headingErr) < 12.0f && std::fabs(pitchErr) < 12.0f && at.y - mapGroundHeight(at.x, at.z) >= 15.0f) {
    const eng::Vec3 r = goal - rig->position();
    const eng::Vec3 re = rig->eulerAngles();
    headingErr = eng::deltaAngle(re.y, std::atan2(r.x, r.z) * eng::kRad2Deg);
    pitchErr = -std::atan2(r.y, std::sqrt(r.x * r.x + r.z * r.z)) * eng::kRad2Deg - PlaneController::ClampAngle(re.x);
    if (pitchNow + pitchErr > 45.0f || pitchNow + pitchErr < -45.0f) pitchErr = 0.0f;
  }
  // The stick turns a whole degree a step or nothing: small dead zones keep
  // the line within about a metre at missile range.
  in.setAxis(inputs::kHorizontal, kBot, headingErr > 0.8f ? 1.0f : headingErr < -0.8f ? -1.0f : 0.0f);
  in.setAxis(inputs::kVertical, kBot, pitchErr > 0.4f ? 1.0f : pitchErr < -0.4f ? -1.0f : 0.0f);
  // Full throttle to close in, matched to the target's pace near it.
  const float distance = glm::length(target.transform().position() - at);
  const float wantThrottle = distance > 35.0f || onGround ? 1.0f : 0.6f;
  const float throttleNow = plane.planeSlider ? plane.planeSlider->value() : plane.throttle();
  in.setAxis(inputs::kPlaneThrottle, kBot, std::clamp((wantThrottle - throttleNow) * 5.0f, -1.0f, 1.0f));
  // Missiles when the crosshair's ray is on the target.
  eng::RaycastHit hit;
  const bool onTarget = rig && eng::Physics::raycast(rig->position(), rig->forward(), hit, 1000.0f, layers::kAimMask) &&
                        hit.gameObject() &&
                        (hit.gameObject() == &target || hit.gameObject()->transform().isChildOf(&target.transform()));
  in.setButton(inputs::kFireBullets, kBot, onTarget);
  // Missiles from behind it: one crossing the line of sight would be gone
  // from the aim point by the time they got there.
  const WayPoints* mover = target.getComponent<WayPoints>();
  const eng::Vec3 away = target.transform().position() - at;
  const bool behind = !mover || !mover->move || eng::angleBetween(target.transform().forward(), away) < 30.0f;
  if (onTarget && behind && distance < 90.0f && (!onGround || diving_)) in.pressButton(inputs::kFireMissile);
}

}  // namespace game
