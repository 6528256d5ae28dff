#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/camerarig/TouchLook.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/cameras/ShakeObject.h"
#include "game/combat/BulletScript.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/combat/StompWave.h"
#include "game/player/PlayerController.h"
#include "game/scenes/RobotRig.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class PlayerControllerTest : public eng::testing::EngineFixture {
 protected:
  void SetUp() override {
    installPhysicsAndAnimation();
    eng::installParticles(e);
    // A pad to stand on and nothing beyond: shooting mode starts looking
    // level, and that ray meets only what a test puts in its way.
    ground = &flatGround("Pad", 4.0f);
  }

  // The robot, its camera rig and its controls, built by the game's rig
  // builder, standing on the ground.
  void build() {
    eng::GameObject& hud = eng::ui::canvas("HUD").gameObject();
    robot = &e.create("RobotBody");
    robot->setTag("Player");
    const RobotRig built = buildRobotRig(*robot, hud);
    pc = built.controller;
    rig = built.rig;
    shaker = rig->getComponent<ShakeObject>();
    // The car and plane buttons come with those forms' controls: stand-ins.
    pc->carBtn = &e.create("carBtn");
    pc->planeBtn = &e.create("planeBtn");
    wait(0.5f);
    // The rig gave the controller every part it asks for at start (its camera among them).
    ASSERT_FALSE(eng::Log::contains("Scene error", eng::LogLevel::Error));
  }
  // Everything but the ground goes; the next build starts afresh.
  void clear() {
    e.forEachObject([&](eng::GameObject& g) {
      if (!g.transform().parent() && &g != ground) e.destroy(g);
    });
    e.frame(kDt);
  }

  static bool on(const eng::Ref<eng::GameObject>& g) { return g->activeSelf(); }
  bool crossHairOn() const { return pc->crossHair->gameObject().activeSelf(); }
  const std::string& modeSprite() const {
    // The picture on the button's plate changes, the plate stays round.
    EXPECT_EQ(pc->fireModeBtn->gameObject().getComponent<eng::Image>()->activeSprite(), "Circle");
    return pc->fireModeIcon->activeSprite();
  }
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
  eng::AudioSource* gunSound() const { return pc->bullets->gameObject().getComponent<eng::AudioSource>(); }
  float streamDamage() const { return pc->bullets->gameObject().getComponent<BulletScript>()->damage; }

  eng::GameObject* ground = nullptr;
  eng::GameObject* rig = nullptr;
  eng::GameObject* robot = nullptr;
  ShakeObject* shaker = nullptr;
  PlayerController* pc = nullptr;
};

TEST_F(PlayerControllerTest, ShootingModeSwitchesControlsAndTheRig) {
  build();
  const std::string walkSprite = modeSprite();
  pc->GroundShootingMode();
  EXPECT_TRUE(pc->inShootingMode());
  EXPECT_EQ(rig->transform().parent(), pc->camTargetObject[1].get());
  EXPECT_FALSE(rig->getComponent<eng::SmoothFollow>()->enabled());
  EXPECT_TRUE(rig->getComponent<eng::TouchLook>()->enabled());
  EXPECT_TRUE(robot->getComponent<eng::Animator>()->getBool("Aim"));
  EXPECT_TRUE(crossHairOn());
  for (const auto* shown : {&pc->touchPannal, &pc->fireButton, &pc->gunMesh}) EXPECT_TRUE(on(*shown)) << (*shown)->name();
  for (const auto* hidden : {&pc->carBtn, &pc->jumpBtn, &pc->stompButton, &pc->missileButton})
    EXPECT_FALSE(on(*hidden)) << (*hidden)->name();
  EXPECT_EQ(modeSprite(), pc->overRideSprite);

  pc->crossHair->setLocalPosition({120, -40});
  const eng::Vec3 rigAt = rig->transform().position();
  pc->GroundShootingMode();
  EXPECT_FALSE(pc->inShootingMode());
  EXPECT_EQ(rig->transform().parent(), nullptr);
  EXPECT_LT(glm::length(rig->transform().position() - rigAt), 1e-4f);  // from where the rig was
  EXPECT_TRUE(rig->getComponent<eng::SmoothFollow>()->enabled());
  for (const auto* shown : {&pc->stompButton, &pc->jumpBtn, &pc->carBtn}) EXPECT_TRUE(on(*shown)) << (*shown)->name();
  EXPECT_FALSE(crossHairOn());
  for (const auto* hidden : {&pc->touchPannal, &pc->fireButton, &pc->missileButton, &pc->gunMesh})
    EXPECT_FALSE(on(*hidden)) << (*hidden)->name();
  EXPECT_EQ(pc->crossHair->anchoredPosition, eng::Vec2(0.0f));
  EXPECT_EQ(modeSprite(), walkSprite);
}

// The follow camera looks down on the robot; shooting mode looks level,
// along the heading the view had.
TEST_F(PlayerControllerTest, ShootingModeStartsLevelAlongTheViewsHeading) {
  build();
  rig->transform().setRotation(eng::fromEuler(20.0f, 35.0f, 0.0f));
  const eng::Vec3 before = rig->transform().forward();
  pc->GroundShootingMode();
  wait(0.1f);
  const eng::Vec3 f = rig->transform().forward();
  EXPECT_NEAR(f.y, 0.0f, 1e-3f);
  const eng::Vec3 flat = glm::normalize(eng::Vec3{before.x, 0, before.z});
  EXPECT_GT(glm::dot(glm::normalize(eng::Vec3{f.x, 0, f.z}), flat), 0.9995f);
}

TEST_F(PlayerControllerTest, TheCrosshairSitsOnTheRigCamerasViewOfTheAimPoint) {
  build();
  pc->GroundShootingMode();
  eng::GameObject& wall = e.create("Wall");
  wall.transform().setPosition(rig->transform().position() + rig->transform().forward() * 30.0f);
  wall.transform().setRotation(rig->transform().rotation());
  wall.addComponent<eng::BoxCollider>().setSize({50, 50, 1});
  pc->crossHair->setLocalPosition({120, -40});
  wait(0.1f);
  // The rig's camera looks along the rig, so the aim point lies under the
  // screen centre: the aim step puts the crosshair back there.
  const eng::Camera* lens = pc->cam.get();
  ASSERT_NE(lens, nullptr);
  const eng::Vec3 centre = lens->worldToScreenPoint(lens->transform().position() + lens->transform().forward() * 29.5f);
  EXPECT_LT(glm::length(pc->crossHair->screenPosition() - eng::Vec2(centre.x, centre.y)), 1.0f);
}

// Turning steadily with the mouse in shooting mode: at the end of every
// frame the view is the look's, the robot faces it, and the aim ray was cast
// along it, so the crosshair sits at the screen centre, not a frame behind or
// ahead; a tick fired on a turning frame hits what the centre shows.
TEST_F(PlayerControllerTest, WhileTurningViewRobotAndAimShareTheFramesFinalPose) {
  build();
  pc->GroundShootingMode();
  wait(0.2f);
  const eng::Vec3 c = robot->transform().position();
  for (int side = 0; side < 4; ++side) {  // walls all round, 40 m out
    eng::GameObject& wall = e.create("Wall");
    const float a = glm::radians(90.0f * static_cast<float>(side));
    wall.transform().setPosition(c + eng::Vec3(std::sin(a), 0.0f, std::cos(a)) * 40.0f);
    wall.transform().setRotation(eng::fromEuler(0.0f, 90.0f * static_cast<float>(side), 0.0f));
    wall.addComponent<eng::BoxCollider>().setSize({100, 60, 1});
  }
  auto* look = rig->getComponent<eng::TouchLook>();
  const float startHeading = rig->transform().eulerAngles().y;
  const eng::Camera* lens = pc->cam.get();
  ASSERT_NE(lens, nullptr);
  for (int i = 0; i < 30; ++i) {
    eng::input().addAxisDelta("Mouse X", 5.0f);  // 6 degrees a frame
    e.frame(kDt);
    const float view = rig->transform().eulerAngles().y;
    EXPECT_NEAR(eng::deltaAngle(startHeading + look->yaw(), view), 0.0f, 0.05f) << "frame " << i;
    EXPECT_NEAR(eng::deltaAngle(robot->transform().eulerAngles().y, view), 0.0f, 0.05f) << "frame " << i;
    const eng::Vec3 centre = lens->worldToScreenPoint(lens->transform().position() + lens->transform().forward() * 10.0f);
    EXPECT_LT(glm::length(pc->crossHair->screenPosition() - eng::Vec2(centre.x, centre.y)), 1.0f) << "frame " << i;
  }
  EXPECT_NEAR(look->yaw(), 180.0f, 0.5f);
  // A target a few degrees wide, where the view will point once this frame's
  // turn is done (the robot turns about its own position, the rig with it):
  // the tick of that frame hits it.
  eng::GameObject& target = e.create("Target");
  target.setTag("Enemy");
  const eng::Vec3 pivot = robot->transform().position();
  const eng::Quat turn = eng::fromEuler(0.0f, 6.0f, 0.0f);
  target.transform().setPosition(pivot + turn * (rig->transform().position() + rig->transform().forward() * 20.0f - pivot));
  target.transform().setRotation(turn * rig->transform().rotation());
  target.addComponent<eng::BoxCollider>().setSize({0.8f, 0.8f, 0.5f});
  auto& soldier = target.addComponent<EnemyFireGrounded>();
  soldier.enemyHealth = 100;
  wait(0.5f);  // the gun's rate gate is open again
  eng::input().addAxisDelta("Mouse X", 5.0f);
  eng::input().setButton("FireBullets", eng::InputSource::Touch, true);
  e.frame(kDt);
  eng::input().setButton("FireBullets", eng::InputSource::Touch, false);
  e.frame(kDt);
  EXPECT_LT(soldier.enemyHealth, 100.0f);
}

// The stomp's wave hurts and throws back the soldiers within its reach (set
// on the wave), away from the robot, and leaves those beyond it alone.
TEST_F(PlayerControllerTest, TheStompWaveHurtsAndThrowsBackSoldiersWithinReach) {
  build();
  const eng::Vec3 at = robot->transform().position();
  auto soldier = [&](const char* name, float distance) -> EnemyFireGrounded& {
    eng::GameObject& s = e.create(name);
    s.setTag("Enemy");
    s.transform().setPosition(at + eng::Vec3(distance, 0.0f, 0.0f));
    s.addComponent<eng::BoxCollider>().setSize({0.6f, 1.8f, 0.6f});
    auto& gun = s.addComponent<EnemyFireGrounded>();
    gun.enemyHealth = 100;
    gun.maxRange = 0;  // holds its fire
    return gun;
  };
  EnemyFireGrounded& near = soldier("Near", 3.0f);
  EnemyFireGrounded& far = soldier("Far", 12.0f);
  e.frame(kDt);
  pc->StompHit();
  wait(0.6f);
  const eng::GameObject& wave = *pc->stompObj.get();
  EXPECT_EQ(wave.getComponent<StompWave>()->lastReached(), 1);
  EXPECT_FLOAT_EQ(near.enemyHealth, 100.0f - wave.getComponent<StompWave>()->damage);
  EXPECT_FLOAT_EQ(far.enemyHealth, 100.0f);
  EXPECT_NEAR(near.transform().position().x - at.x, 3.0f + wave.getComponent<StompWave>()->knockback, 0.1f);
  EXPECT_NEAR(far.transform().position().x - at.x, 12.0f, 1e-4f);
}

// Aiming with its back to a wall: the shoulder view comes in, short of the
// wall, and still looks where the look says.
TEST_F(PlayerControllerTest, TheShoulderViewStaysOutOfAWallBehindTheRobot) {
  build();
  eng::GameObject& wall = e.create("Wall");
  wall.transform().setPosition(robot->transform().position() - robot->transform().forward() * 2.5f);
  wall.transform().setRotation(robot->transform().rotation());
  wall.addComponent<eng::BoxCollider>().setSize({30, 20, 1});
  pc->GroundShootingMode();
  for (int i = 0; i < 60; ++i) {
    e.frame(kDt);
    ASSERT_FALSE(eng::Physics::checkSphere(rig->transform().position(), 0.1f, 1)) << "frame " << i;
  }
  const eng::Vec3 toRig = rig->transform().position() - robot->transform().position();
  EXPECT_LT(glm::dot(toRig, -robot->transform().forward()), 2.0f);  // in front of the wall's face
  EXPECT_NEAR(rig->transform().forward().y, 0.0f, 1e-3f);
}

// The shoulder view's framing: the robot's model, as the lens sees it, keeps
// to a small part of the screen below the crosshair, which stays clear.
TEST_F(PlayerControllerTest, TheShoulderViewKeepsTheRobotSmallAndClearOfTheCrosshair) {
  build();
  pc->GroundShootingMode();
  wait(0.5f);
  const eng::Camera& lens = *pc->cam.get();
  const eng::Vec2 screen = eng::Canvas::screenSize();
  eng::Vec2 lo(1e9f), hi(-1e9f);
  std::vector<eng::Transform*> parts{robot->transform().child(0)};
  while (!parts.empty()) {
    eng::Transform* t = parts.back();
    parts.pop_back();
    for (eng::Transform* c : t->children()) parts.push_back(c);
    auto* r = t->gameObject().getComponent<eng::MeshRenderer>();
    if (!r || !r->mesh || !t->gameObject().activeInHierarchy()) continue;
    const eng::Vec3 a = r->mesh->boundsMin(), b = r->mesh->boundsMax();
    for (int k = 0; k < 8; ++k) {
      const eng::Vec3 corner{(k & 1) ? a.x : b.x, (k & 2) ? a.y : b.y, (k & 4) ? a.z : b.z};
      const eng::Vec3 p = lens.worldToScreenPoint(t->transformPoint(corner));
      lo = glm::min(lo, glm::clamp(eng::Vec2(p.x, p.y), eng::Vec2(0.0f), screen));
      hi = glm::max(hi, glm::clamp(eng::Vec2(p.x, p.y), eng::Vec2(0.0f), screen));
    }
  }
  ASSERT_LT(lo.x, hi.x);
  const float share = (hi.x - lo.x) * (hi.y - lo.y) / (screen.x * screen.y);
  EXPECT_LT(share, 0.1f) << "the robot's box covers " << share * 100.0f << "% of the screen";
  EXPECT_LT(hi.y, screen.y * 0.45f) << "its top is " << hi.y / screen.y * 100.0f << "% up the screen";  // well below the centre
}

TEST_F(PlayerControllerTest, MissileButtonOnlyWhenTheBazookaReadsExactlyOne) {
  for (int value : {0, 1, 2, -1}) {
    eng::Prefs::setInt("bazokaActivated", value);
    build();
    pc->GroundShootingMode();
    EXPECT_EQ(on(pc->missileButton), value == 1) << value;
    clear();
  }
}

TEST_F(PlayerControllerTest, StompRefusesTheModeSwitchAndASecondStompUntilUnStomp) {
  build();
  const eng::GameObject& effect = *pc->stompObj;
  ASSERT_FALSE(effect.activeSelf());
  pc->Stomping();
  EXPECT_TRUE(pc->isTransforming());
  pc->GroundShootingMode();
  EXPECT_FALSE(pc->inShootingMode());
  pc->StompHit();
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_FLOAT_EQ(shaker->radius(), 0.08f);
  wait(0.7f);
  EXPECT_TRUE(pc->isTransforming());
  wait(0.15f);
  EXPECT_FALSE(pc->isTransforming());
  EXPECT_FALSE(effect.activeSelf());
  pc->GroundShootingMode();
  EXPECT_TRUE(pc->inShootingMode());
}

TEST_F(PlayerControllerTest, HoldingFireForOneSecondGivesThreeTicksEvenWhenTheyMiss) {
  build();
  wait(2.0f);  // a long pause: the gate has run on
  int sounds = 0;
  eng::input().setButton("FireBullets", eng::InputSource::Touch, true);
  float lastTimer = -1.0f;
  for (int i = 0; i < 60; ++i) {
    e.frame(kDt);
    if (shaker->timeLeft() > lastTimer + 0.05f) ++sounds;  // a fresh shake of 0.1 s marks each tick
    lastTimer = shaker->timeLeft();
  }
  EXPECT_EQ(sounds, 3);
  EXPECT_TRUE(gunSound()->isPlaying());
  EXPECT_TRUE(pc->bullets->isPlaying());
  EXPECT_TRUE(pc->isFiring());
  eng::input().setButton("FireBullets", eng::InputSource::Touch, false);
  e.frame(kDt);
  EXPECT_FALSE(pc->isFiring());
  EXPECT_FALSE(pc->bullets->isPlaying());
}

TEST_F(PlayerControllerTest, HitTicksDealFixedDamageByKind) {
  build();
  pc->GroundShootingMode();  // the rig rides on the shoulder, clear of the body
  wait(0.5f);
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
  // An inert stand-in for the bazooka's missile, so that every launch stays
  // to be counted however soon the real one would blow up.
  pc->missile = &e.createTemplate("Missile");
  wait(4.0f);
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

TEST_F(PlayerControllerTest, EveryGunLevelSetsItsStreamDamage) {
  struct Case {
    int level;
    float damage;
  };
  // The stream shows the tick's damage; levels past the shelf's three add nothing.
  for (const Case& c : {Case{0, 10.0f}, Case{1, 14.0f}, Case{2, 17.0f}, Case{3, 20.0f}, Case{4, 20.0f},
                        Case{-1, 10.0f}}) {
    eng::Prefs::setInt("gunLevel", c.level);
    build();
    EXPECT_FLOAT_EQ(streamDamage(), c.damage) << "gun level " << c.level;
    clear();
  }
}

TEST_F(PlayerControllerTest, AnUpgradedGunKillsASoldierInFewerHits) {
  struct Case {
    int level;
    int hits;
  };
  // A soldier's 40 health (data/enemies.json): four ticks of the gun as it
  // comes, three after one upgrade, two at the top level. The level is
  // bought after the robot was built, as on the pause dialog's shelf.
  build();
  pc->GroundShootingMode();
  wait(0.5f);
  for (const Case& c : {Case{0, 4}, Case{1, 3}, Case{2, 3}, Case{3, 2}, Case{9, 2}}) {
    eng::Prefs::setInt("gunLevel", c.level);
    eng::GameObject& target = e.create("Soldier");
    target.setTag("Enemy");
    target.transform().setPosition(rig->transform().position() + rig->transform().forward() * 20.0f);
    target.addComponent<eng::BoxCollider>().setSize({4, 4, 1});
    auto& soldier = target.addComponent<EnemyFireGrounded>();
    soldier.enemyHealth = 40.0f;
    wait(1.0f);
    int ticks = 0;
    float lastShake = -1.0f;
    eng::input().setButton("FireBullets", eng::InputSource::Touch, true);
    for (int i = 0; i < 600 && !soldier.isDead(); ++i) {
      e.frame(kDt);
      if (shaker->timeLeft() > lastShake + 0.05f) ++ticks;  // a fresh shake marks each tick
      lastShake = shaker->timeLeft();
    }
    eng::input().setButton("FireBullets", eng::InputSource::Touch, false);
    EXPECT_TRUE(soldier.isDead()) << "gun level " << c.level;
    EXPECT_EQ(ticks, c.hits) << "gun level " << c.level;
    e.destroy(target);
    e.frame(kDt);
  }
}

TEST_F(PlayerControllerTest, ShootingModeCancelsThePlaneButtonsReturn) {
  build();
  pc->planeBtn->setActive(false);
  pc->EnablePlaneButton();
  wait(1.0f);
  pc->GroundShootingMode();
  wait(1.5f);
  EXPECT_FALSE(on(pc->planeBtn));
  pc->GroundShootingMode();
  pc->EnablePlaneButton();
  wait(2.1f);
  EXPECT_TRUE(on(pc->planeBtn));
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
  // Something right in front of the rig but behind the muzzle: the muzzle
  // would turn around. (A target, which the aim sees; scenery there would
  // pull the shoulder view in past it.)
  wall.setLayer(9);
  wall.transform().setPosition(rig->transform().position() + rig->transform().forward() * 0.6f);
  wait(0.1f);
  EXPECT_LT(glm::length(pc->bulletSpawnPoint->localEulerAngles()), 1e-3f);
  const eng::Vec3 rest = pc->gunMesh->transform().localEulerAngles();
  EXPECT_LT(eng::angleBetween(eng::fromEuler(rest), eng::fromEuler(265, 130, -140)), 0.1f);
}

}  // namespace
}  // namespace game
