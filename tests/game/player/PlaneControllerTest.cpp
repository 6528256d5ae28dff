#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/MissileMover.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/Layers.h"
#include "game/player/CharacterMovement.h"
#include "game/player/PlaneController.h"
#include "game/player/PlayerController.h"
#include "game/scenes/RobotRig.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

// One frame is one physics step, so every frame below is exactly one step
// of the plane's control.
constexpr float kStep = 0.02f;

class PlaneControllerTest : public eng::testing::EngineFixture {
 protected:
  PlaneControllerTest() : EngineFixture(kStep) {}
  void SetUp() override {
    installPhysicsAndAnimation();
    eng::installParticles(e);
    flatGround("Pad", 40.0f);
    eng::GameObject& hud = eng::ui::canvas("HUD").gameObject();
    body = &e.create("RobotBody");
    body->setTag("Player");
    const RobotRig built = buildRobotRig(*body, hud);
    pc = built.controller;
    rig = built.rig;
    plane = body->getComponent<PlaneController>();
    ASSERT_NE(plane, nullptr);
    run(0.5f);
    ASSERT_FALSE(eng::Log::contains("Scene error", eng::LogLevel::Error));
  }
  void TearDown() override { release(); }

  // Into the plane, and high enough that nothing below is in the way.
  void fly() {
    pc->PlaneTransform();
    run(1.3f);
    ASSERT_TRUE(plane->enabled());
    body->transform().setPosition({0, 30, 0});
  }
  void release() {
    for (const char* name : {"Horizontal", "Vertical", "PlaneThrottle"}) eng::input().setAxis(name, eng::InputSource::Touch, 0.0f);
    eng::input().setButton("FireBullets", eng::InputSource::Touch, false);
  }
  void axis(const char* name, float v) { eng::input().setAxis(name, eng::InputSource::Touch, v); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) e.frame(kStep);
  }
  eng::Vec3 euler() const { return body->transform().eulerAngles(); }
  float bank() const { return plane->planeBody->localEulerAngles().z; }
  int count(const std::string& name) const {
    int n = 0;
    e.forEachObject([&](const eng::GameObject& g) { n += g.name() == name ? 1 : 0; });
    return n;
  }
  static float wrap(float a) { return std::fmod(a + 540.0f, 360.0f) - 180.0f; }  // -180..180
  bool on(const char* name) const { return e.find(name) && e.find(name)->activeInHierarchy(); }

  eng::GameObject* body = nullptr;
  eng::GameObject* rig = nullptr;
  PlayerController* pc = nullptr;
  PlaneController* plane = nullptr;
};

TEST(PlaneClampAngle, NosePitchesUpReadNegative) {
  struct Case {
    float in, out;
  } cases[] = {{0, 0}, {49.5f, 49.5f}, {270, 270}, {271, -89}, {310.5f, -49.5f}, {359, -1}, {-30, 30}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PlaneController::ClampAngle(c.in), c.out) << c.in;
}

TEST_F(PlaneControllerTest, TheChangeReshapesTheBodyAndHandsOverControlsAndCamera) {
  eng::CapsuleCollider* capsule = body->getComponent<eng::CapsuleCollider>();
  eng::Rigidbody* rb = body->getComponent<eng::Rigidbody>();
  const float robotHeight = capsule->height();
  const eng::Vec3 robotCenter = capsule->center();
  const float y0 = body->transform().position().y;

  pc->PlaneTransform();
  run(0.1f);
  pc->PlaneTransform();  // a second press while changing: still one change
  EXPECT_TRUE(on("TransformEffect"));
  EXPECT_FALSE(on("MoveStick"));
  EXPECT_FALSE(plane->enabled());
  run(1.15f);
  EXPECT_FALSE(on("TransformEffect"));
  EXPECT_TRUE(plane->enabled());
  EXPECT_FALSE(pc->enabled());
  EXPECT_FALSE(body->getComponent<CharacterMovement>()->enabled());
  EXPECT_EQ(capsule->axis(), eng::Axis::Z);
  EXPECT_FLOAT_EQ(capsule->height(), 3.5f);
  EXPECT_EQ(capsule->center(), eng::Vec3(0, 0.5f, 0));
  EXPECT_FALSE(rb->useGravity());
  EXPECT_EQ(rb->interpolation, eng::Interpolation::None);
  EXPECT_NEAR(body->transform().position().y, y0 + 0.5f, 0.05f);
  EXPECT_TRUE(on("planeControlles"));
  EXPECT_TRUE(on("PlaneStick"));
  EXPECT_TRUE(on("crossHair"));
  EXPECT_FALSE(on("robotControlles"));
  EXPECT_FALSE(on("planeBtn"));
  EXPECT_TRUE(rig->getComponent<CameraSmoothFollow>()->enabled());
  EXPECT_FALSE(rig->getComponent<eng::SmoothFollow>()->enabled());
  EXPECT_FALSE(on("robotBtn"));
  run(2.0f);
  EXPECT_TRUE(on("robotBtn"));  // 2 s after the change

  // Tip it over in flight: the robot lands upright whatever the attitude.
  body->transform().setEulerAngles({30, 75, 20});
  plane->RobotTransform();
  run(0.1f);
  plane->RobotTransform();
  EXPECT_FALSE(on("planeFireButton"));
  EXPECT_FALSE(on("Plane"));
  run(1.15f);
  EXPECT_FALSE(plane->enabled());
  EXPECT_TRUE(pc->enabled());
  EXPECT_EQ(capsule->axis(), eng::Axis::Y);
  EXPECT_FLOAT_EQ(capsule->height(), robotHeight);
  EXPECT_EQ(capsule->center(), robotCenter);
  EXPECT_TRUE(rb->useGravity());
  EXPECT_EQ(rb->interpolation, eng::Interpolation::Interpolate);
  const eng::Vec3 r = euler();
  EXPECT_NEAR(wrap(r.x), 0.0f, 0.01f);
  EXPECT_NEAR(wrap(r.z), 0.0f, 0.01f);
  EXPECT_NEAR(r.y, 75.0f, 0.5f);
  EXPECT_TRUE(on("robotControlles"));
  EXPECT_TRUE(on("MoveStick"));
  EXPECT_FALSE(on("planeControlles"));
  EXPECT_FALSE(on("crossHair"));
  EXPECT_FALSE(rig->getComponent<CameraSmoothFollow>()->enabled());
  EXPECT_TRUE(rig->getComponent<eng::SmoothFollow>()->enabled());
  EXPECT_FALSE(on("planeBtn"));
  run(2.05f);
  EXPECT_TRUE(on("planeBtn"));
}

TEST_F(PlaneControllerTest, ThePlaneButtonDuringAStompDoesNothing) {
  pc->Stomping();
  pc->PlaneTransform();
  run(1.5f);
  EXPECT_FALSE(plane->enabled());
  EXPECT_TRUE(pc->enabled());
  EXPECT_FALSE(on("TransformEffect"));
}

TEST_F(PlaneControllerTest, ThePlaneButtonIsAwayWhileTheRobotIsOutOfPlay) {
  body->setActive(false);  // before its mission, or in the car
  run(0.1f);
  EXPECT_FALSE(on("planeBtn"));
  body->setActive(true);
  run(0.1f);
  EXPECT_TRUE(on("planeBtn"));
}

// Landed, then into the car before the button's return: it stays away.
TEST_F(PlaneControllerTest, ThePlaneButtonDoesNotReturnToARobotOutOfPlay) {
  pc->EnablePlaneButton();  // as a landing does
  body->setActive(false);
  run(2.05f);
  EXPECT_FALSE(on("planeBtn"));
}

TEST_F(PlaneControllerTest, ShootingModeKeepsThePlaneButtonAwayUntilTheWalk) {
  pc->GroundShootingMode();
  run(0.1f);
  EXPECT_FALSE(on("planeBtn"));
  pc->GroundShootingMode();
  run(0.1f);
  EXPECT_TRUE(on("planeBtn"));
}

TEST_F(PlaneControllerTest, MissilesLeaveInPairsMoreThanTwiceTheRateApart) {
  fly();
  plane->missile = &e.createTemplate("Missile");  // inert: every launch stays to be counted
  run(3.0f);  // game time past the first gate
  eng::input().pressButton("FireMissile");
  steps(1);
  EXPECT_EQ(count("Missile(Clone)"), 2);
  // Held, the button launches nothing more; pressed 3.9 s later neither.
  eng::input().setButton("FireMissile", eng::InputSource::Touch, true);
  run(3.9f);
  eng::input().setButton("FireMissile", eng::InputSource::Touch, false);
  steps(1);
  eng::input().pressButton("FireMissile");
  steps(1);
  EXPECT_EQ(count("Missile(Clone)"), 2);
  run(0.2f);
  eng::input().pressButton("FireMissile");
  steps(1);
  EXPECT_EQ(count("Missile(Clone)"), 4);
}

TEST_F(PlaneControllerTest, AMissilePressInAFrameWithoutAPhysicsStepIsKeptForTheNext) {
  fly();
  plane->missile = &e.createTemplate("Missile");
  run(3.0f);
  // A frame too short for a step: the press waits for the next one.
  eng::input().pressButton("FireMissile");
  e.frame(0.001f);
  steps(1);
  EXPECT_EQ(count("Missile(Clone)"), 2);
}

TEST_F(PlaneControllerTest, TheStickTurnsPastFourFifthsAndTheBankHasNoLimit) {
  fly();
  const float heading = euler().y;
  axis("Horizontal", 0.8f);
  steps(5);
  EXPECT_NEAR(euler().y, heading, 0.01f);
  EXPECT_NEAR(bank(), 0.0f, 0.01f);
  axis("Horizontal", 0.81f);
  steps(10);
  EXPECT_NEAR(wrap(euler().y - heading), 10 * plane->rotationSpeedH, 0.05f);
  EXPECT_NEAR(wrap(bank()), -10 * plane->tiltSpeedMesh, 0.05f);
  steps(62);  // 72 steps of 5 degrees: a whole roll of the visible plane
  EXPECT_NEAR(wrap(bank()), 0.0f, 0.1f);
  steps(4);
  const float kept = bank();
  axis("Horizontal", 0.5f);  // in between: the bank stays
  steps(10);
  EXPECT_NEAR(bank(), kept, 0.01f);
  axis("Horizontal", 0.0f);  // centred: each step takes a tenth of what is left
  steps(1);
  EXPECT_NEAR(wrap(bank()), wrap(kept) * 0.9f, 0.05f);
}

TEST_F(PlaneControllerTest, PitchStopsOneStepPastFiftyEitherWay) {
  fly();
  struct Case {
    float start, stick, end;
  } cases[] = {{49.5f, 1.0f, 50.5f}, {-49.5f, -1.0f, -50.5f}};
  for (const Case& c : cases) {
    body->transform().setEulerAngles({c.start, 0, 0});
    axis("Vertical", c.stick);
    steps(1);
    EXPECT_NEAR(wrap(euler().x), c.end, 0.01f) << c.start;
    steps(5);
    EXPECT_NEAR(wrap(euler().x), c.end, 0.01f) << c.start;
  }
}

TEST_F(PlaneControllerTest, TheBodyLevelsOutOnlyWithTheStickCentred) {
  fly();
  body->transform().setEulerAngles({20, 0, 0});
  axis("Vertical", 0.5f);
  steps(5);
  EXPECT_NEAR(euler().x, 20.0f, 0.01f);
  axis("Vertical", 0.0f);
  steps(1);
  EXPECT_NEAR(euler().x, 18.0f, 0.01f);
}

// Off the ground with full throttle and a short pull-up, then hands off: the
// nose eases to a climb until the plane is clear of the ground, then to
// level. Easing straight to level held it a few metres over the grass, into
// the first rise of the ground.
TEST_F(PlaneControllerTest, AShortPullUpAfterTakeOffClimbsClearOfTheGround) {
  flatGround("Field", 3000.0f);
  pc->PlaneTransform();
  run(1.3f);
  ASSERT_TRUE(plane->enabled());
  ASSERT_LT(body->transform().position().y, 1.5f);
  plane->PlaneForward(1.0f);
  run(1.0f);
  axis("Vertical", -1.0f);
  steps(15);
  axis("Vertical", 0.0f);
  run(10.0f);
  EXPECT_GT(body->transform().position().y, 12.0f);
  run(20.0f);  // clear of it, it flies level again
  EXPECT_GT(body->transform().position().y, plane->groundClearance - 2.0f);
  EXPECT_NEAR(PlaneController::ClampAngle(euler().x), 0.0f, 3.0f);
}

TEST_F(PlaneControllerTest, ThrottleAboveZeroPushesAlongTheNoseElseItCoasts) {
  fly();
  eng::Rigidbody* rb = body->getComponent<eng::Rigidbody>();
  for (float t : {0.0f, -1.0f}) {
    rb->setVelocity({0, 0, 0});
    plane->PlaneForward(t);
    steps(10);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f) << t;
  }
  body->transform().setEulerAngles({0, 90, 0});
  plane->PlaneForward(1.0f);
  steps(25);
  const eng::Vec3 v = rb->velocity();
  EXPECT_GT(v.x, 3.0f);  // heading 90: the nose points along +x
  EXPECT_NEAR(v.z, 0.0f, 0.05f);
  EXPECT_NEAR(v.y, 0.0f, 0.05f);  // no gravity in flight
}

TEST_F(PlaneControllerTest, TheThrottleAxisMovesTheSliderTheBackChangeZeroesIt) {
  fly();
  axis("PlaneThrottle", 1.0f);
  run(2.0f);
  EXPECT_FLOAT_EQ(plane->planeSlider->value(), 1.0f);
  EXPECT_FLOAT_EQ(plane->throttle(), 1.0f);
  plane->RobotTransform();
  EXPECT_FLOAT_EQ(plane->planeSlider->value(), 0.0f);
  EXPECT_FLOAT_EQ(plane->throttle(), 0.0f);
}

TEST_F(PlaneControllerTest, ReleasingTheGunsStopsBothStreams) {
  fly();
  eng::input().setButton("FireBullets", eng::InputSource::Touch, true);
  steps(3);
  EXPECT_TRUE(plane->isFiring());
  for (const auto& s : plane->bullets) EXPECT_TRUE(s->isPlaying());
  eng::input().setButton("FireBullets", eng::InputSource::Touch, false);
  steps(2);
  EXPECT_FALSE(plane->isFiring());
  for (const auto& s : plane->bullets) EXPECT_FALSE(s->isEmitting());
}

TEST_F(PlaneControllerTest, BothGunsConvergeOnWhatTheRigLooksAt) {
  fly();
  eng::GameObject& wall = e.create("Wall");
  wall.transform().setPosition({0, 30, 300});
  wall.addComponent<eng::BoxCollider>().setSize({400, 400, 2});
  rig->transform().setPositionAndRotation({0, 30, 0}, eng::Quat(1, 0, 0, 0));
  rig->getComponent<CameraSmoothFollow>()->setEnabled(false);
  steps(2);
  const eng::Vec3 aim{0, 30, 299};
  for (const auto& s : plane->bullets) {
    const eng::Vec3 to = glm::normalize(aim - s->transform().position());
    EXPECT_GT(glm::dot(s->transform().forward(), to), 0.9999f);
  }
}

// An aircraft crossing the crosshair's line 120 m out at 12 m/s: a pair fired
// with it a few degrees off the line, on its way across, hits it because the
// crosshair locks and the missiles home; the same shot without the lock
// passes behind it, and a shot 30 degrees off flies wide.
TEST_F(PlaneControllerTest, APairHomesOnACrossingAircraftNearTheCrosshairOnly) {
  struct Case {
    float degreesOff;  // how far the aircraft is from the line, on the side it comes from
    float lockCone;
    bool hits;
  };
  fly();
  rig->getComponent<CameraSmoothFollow>()->setEnabled(false);
  for (const Case c : {Case{3.0f, 8.0f, true}, Case{7.0f, 8.0f, true}, Case{-2.0f, 8.0f, true}, Case{3.0f, 0.0f, false},
                       Case{15.0f, 8.0f, false}, Case{30.0f, 8.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.degreesOff << " degrees off, lock cone " << c.lockCone);
    body->transform().setPositionAndRotation({0, 30, 0}, eng::Quat(1, 0, 0, 0));
    body->getComponent<eng::Rigidbody>()->setVelocity(eng::Vec3(0.0f));
    plane->lockCone = c.lockCone;
    rig->transform().setPositionAndRotation({0, 32, -11}, eng::Quat(1, 0, 0, 0));
    eng::GameObject& enemy = e.create("Crossing");
    enemy.setTag("Enemy");
    enemy.setLayer(layers::kTargets);
    enemy.addComponent<eng::BoxCollider>().setSize({7.0f, 1.6f, 6.5f});
    auto& health = enemy.addComponent<PlaneScript>();
    health.enemyHealth = 1000.0f;
    const float range = 120.0f;
    eng::Vec3 at{-range * std::tan(c.degreesOff * eng::kDeg2Rad), 32.0f, range - 11.0f};
    enemy.transform().setPosition(at);
    run(4.5f);  // past the missile gate
    eng::input().pressButton("FireMissile");
    for (int i = 0; i < 150; ++i) {  // 3 s: longer than any missile's flight to it
      at.x += 12.0f * kStep;
      enemy.transform().setPosition(at);
      steps(1);
      if (i == 0) {
        const bool locks = c.lockCone > 0.0f && std::fabs(c.degreesOff) < c.lockCone;
        EXPECT_EQ(plane->lockedTarget() != nullptr, locks);
        // The crosshair tells the player: it turns the lock's colour.
        const eng::Vec4 tint = plane->crossHair->gameObject().getComponent<eng::Graphic>()->tint;
        EXPECT_EQ(tint == plane->lockedTint, locks);
      }
    }
    EXPECT_EQ(health.enemyHealth < 1000.0f, c.hits) << "health " << health.enemyHealth;
    if (c.hits) {
      EXPECT_EQ(count("PlaneMissile(Clone)"), 0);  // both of the pair struck
    }
    e.destroy(enemy);
    steps(1);
  }
}

// A turret on a hilltop 150 m ahead and 15 degrees under a level nose: the
// pass a player flies after letting go of a dive. The wider ground cone locks
// it and the pair homes over the hill's near edge onto it; with the aircraft's
// narrow cone the same shot flies over. Where a lip of rock stands just in
// front of the turret, the pair bursts on the rock within the fuse's reach and
// the turret still takes the hit; without the fuse it takes none. Fired from
// below the hilltop, the straight line meets the hill's face: the pair climbs
// over it and comes down on the turret, and without the climb it strikes the
// face.
TEST_F(PlaneControllerTest, ALevelPassOverAHillLocksAndHitsTheTurretOnTop) {
  struct Case {
    float groundCone;
    bool lip;
    float fuse;
    float below;  // how far under the turret the plane flies
    float loft;
    bool hits;
  };
  fly();
  rig->getComponent<CameraSmoothFollow>()->setEnabled(false);
  const float ahead = 150.0f, above = ahead * std::tan(15.0f * eng::kDeg2Rad);
  for (const Case c : {Case{20.0f, false, 4.0f, -above, 0.1f, true}, Case{8.0f, false, 4.0f, -above, 0.1f, false},
                       Case{20.0f, true, 4.0f, -above, 0.0f, true}, Case{20.0f, true, 0.0f, -above, 0.0f, false},
                       Case{20.0f, false, 4.0f, 14.0f, 0.1f, true}, Case{20.0f, false, 4.0f, 14.0f, 0.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "ground lock cone " << c.groundCone << (c.lip ? ", lip" : "") << ", fuse " << c.fuse
                                    << ", " << c.below << " m under the turret, loft " << c.loft);
    plane->groundLockCone = c.groundCone;
    auto* mover = plane->missile->getComponent<MissileMover>();
    mover->fuseRadius = c.fuse;
    mover->groundLoft = c.loft;
    const float top = 82.0f + c.below;
    body->transform().setPositionAndRotation({0, 80, 0}, eng::Quat(1, 0, 0, 0));
    body->getComponent<eng::Rigidbody>()->setVelocity(eng::Vec3(0.0f));
    rig->transform().setPositionAndRotation({0, 82, -11}, eng::Quat(1, 0, 0, 0));
    eng::GameObject& hill = e.create("Hill");
    hill.setLayer(layers::kScenery);
    hill.transform().setPosition({0, (top - 1.0f) / 2.0f, ahead - 11.0f});
    hill.addComponent<eng::BoxCollider>().setSize({30.0f, top - 1.0f, 30.0f});
    eng::GameObject& lip = e.create("Lip");
    lip.setLayer(layers::kScenery);
    lip.transform().setPosition({0, top, ahead - 13.5f});
    lip.addComponent<eng::BoxCollider>().setSize({10.0f, 4.0f, 1.0f});
    lip.setActive(c.lip);
    eng::GameObject& turret = e.create("Turret");
    turret.setTag("Enemy");
    turret.setLayer(layers::kTargets);
    turret.transform().setPosition({0, top, ahead - 11.0f});
    turret.addComponent<eng::BoxCollider>().setSize({2.0f, 2.0f, 2.0f});
    auto& health = turret.addComponent<EnemyFireGrounded>();
    health.enemyHealth = 1000.0f;
    run(4.5f);  // past the missile gate
    eng::input().pressButton("FireMissile");
    steps(1);
    EXPECT_EQ(plane->lockedTarget() == &turret.transform(), c.groundCone > 15.0f || c.below > 0.0f);
    steps(250);  // 5 s: longer than the pair's flight to it
    EXPECT_EQ(health.enemyHealth < 1000.0f, c.hits) << "health " << health.enemyHealth;
    if (c.groundCone > 15.0f) {  // locked: the pair ends on the hill or the turret
      EXPECT_EQ(count("PlaneMissile(Clone)"), 0);  // the pair burst on the rock or the turret
    }
    e.destroy(turret);
    e.destroy(lip);
    e.destroy(hill);
    steps(1);
  }
}

TEST(MissileLead, MeetsAMovingTargetWhereItWillBe) {
  // 100 m ahead, crossing at 20 m/s, a missile at 100 m/s: they meet where
  // the missile's way and the target's take the same time.
  const eng::Vec3 p = MissileMover::leadPoint({0, 0, 0}, 100.0f, {0, 0, 100}, {20, 0, 0});
  const float t = glm::length(p) / 100.0f;
  EXPECT_NEAR(glm::length(p - eng::Vec3(20 * t, 0, 100)), 0.0f, 1e-3f);
  EXPECT_GT(p.x, 19.0f);
  // Too fast to catch: straight at where it is.
  EXPECT_EQ(MissileMover::leadPoint({0, 0, 0}, 10.0f, {0, 0, 100}, {0, 0, 50}), eng::Vec3(0, 0, 100));
}

}  // namespace
}  // namespace game
