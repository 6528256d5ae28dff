#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/camerarig/TouchLook.h"
#include "engine/core/Engine.h"
#include "game/content/Animations.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/cameras/ShakeObject.h"
#include "game/combat/BulletScript.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/player/PlayerController.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class PlayerControllerTest : public eng::testing::EngineFixture {
 protected:
  void SetUp() override { installPhysicsAndAnimation(); }

  // The robot, its rig and its controls, built the way the gameplay scene does.
  void build() {
    rig = &e.create("CameraRig");
    rig->addComponent<eng::SmoothFollow>();
    rig->addComponent<eng::TouchLook>().setEnabled(false);
    shaker = &rig->addComponent<ShakeObject>();
    eng::GameObject& arm = e.create("Boom", &rig->transform());
    e.create("MainCamera", &arm.transform()).addComponent<eng::Camera>();

    robot = &e.create("Robot");
    robot->setTag("Player");
    robot->addComponent<eng::Animator>().setController(animations::robot());
    pc = &robot->addComponent<PlayerController>();
    pc->mainCam = &rig->transform();
    eng::GameObject& mount0 = e.create("FollowMount", &robot->transform());
    eng::GameObject& mount1 = e.create("ShoulderMount", &robot->transform());
    mount1.transform().setLocalPosition({0.5f, 1.8f, -1.5f});
    pc->camTargetObject = {&mount0.transform(), &mount1.transform()};
    eng::GameObject& muzzlePoint = e.create("BulletSpawn", &robot->transform());
    muzzlePoint.transform().setLocalPosition({0.3f, 1.4f, 0.6f});
    e.create("Flash", &muzzlePoint.transform());
    pc->bulletSpawnPoint = &muzzlePoint.transform();
    eng::GameObject& stream = e.create("Bullets", &muzzlePoint.transform());
    pc->bullets = &stream.addComponent<eng::ParticleStream>();
    stream.addComponent<BulletScript>().damage = 3.0f;
    gunSound = &stream.addComponent<eng::AudioSource>();
    auto clip = std::make_shared<eng::AudioClip>();
    clip->samples.assign(44100, 0.0f);  // a second of gunfire
    gunSound->clip = clip;
    pc->gunMesh = &e.create("Gun", &robot->transform());
    pc->dumyUperRotation = &e.create("UpperPitch", &robot->transform()).transform();

    auto button = [&](const char* name) {
      eng::GameObject& g = e.create(name);
      return eng::Ref<eng::GameObject>(&g);
    };
    pc->fireButton = button("fireButton");
    pc->stompButton = button("stompButton");
    pc->missileButton = button("missileButton");
    pc->jumpBtn = button("jumpBtn");
    pc->carBtn = button("carBtn");
    pc->planeBtn = button("planeBtn");
    pc->touchPannal = button("touchPannal");
    eng::GameObject& cross = e.create("crossHair");
    pc->crossHair = &cross.addComponent<eng::RectTransform>();
    eng::GameObject& mode = e.create("fireModeBtn");
    mode.addComponent<eng::Image>().sprite = "aim";
    pc->fireModeBtn = &mode.addComponent<eng::Button>();
    pc->overRideSprite = "walk";
    // Walking mode's opening look: no fire controls, crosshair, look panel or gun.
    for (const char* hidden : {"fireButton", "missileButton", "touchPannal", "crossHair", "Gun"})
      e.findAny(hidden)->setActive(false);
    missileTemplate = &e.createTemplate("Missile");
    pc->missile = missileTemplate;
    e.frame(kDt);
  }

  bool on(const char* name) { return e.findAny(name)->activeSelf(); }
  int count(const std::string& name) const {
    int n = 0;
    e.forEachObject([&](const eng::GameObject& g) { n += g.name() == name ? 1 : 0; });
    return n;
  }
  void hold(float seconds) {
    eng::input().setButton("FireBullets", eng::InputSource::Touch, true);
    run(seconds);
    eng::input().setButton("FireBullets", eng::InputSource::Touch, false);
    e.frame(kDt);
  }
  void wait(float seconds) { run(seconds); }

  eng::GameObject* rig = nullptr;
  eng::GameObject* robot = nullptr;
  eng::GameObject* missileTemplate = nullptr;
  ShakeObject* shaker = nullptr;
  eng::AudioSource* gunSound = nullptr;
  PlayerController* pc = nullptr;
};

TEST_F(PlayerControllerTest, ShootingModeSwitchesControlsAndTheRig) {
  build();
  pc->GroundShootingMode();
  EXPECT_TRUE(pc->shootingMode);
  EXPECT_EQ(rig->transform().parent(), pc->camTargetObject[1].get());
  EXPECT_FALSE(rig->getComponent<eng::SmoothFollow>()->enabled());
  EXPECT_TRUE(rig->getComponent<eng::TouchLook>()->enabled());
  EXPECT_TRUE(robot->getComponent<eng::Animator>()->getBool("Aim"));
  for (const char* shown : {"touchPannal", "crossHair", "fireButton", "Gun"}) EXPECT_TRUE(on(shown)) << shown;
  for (const char* hidden : {"carBtn", "jumpBtn", "stompButton", "missileButton"}) EXPECT_FALSE(on(hidden)) << hidden;
  EXPECT_EQ(e.findAny("fireModeBtn")->getComponent<eng::Image>()->activeSprite(), "walk");

  pc->crossHair->setLocalPosition({120, -40});
  const eng::Vec3 rigAt = rig->transform().position();
  pc->GroundShootingMode();
  EXPECT_FALSE(pc->shootingMode);
  EXPECT_EQ(rig->transform().parent(), nullptr);
  EXPECT_LT(glm::length(rig->transform().position() - rigAt), 1e-4f);  // from where the rig was
  EXPECT_TRUE(rig->getComponent<eng::SmoothFollow>()->enabled());
  for (const char* shown : {"stompButton", "jumpBtn", "carBtn"}) EXPECT_TRUE(on(shown)) << shown;
  for (const char* hidden : {"touchPannal", "crossHair", "fireButton", "missileButton", "Gun"})
    EXPECT_FALSE(on(hidden)) << hidden;
  EXPECT_EQ(pc->crossHair->anchoredPosition, eng::Vec2(0.0f));
  EXPECT_EQ(e.findAny("fireModeBtn")->getComponent<eng::Image>()->activeSprite(), "aim");
}

TEST_F(PlayerControllerTest, MissileButtonOnlyWhenTheBazookaReadsExactlyOne) {
  for (int value : {0, 1, 2, -1}) {
    eng::Prefs::setInt("bazokaActivated", value);
    build();
    pc->GroundShootingMode();
    EXPECT_EQ(on("missileButton"), value == 1) << value;
    e.forEachObject([&](eng::GameObject& g) {
      if (!g.transform().parent()) e.destroy(g);
    });
    e.frame(kDt);
  }
}

TEST_F(PlayerControllerTest, StompRefusesTheModeSwitchAndASecondStompUntilUnStomp) {
  build();
  eng::GameObject& effect = e.create("StompWave");
  effect.setActive(false);
  pc->stompObj = &effect;
  pc->Stomping();
  EXPECT_TRUE(pc->transforming);
  pc->GroundShootingMode();
  EXPECT_FALSE(pc->shootingMode);
  pc->StompHit();
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_FLOAT_EQ(shaker->shakeAmount, 0.08f);
  wait(0.7f);
  EXPECT_TRUE(pc->transforming);
  wait(0.15f);
  EXPECT_FALSE(pc->transforming);
  EXPECT_FALSE(effect.activeSelf());
  pc->GroundShootingMode();
  EXPECT_TRUE(pc->shootingMode);
}

TEST_F(PlayerControllerTest, HoldingFireForOneSecondGivesThreeTicksEvenWhenTheyMiss) {
  build();
  wait(2.0f);  // a long pause: the gate has run on
  int sounds = 0;
  eng::input().setButton("FireBullets", eng::InputSource::Touch, true);
  float lastTimer = -1.0f;
  for (int i = 0; i < 60; ++i) {
    e.frame(kDt);
    if (shaker->shakeTimer > lastTimer + 0.05f) ++sounds;  // a fresh shake of 0.1 s marks each tick
    lastTimer = shaker->shakeTimer;
  }
  EXPECT_EQ(sounds, 3);
  EXPECT_TRUE(gunSound->isPlaying());
  EXPECT_TRUE(pc->bullets->isPlaying());
  eng::input().setButton("FireBullets", eng::InputSource::Touch, false);
  e.frame(kDt);
  EXPECT_FALSE(pc->groundShooting);
}

TEST_F(PlayerControllerTest, HitTicksDealFixedDamageByKind) {
  build();
  struct Case {
    const char* kind;
    float expectedLoss;
  };
  for (const Case& c : {Case{"soldier", 10.0f}, Case{"aircraft", 50.0f}, Case{"vehicle", 10.0f}}) {
    eng::GameObject& target = e.create("Target");
    target.transform().setPosition(rig->transform().position() + rig->transform().forward() * 20.0f);
    target.addComponent<eng::BoxCollider>().setSize({4, 4, 1});
    float* health = nullptr;
    if (std::string(c.kind) == "soldier") {
      target.setTag("Enemy");
      auto& s = target.addComponent<EnemyFireGrounded>();
      s.enemyHealth = 100;
      health = &s.enemyHealth;
    } else if (std::string(c.kind) == "aircraft") {
      target.setTag("Enemy");
      auto& p = target.addComponent<PlaneScript>();
      p.enemyHealth = 100;
      health = &p.enemyHealth;
    } else {
      target.setTag("car");
      eng::GameObject& hull = e.create("Hull", &target.transform());
      e.create("A", &hull.transform());
      e.create("B", &hull.transform());
      auto& s = e.create("Gun", &hull.transform()).addComponent<EnemyFireGrounded>();
      s.enemyHealth = 100;
      health = &s.enemyHealth;
    }
    wait(1.0f);
    hold(0.1f);  // one tick
    EXPECT_FLOAT_EQ(*health, 100.0f - c.expectedLoss) << c.kind;
    e.destroy(target);
    e.frame(kDt);
  }
}

TEST_F(PlayerControllerTest, MissilePressesOneSecondApartLaunchOnceFourPointOneApartTwice) {
  build();
  wait(4.5f);
  eng::input().pressButton("FireMissile");
  wait(1.0f);
  eng::input().pressButton("FireMissile");
  e.frame(kDt);
  EXPECT_EQ(count("Missile(Clone)"), 1);
  wait(3.1f);
  eng::input().pressButton("FireMissile");
  e.frame(kDt);
  EXPECT_EQ(count("Missile(Clone)"), 2);
}

TEST_F(PlayerControllerTest, GunLevelSetsTheStreamDamage) {
  for (auto [level, want] : {std::pair{0, 3.0f}, {2, 6.0f}, {4, 3.0f}}) {
    eng::Prefs::setInt("gunLevel", level);
    build();
    EXPECT_FLOAT_EQ(pc->bullets->gameObject().getComponent<BulletScript>()->damage, want) << level;
    e.forEachObject([&](eng::GameObject& g) {
      if (!g.transform().parent()) e.destroy(g);
    });
    e.frame(kDt);
  }
}

TEST_F(PlayerControllerTest, ShootingModeCancelsThePlaneButtonsReturn) {
  build();
  e.findAny("planeBtn")->setActive(false);
  pc->EnablePlaneButton();
  wait(1.0f);
  pc->GroundShootingMode();
  wait(1.5f);
  EXPECT_FALSE(on("planeBtn"));
  pc->GroundShootingMode();
  pc->EnablePlaneButton();
  wait(2.1f);
  EXPECT_TRUE(on("planeBtn"));
}

TEST_F(PlayerControllerTest, AimingFarOffTheViewSnapsTheGunToItsRestPose) {
  build();
  pc->GroundShootingMode();
  e.frame(kDt);
  // A wall straight ahead: the muzzle turns a little toward it.
  eng::GameObject& wall = e.create("Wall");
  wall.transform().setPosition(rig->transform().position() + rig->transform().forward() * 30.0f);
  wall.transform().setRotation(rig->transform().rotation());
  wall.addComponent<eng::BoxCollider>().setSize({50, 50, 1});
  wait(0.1f);
  EXPECT_LT(eng::angleBetween(pc->bulletSpawnPoint->forward(), rig->transform().forward()), 10.0f);
  // A wall right in front of the rig but behind the muzzle: the muzzle would turn around.
  wall.transform().setPosition(rig->transform().position() + rig->transform().forward() * 0.6f);
  wait(0.1f);
  EXPECT_LT(glm::length(pc->bulletSpawnPoint->localEulerAngles()), 1e-3f);
  const eng::Vec3 rest = pc->gunMesh->transform().localEulerAngles();
  EXPECT_LT(eng::angleBetween(eng::fromEuler(rest), eng::fromEuler(265, 130, -140)), 0.1f);
}

}  // namespace
}  // namespace game
