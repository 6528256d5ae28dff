#include "game/scenes/CarRig.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/gameplay/Layers.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/CarMorph.h"
#include "game/content/Effects.h"
#include "game/content/Models.h"
#include "game/content/Palette.h"
#include "game/content/Sounds.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/InputNames.h"
#include "game/player/CarController.h"
#include "game/player/CarSound.h"
#include "game/player/DesktopControls.h"
#include "game/player/PlayerController.h"
#include "game/scenes/RobotRig.h"
#include "game/scenes/HudLook.h"
#include "game/ui/UIManager1.h"

namespace game {
namespace {
using eng::Vec3;
using eng::Vec4;
namespace ui = eng::ui;
namespace pal = game::palette;

using hud::kControl;
using hud::kFire;
const Vec4 kForm{0.1f, 0.32f, 0.5f, 0.85f};

// The wheels stand where the car model draws them; the suspension's top is
// this high above the car's pivot (the ground under it at rest).
constexpr float kWheelTop = 0.72f;

// The launcher on the car's roof, shown once the bazooka is bought.
void launcherModel(eng::GameObject& gun) {
  eng::MeshBuilder b;
  eng::prim::box(b, {0, 0, 0}, {0.5f, 0.3f, 0.9f}, pal::kGunMetal);
  eng::prim::box(b, {0, 0.18f, -0.1f}, {0.3f, 0.08f, 0.5f}, pal::kTrim);
  gun.addComponent<eng::MeshRenderer>(b.build(), eng::Material{});
}

eng::Button& formButton(eng::GameObject& parent, const std::string& name, eng::Vec2 pos, const char* icon) {
  eng::Button& b = ui::button(parent, name, {1, 0}, pos, {100, 100}, "", kForm, "Circle");
  ui::image(b.gameObject(), name + "Icon", {0.5f, 0.5f}, {0, 0}, {64, 64}, Vec4{1}, icon).raycastTarget = false;
  return b;
}
}  // namespace

CarRig buildCarRig(eng::GameObject& carBody, eng::GameObject& hud, const RobotRig& robot, GameManager& gm,
                   UIManager1& hudManager) {
  eng::Engine& e = eng::engine();
  sounds::registerSounds();
  CarRig out;
  out.body = &carBody;

  // The body: a low hull and a cabin, so the body's frame (and its centre of
  // mass) stays at the pivot, low between the wheels: a curb lifts a wheel,
  // it does not roll the car over.
  eng::GameObject& model = models::car(&carBody.transform());
  auto& rb = carBody.addComponent<eng::Rigidbody>();
  rb.setMass(900.0f);
  rb.angularDrag = 0.4f;
  rb.interpolation = eng::Interpolation::Interpolate;
  auto& hull = carBody.addComponent<eng::BoxCollider>();
  hull.setSize({1.9f, 0.55f, 4.2f});
  hull.setCenter({0, 0.72f, 0});
  eng::GameObject& cabinObj = e.create("CarCabin", &carBody.transform());
  auto& cabin = cabinObj.addComponent<eng::BoxCollider>();
  cabin.setSize({1.5f, 0.45f, 1.9f});
  cabin.setCenter({0, 1.2f, -0.2f});

  auto& drive = carBody.addComponent<eng::VehicleController>();
  drive.throttleAxis = inputs::kCarThrottle;
  drive.brakeAxis = inputs::kCarBrake;
  drive.steerAxis = inputs::kCarSteer;
  drive.maxEngineForce = 6500.0f;
  drive.maxBrakeForce = 120.0f;
  drive.parkingBrake = 60.0f;
  drive.maxSteerAngle = 32.0f;
  drive.maxSpeed = 32.0f;
  drive.wheelRadius = 0.42f;
  drive.suspensionRestLength = 0.4f;
  drive.suspensionStiffness = 28.0f;
  drive.dampingCompression = 3.2f;
  drive.dampingRelaxation = 3.8f;
  drive.frictionSlip = 2.6f;
  drive.rollInfluence = 0.05f;
  // An arcade car: a small lock at speed, quick to straighten, the yaw on the
  // wheels' line and no slide, so the fixed guns can be laid on a target with
  // a tap; set back on its wheels after 1.5 s on its side, roof or nose.
  drive.highSpeedSteer = 0.35f;
  drive.steerFadeSpeed = 25.0f;
  drive.steerReturnSpeed = 400.0f;
  drive.yawGrip = 12.0f;
  drive.sideGrip = 3.0f;
  drive.maxSideAccel = 14.0f;
  drive.maxGroundSlope = 50.0f;
  drive.recoverAfter = 1.5f;
  drive.wheels.clear();
  for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    eng::Transform* w = model.transform().find(name);
    const Vec3 at = w->localPosition();
    const bool front = at.z > 0.0f;
    drive.wheels.push_back({{at.x, kWheelTop, at.z}, front, true, w});
  }

  // The guns: each fires along its muzzle point, turned in a little so the
  // two rays meet 50 m ahead and a soldier takes one or both anywhere from
  // 20 to 80 m; level, at 1.35 m over the ground, so they reach as far as a
  // target can be seen instead of burying themselves in the road (tipped
  // down, they met the ground short of a truck 60 m off).
  auto& cc = carBody.addComponent<CarController>();
  out.controller = &cc;
  eng::Ref<eng::Transform>* points[] = {&cc.bulletSpawnPoint1, &cc.bulletSpawnPoint2};
  eng::Ref<eng::ParticleStream>* flashes[] = {&cc.muzzle1, &cc.muzzle2};
  eng::Ref<eng::ParticleStream>* tracers[] = {&cc.bullets1, &cc.bullets2};
  int i = 0;
  for (const char* gunName : {"GunL", "GunR"}) {
    eng::Transform* gun = model.transform().find(gunName);
    eng::Transform* point = gun->find("Muzzle");
    const float side = gun->localPosition().x;
    point->setLocalEulerAngles({0.0f, -std::atan2(side, 50.0f) * eng::kRad2Deg, 0.0f});
    eng::GameObject& flash = effects::muzzleFlash(*point, std::string("CarMuzzleFlash") + std::to_string(i + 1));
    eng::GameObject& stream = effects::bulletStream(*point, std::string("CarBullets") + std::to_string(i + 1), 20.0f);
    *points[i] = point;
    *flashes[i] = flash.getComponent<eng::ParticleStream>();
    *tracers[i] = stream.getComponent<eng::ParticleStream>();
    // A tight stream, so the tracers fly as far as the rays reach rather than
    // splashing on the road ahead.
    (*tracers[i])->coneAngle = 0.5f;
    gm.bulletParticles.push_back(&stream);
    gm.bulletParticles.push_back(&flash);
    ++i;
  }
  cc.fireRate = 20.0f;
  cc.heightAssist = 10.0f;
  cc.sideAssist = 4.0f;
  cc.mainCam = robot.rig;
  eng::Transform* launcher = carBody.transform().find("carMissileGun");
  if (!launcher) launcher = &e.create("carMissileGun", &carBody.transform()).transform();
  launcher->setLocalPosition({0, 1.62f, -0.7f});
  launcherModel(launcher->gameObject());
  eng::GameObject& spawn = e.create("CarMissileSpawn", launcher);
  spawn.transform().setLocalPosition({0, 0.1f, 0.9f});
  cc.missileSpawnPoint = &spawn.transform();
  cc.missile = &effects::missileTemplate(effects::explosionTemplate("CarMissileBlast"), 35.0f, "CarMissile");

  // The engine: its loop on the body, muted at rest; the idle loop beside it.
  auto& engineSound = carBody.addComponent<eng::AudioSource>();
  engineSound.clip = eng::AudioClips::find("EngineLoop");
  engineSound.loop = true;
  engineSound.playOnAwake = true;
  engineSound.mute = true;
  eng::GameObject& idle = e.create("CarIdle", &carBody.transform());
  auto& idleSound = idle.addComponent<eng::AudioSource>();
  idleSound.clip = eng::AudioClips::find("IdleLoop");
  idleSound.loop = true;
  idleSound.playOnAwake = true;
  auto& carSound = carBody.addComponent<CarSound>();
  carSound.rb = &rb;
  carSound.idleAudio = &idle;
  hudManager.stopAudios.push_back(&engineSound);
  hudManager.stopAudios.push_back(&idleSound);

  // The change of form: the stand-alone model and the cameras.
  eng::GameObject& morph = content::carMorph("animatedRobot");
  out.morph = &morph;
  auto& morphSound = morph.addComponent<eng::AudioSource>();  // the change's whoosh, each time it shows
  morphSound.clip = eng::AudioClips::find("Transform");
  morphSound.playOnAwake = true;
  gm.animatedRobot = &morph;
  gm.playerAnimator = morph.getComponent<eng::Animator>();
  gm.animatedCar = &morph.transform().find("MorphCar")->gameObject();
  gm.carCam = morph.transform().find("carCam");
  gm.normalCamPos = robot.controller->camTargetObject[0];
  gm.driveCamera = robot.rig;
  auto& vehicleCam = robot.rig->addComponent<eng::VehicleCamera>();
  vehicleCam.distance = 7.5f;
  vehicleCam.height = 2.8f;
  vehicleCam.lookHeight = 1.2f;
  vehicleCam.obstacleMask = layers::kCameraObstacleMask;  // never inside a rock or a wall
  vehicleCam.playerCar = &carBody.transform();
  vehicleCam.setEnabled(false);

  // The robot's group: the car button.
  eng::GameObject& robotGroup = ui::fill(hud, "robotController").gameObject();
  out.robotControls = &robotGroup;
  eng::Button& carBtn = formButton(robotGroup, "carBtn", {-200, 200}, "IconCar");
  carBtn.addHandler(gm, "CarTransforming");
  out.carBtn = &carBtn.gameObject();
  robot.controller->carBtn = &carBtn.gameObject();
  // Hidden with the robot's other controls while the robot is out of play.
  robot.controller->disableControlles.push_back(&carBtn.gameObject());
  carBtn.gameObject().setActive(false);
  gm.robotController = &robotGroup;

  // The car's group: drive, guns, missile, back to the robot.
  eng::GameObject& carGroup = ui::fill(hud, "carController").gameObject();
  out.carControls = &carGroup;
  auto& stick = ui::stick(carGroup, "CarStick", {0, 0}, {150, 150}, 220);
  stick.horizontalAxis = inputs::kCarSteer;
  stick.verticalAxis = inputs::kCarThrottle;
  auto& fire = ui::holdButton(carGroup, "carFireBtn", {1, 0}, {-90, 90}, {150, 150}, inputs::kFireBullets1, "IconFire", kFire);
  auto& missile = ui::holdButton(carGroup, "carMissileBtn", {1, 0}, {-260, 80}, {110, 110}, inputs::kFireMissile1,
                                 "IconMissile", kControl);
  out.missileButton = &missile.gameObject();
  cc.missileButton = &missile.gameObject();
  eng::Button& back = formButton(carGroup, "RobotTransforming", {-90, 270}, "IconRobot");
  back.addHandler(gm, "RobotTransforming");
  out.robotButton = &back.gameObject();
  carGroup.setActive(false);
  gm.carController = &carGroup;
  gm.carMissileBtn = &missile.gameObject();
  gm.disableControlles.push_back(&robotGroup);
  gm.disableControlles.push_back(&carGroup);

  // Desktop keys: V changes form with whichever of the two buttons is shown;
  // the car's fire and missile keys work while their buttons are shown.
  auto& desk = hud.addComponent<DesktopControls>();
  desk.shortcuts = {{inputs::kKeyChangeCar, &carBtn.gameObject()}, {inputs::kKeyChangeCar, &back.gameObject()}};
  desk.gated = {{inputs::kFireBullets1, &fire.gameObject()}, {inputs::kFireMissile1, &missile.gameObject()}};
  return out;
}

}  // namespace game
