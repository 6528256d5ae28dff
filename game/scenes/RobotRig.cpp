#include "game/scenes/RobotRig.h"

#include "game/scenes/HudButtons.h"
#include "game/scenes/HudLook.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/camerarig/TouchLook.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiBuilder.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "game/cameras/DeathCam.h"
#include "game/cameras/ImpactShake.h"
#include "game/cameras/LookPanelRelay.h"
#include "game/cameras/ShakeObject.h"
#include "game/combat/BulletScript.h"
#include "game/content/Animations.h"
#include "game/content/Effects.h"
#include "game/content/Models.h"
#include "game/content/Sounds.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterUserControl.h"
#include "game/player/DesktopControls.h"
#include "game/player/PlayerController.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/Layers.h"
#include "game/scenes/PlaneRig.h"

namespace game {
namespace {
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace ui = eng::ui;

using hud::kControl;
using hud::kFire;
}  // namespace

RobotRig buildRobotRig(eng::GameObject& body, eng::GameObject& hud, eng::GameObject* missileButton) {
  eng::Engine& e = eng::engine();
  sounds::registerSounds();
  RobotRig out;
  out.body = &body;

  // The body and its models: the robot is child 0, the plane child 1.
  eng::GameObject& robotModel = models::robot(&body.transform());
  eng::GameObject& planeModel = models::plane(&body.transform());
  planeModel.setActive(false);
  auto& rb = body.addComponent<eng::Rigidbody>();
  rb.setMass(1.0f);  // the airborne pull is a force: twice gravity needs a mass of 1
  rb.interpolation = eng::Interpolation::Interpolate;
  auto& capsule = body.addComponent<eng::CapsuleCollider>();
  capsule.setRadius(0.45f);
  capsule.setHeight(2.2f);
  capsule.setCenter({0, 1.1f, 0});
  capsule.friction = 0.0f;  // root motion drives it; friction would fight the walk
  body.addComponent<eng::Animator>().setController(animations::robot());
  auto& voice = body.addComponent<eng::AudioSource>();
  voice.spatialBlend = 0.0f;
  auto& character = body.addComponent<CharacterMovement>();
  (void)character;
  auto& user = body.addComponent<CharacterUserControl>();
  auto& pc = body.addComponent<PlayerController>();
  out.controller = &pc;

  // Camera rig: follow camera in walking mode, look component in shooting mode.
  eng::GameObject& rig = e.create("CameraRig");
  out.rig = &rig;
  eng::GameObject& followTarget = e.create("CamFollowTarget", &body.transform());
  followTarget.transform().setLocalPosition({0, 1.7f, 0});
  eng::GameObject& shoulder = e.create("ShoulderMount", &body.transform());
  shoulder.transform().setLocalPosition({1.5f, 3.1f, -4.8f});
  auto& follow = rig.addComponent<eng::SmoothFollow>();
  follow.target = &followTarget.transform();
  follow.distance = 7.0f;
  follow.height = 2.6f;
  follow.rotationDamping = 3.0f;
  follow.heightDamping = 3.0f;
  follow.obstacleMask = layers::kCameraObstacleMask;  // never inside a rock or a wall
  auto& look = rig.addComponent<eng::TouchLook>();
  look.axisX = inputs::kMouseX;
  look.axisY = inputs::kMouseY;
  look.sensitivity = 1.2f;
  look.minPitch = -40.0f;
  look.maxPitch = 45.0f;
  look.setEnabled(false);
  rig.addComponent<ShakeObject>();
  rig.addComponent<CameraSmoothFollow>().setEnabled(false);  // the plane's chase camera
  rig.addComponent<DeathCam>().setEnabled(false);            // after the player's death
  eng::GameObject& boom = e.create("CameraBoom", &rig.transform());
  boom.addComponent<ImpactShake>();  // jolted by blasts nearby
  eng::GameObject& lens = e.create("MainCamera", &boom.transform());
  auto& camera = lens.addComponent<eng::Camera>();
  camera.fieldOfView = 58.0f;
  lens.addComponent<eng::AudioListener>();
  out.camera = &lens;
  pc.cam = &camera;
  rig.transform().setPosition(body.transform().position() + Vec3{0, 2.6f, -7.0f});
  user.m_Cam = &rig.transform();

  // The gun: shown and aimed in shooting mode. Its pivot's rest pose is a
  // fixed local angle; the mount under it turns that angle into the pose the
  // model holds the gun in.
  eng::Transform* gunPart = robotModel.transform().findDeep("Gun");
  eng::Transform* arm = robotModel.transform().findDeep("ArmR");
  eng::Transform* upper = robotModel.transform().findDeep("UpperBody");
  const eng::Quat rest = eng::fromEuler(265.0f, 130.0f, -140.0f);
  eng::GameObject& gunMount = e.create("GunMount", arm);
  gunMount.transform().setLocalPosition(gunPart->localPosition());
  gunMount.transform().setLocalRotation(gunPart->localRotation() * glm::inverse(rest));
  eng::GameObject& gunPivot = e.create("GunPivot", &gunMount.transform());
  gunPivot.transform().setLocalRotation(rest);
  gunPart->setParent(&gunPivot.transform(), false);
  gunPart->setLocalPosition(Vec3{0});
  gunPart->setLocalRotation(eng::Quat(1, 0, 0, 0));
  gunPivot.setActive(false);
  pc.gunMesh = &gunPivot;

  eng::GameObject& spawn = e.create("BulletSpawnPoint", upper);
  spawn.transform().setPosition(gunPart->position() + body.transform().forward() * 0.8f);
  eng::GameObject& flash = effects::muzzleFlash(spawn.transform());
  eng::GameObject& stream = effects::bulletStream(spawn.transform(), "Bullets", 18.0f);
  auto& bulletScript = stream.addComponent<BulletScript>();
  bulletScript.damage = 4.0f;
  bulletScript.hitEffect = &effects::impactSparks(spawn.transform());
  pc.bulletSpawnPoint = &spawn.transform();
  pc.bullets = stream.getComponent<eng::ParticleStream>();
  pc.muzzle = flash.getComponent<eng::ParticleStream>();
  pc.fireRate = 18.0f;
  eng::GameObject& explosion = effects::explosionTemplate("RobotMissileBlast");
  pc.missile = &effects::missileTemplate(explosion, 35.0f, "RobotMissile");
  pc.stompObj = &effects::stompWave(body.transform());
  pc.stompSound = eng::AudioClips::find("Stomp");
  pc.leftFootStep = eng::AudioClips::find("Footstep");
  pc.rightFootStep = pc.leftFootStep;

  // Upper body: in shooting mode the code writes the rig's pitch into the
  // third angle of the bone it poses. A pivot whose local z axis is the
  // body's x axis turns that into a forward lean; the animated torso rides on it.
  const eng::Quat zToX = eng::fromEuler(0.0f, 90.0f, 0.0f);
  eng::GameObject& upperMount = e.create("UpperMount", upper->parent());
  upperMount.transform().setLocalPosition(upper->localPosition());
  upperMount.transform().setLocalRotation(zToX);
  eng::GameObject& upperPivot = e.create("UpperPivot", &upperMount.transform());
  eng::GameObject& upperFix = e.create("UpperFix", &upperPivot.transform());
  upperFix.transform().setLocalRotation(glm::inverse(zToX));
  upper->setParent(&upperFix.transform(), false);
  upper->setLocalPosition(Vec3{0});
  pc.playerUperBody = &upperPivot.transform();
  pc.playerUperArm = arm;
  pc.uperBodyRotation = {0, 0, 0};
  pc.uperArmRotation = {-85, 0, 0};  // the gun arm raised to the shoulder
  pc.dumyUperRotation = &e.create("UpperPitch", &body.transform()).transform();
  pc.mainCam = &rig.transform();
  pc.camTargetObject = {&followTarget.transform(), &shoulder.transform()};
  pc.camShakeBackSpeed = 8.0f;

  // On-screen controls, bottom corners of the HUD.
  auto& stick = ui::stick(hud, "MoveStick", {0, 0}, {150, 150}, 220);
  stick.horizontalAxis = inputs::kHorizontal;
  stick.verticalAxis = inputs::kVertical;
  auto& jump = ui::holdButton(hud, "jumpBtn", {1, 0}, {-70, 70}, {110, 110}, inputs::kJump, "IconJump", kControl);
  auto& stomp = hud::iconButton(hud, "stompButton", {1, 0}, {-200, 70}, 110, "IconStomp", kControl);
  stomp.addHandler(pc, "Stomping");
  auto& fire = ui::holdButton(hud, "fireButton", {1, 0}, {-90, 90}, {150, 150}, inputs::kFireBullets, "IconFire", kFire);
  fire.gameObject().setActive(false);
  // The mode button: the aim to enter shooting mode, the robot to leave it.
  auto& mode = hud::iconButton(hud, "fireModeBtn", {1, 0}, {-70, 330}, 100, "IconAim", kControl);
  mode.addHandler(pc, "GroundShootingMode");
  pc.fireModeBtn = &mode;
  pc.fireModeIcon = hud::buttonIcon(mode);
  pc.overRideSprite = "IconRobot";
  eng::GameObject* missileObj = missileButton;
  if (!missileObj) missileObj = &ui::holdButton(hud, "playerMissileBtn", {1, 0}, {-260, 80}, {110, 110}, inputs::kFireMissile, "IconMissile", kControl).gameObject();
  else if (!missileObj->getComponent<eng::HoldButton>()) missileObj->addComponent<eng::HoldButton>().buttonName = inputs::kFireMissile;
  missileObj->setActive(false);
  auto& panel = ui::touchPanel(hud, "touchPannal", {0.5f, 0.5f}, {160, 0}, {800, 560});
  panel.gameObject().addComponent<LookPanelRelay>().look = &look;
  panel.gameObject().setActive(false);
  auto& cross = ui::image(hud, "crossHair", {0.5f, 0.5f}, {0, 0}, {56, 56}, Vec4{1.0f, 0.95f, 0.85f, 0.95f}, "Crosshair");
  cross.raycastTarget = false;
  cross.gameObject().setActive(false);
  pc.crossHair = cross.gameObject().getComponent<eng::RectTransform>();
  pc.fireButton = &fire.gameObject();
  pc.stompButton = &stomp.gameObject();
  pc.missileButton = missileObj;
  pc.jumpBtn = &jump.gameObject();
  pc.touchPannal = &panel.gameObject();
  pc.disableControlles = {&stick.gameObject(), &jump.gameObject(), &stomp.gameObject(), &mode.gameObject()};

  auto& desk = hud.addComponent<DesktopControls>();
  desk.shortcuts = {{inputs::kKeyShootingMode, &mode.gameObject()}, {inputs::kKeyStomp, &stomp.gameObject()}};
  desk.gated = {{inputs::kFireBullets, &fire.gameObject()}, {inputs::kFireMissile, missileObj}, {inputs::kJump, &jump.gameObject()}};
  desk.mouseLookWhile = &panel.gameObject();

  // The plane: its component, model parts, controls and keys.
  buildPlaneRig(out, hud);
  return out;
}

}  // namespace game
