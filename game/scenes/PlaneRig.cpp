#include "game/scenes/PlaneRig.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "game/cameras/CamStats.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "game/combat/BulletScript.h"
#include "game/content/Animations.h"
#include "game/content/Effects.h"
#include "game/content/Models.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/DesktopControls.h"
#include "game/player/PlaneController.h"
#include "game/player/PlayerController.h"
#include "game/scenes/RobotRig.h"
#include "game/scenes/HudButtons.h"
#include "game/scenes/HudLook.h"

namespace game {
namespace {
using eng::Vec3;
using eng::Vec4;
namespace ui = eng::ui;

using hud::kControl;
using hud::kFire;
const Vec4 kThrottle{0.35f, 0.75f, 1.0f, 0.9f};

// The plane banks about its fuselage, not about the body's feet: the parts go
// under a pivot at the fuselage's height.
eng::Transform& bankPivot(eng::GameObject& planeModel) {
  eng::Engine& e = eng::engine();
  std::vector<eng::Transform*> parts;
  for (size_t i = 0; i < planeModel.transform().childCount(); ++i) parts.push_back(planeModel.transform().child(i));
  eng::GameObject& bank = e.create("PlaneBank", &planeModel.transform());
  bank.transform().setLocalPosition({0, 0.9f, 0});
  for (eng::Transform* p : parts) p->setParent(&bank.transform(), true);
  // The fuselage rides on the capsule's centre line.
  planeModel.transform().setLocalPosition({0, -0.4f, 0});
  return bank.transform();
}

eng::ParticleStream& gunStream(eng::Transform& mount, const char* name) {
  eng::GameObject& stream = effects::bulletStream(mount, name, 12.0f);
  auto& script = stream.addComponent<BulletScript>();
  script.damage = 4.0f;
  eng::GameObject& sparks = effects::impactSparks(mount);
  sparks.setName(std::string(name) + "Hit");
  script.hitEffect = &sparks;
  return *stream.getComponent<eng::ParticleStream>();
}
}  // namespace

PlaneController& buildPlaneRig(const RobotRig& robot, eng::GameObject& hud) {
  eng::Engine& e = eng::engine();
  eng::GameObject& body = *robot.body;
  PlayerController& pc = *robot.controller;
  auto& plane = body.addComponent<PlaneController>();
  plane.setEnabled(false);  // on foot until the plane button

  // The change's sound is the body's own clip; footsteps and the stomp are one-shots.
  if (auto* voice = body.getComponent<eng::AudioSource>()) voice->clip = eng::AudioClips::find("Transform");

  // The model, its guns and the missile.
  eng::GameObject& planeModel = body.transform().child(1)->gameObject();
  eng::Transform& bank = bankPivot(planeModel);
  plane.planeBody = &bank;
  eng::Transform* gunL = bank.findDeep("GunL");
  eng::Transform* gunR = bank.findDeep("GunR");
  plane.bullets = {&gunStream(*gunL, "PlaneBulletsL"), &gunStream(*gunR, "PlaneBulletsR")};
  plane.fireRate = 12.0f;
  eng::GameObject& blast = effects::explosionTemplate("PlaneMissileBlast");
  // A pair that both strike brings an aircraft down.
  plane.missile = &effects::missileTemplate(blast, 75.0f, "PlaneMissile");
  // Both guns aim at one point: the two missiles of a pair would meet there
  // and blow each other up short of the target.
  plane.missile->setLayerRecursively(layers::kPlaneMissiles);
  eng::PhysicsWorld::get().ignoreLayerCollision(layers::kPlaneMissiles, layers::kPlaneMissiles);
  eng::PhysicsWorld::get().ignoreLayerCollision(layers::kPlaneMissiles, layers::kPlayer);
  plane.missileRate = 2.0f;
  plane.rotationSpeedH = 1.2f;
  plane.moveSpeed = 500.0f;
  plane.planeDrag = 0.3f;  // full throttle levels off near 33 m/s

  // The transformation effect, round the body.
  eng::GameObject& fx = models::transformEffect(&body.transform());
  fx.addComponent<eng::Animator>().setController(animations::transformer());
  fx.setActive(false);
  pc.transformer = &fx;
  plane.transformer = &fx;

  // The chase camera looks at a point above the plane, so the view and the
  // aim ray run nearly level and the plane sits under the crosshair. It
  // turns with the plane, a step or two behind at most: a lazier camera
  // swung the crosshair tens of degrees off the nose in every turn, so it
  // showed where the plane had pointed, not where a missile would go.
  eng::GameObject& camTarget = e.create("PlaneCamTarget", &body.transform());
  camTarget.transform().setLocalPosition({0, 2.2f, 0});
  auto& stats = camTarget.addComponent<CamStats>();
  stats.distance = 11.0f;
  stats.height = 0.6f;
  stats.rotationDamping = 30.0f;
  stats.heightDamping = 30.0f;
  if (auto* chase = robot.rig->getComponent<CameraSmoothFollow>()) {
    chase->target = &camTarget.transform();
    chase->distance = stats.distance;
    chase->height = stats.height;
    chase->damping = stats.heightDamping;
    chase->rotationDamping = stats.rotationDamping;
  }
  plane.mainCam = &robot.rig->transform();
  plane.cam = pc.cam;
  plane.crossHair = pc.crossHair;

  // Capsules: the robot's as the rig made it, the plane's along its nose.
  if (auto* capsule = body.getComponent<eng::CapsuleCollider>()) {
    plane.robotCapsuleHeight = capsule->height();
    plane.robotCapsuleCenter = capsule->center();
  }

  // The robot's controls in one group, hidden in flight.
  eng::GameObject& robotGroup = ui::fill(hud, "robotControlles").gameObject();
  for (const eng::Ref<eng::GameObject>& c : pc.disableControlles)
    if (c) c->transform().setParent(&robotGroup.transform(), false);
  for (eng::GameObject* c : {pc.fireButton.get(), pc.missileButton.get(), pc.touchPannal.get(), pc.carBtn.get()})
    if (c) c->transform().setParent(&robotGroup.transform(), false);
  pc.robotControlles = &robotGroup;
  plane.robotControlles = &robotGroup;

  // The plane button, beside the robot's jump.
  auto& planeBtn = hud::iconButton(hud, "planeBtn", {1, 0}, {-70, 200}, 100, "IconPlane", kControl);
  planeBtn.addHandler(pc, "PlaneTransform");
  pc.planeBtn = &planeBtn.gameObject();
  plane.planeBtn = &planeBtn.gameObject();

  // The plane's controls: stick, throttle, guns, missiles and the robot button.
  eng::GameObject& planeGroup = ui::fill(hud, "planeControlles").gameObject();
  auto& stick = ui::stick(planeGroup, "PlaneStick", {0, 0}, {150, 150}, 220);
  stick.horizontalAxis = inputs::kHorizontal;
  stick.verticalAxis = inputs::kVertical;
  auto& throttle = ui::slider(planeGroup, "planeSlider", {0, 0}, {420, 190}, {56, 280}, kThrottle);
  throttle.direction = eng::SliderDirection::BottomToTop;
  throttle.interactable = true;
  throttle.setRange(0.0f, 1.0f);
  throttle.setValue(0.0f);
  throttle.onValueChanged = {&plane, "PlaneForward", {}};
  ui::text(throttle.gameObject(), "planeSliderLabel", {0.5f, 1.0f}, {0, 22}, {140, 30}, "Throttle", 20.0f);
  auto& fire = ui::holdButton(planeGroup, "planeFireButton", {1, 0}, {-90, 90}, {150, 150}, inputs::kFireBullets, "IconFire", kFire);
  auto& missiles = ui::holdButton(planeGroup, "planeMissileBtn", {1, 0}, {-260, 80}, {110, 110}, inputs::kFireMissile, "IconMissile", kControl);
  auto& robotBtn = hud::iconButton(planeGroup, "robotBtn", {1, 0}, {-70, 330}, 100, "IconRobot", kControl);
  robotBtn.addHandler(plane, "RobotTransform");
  robotBtn.gameObject().setActive(false);
  planeGroup.setActive(false);
  plane.robotBtn = &robotBtn.gameObject();
  plane.planeControlles = &planeGroup;
  pc.planeControlles = &planeGroup;
  plane.planeSlider = &throttle;
  plane.disableControlles = {&stick.gameObject(), &throttle.gameObject(), &fire.gameObject(), &missiles.gameObject()};

  // Desktop: one key for the plane button and the robot button (one of them
  // is shown at a time); the fire and missile keys also work while the
  // plane's buttons are shown.
  if (auto* desk = hud.getComponent<DesktopControls>()) {
    desk->shortcuts.push_back({inputs::kKeyPlaneForm, &planeBtn.gameObject()});
    desk->shortcuts.push_back({inputs::kKeyPlaneForm, &robotBtn.gameObject()});
    desk->gated.push_back({inputs::kFireBullets, &fire.gameObject()});
    desk->gated.push_back({inputs::kFireMissile, &missiles.gameObject()});
  }
  return plane;
}

}  // namespace game
