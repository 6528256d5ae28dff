#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/automation/StateProbe.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/Damage.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/player/CarController.h"
#include "game/player/CarDamage.h"
#include "game/player/CarSound.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

// The gameplay scene with mission `activeLevel` + 1 started and the robot
// standing at its start.
struct CarScene {
  explicit CarScene(int activeLevel = 0, int bazooka = 1)
      : h({{keys::kStoryBox, 1}, {keys::kActiveLevel, activeLevel}, {keys::kBazokaActivated, bazooka}}) {
    h.load();
    h.hud().HelpOK();
    h.engine().frame(0.01f);
  }
  // Presses the car button and waits until the car is driven.
  void intoCar() {
    h.gm().CarTransforming();
    h.run(1.0);
  }
  eng::GameObject& car() const { return *h.obj("CarBody"); }
  eng::GameObject& robot() const { return *h.obj("RobotBody"); }
  CarController& guns() const { return *car().getComponent<CarController>(); }
  eng::VehicleController& drive() const { return *car().getComponent<eng::VehicleController>(); }
  eng::VehicleCamera& vehicleCam() const { return *h.obj("CameraRig")->getComponent<eng::VehicleCamera>(); }
  eng::SmoothFollow& follow() const { return *h.obj("CameraRig")->getComponent<eng::SmoothFollow>(); }
  static void hold(const char* button, bool on) { eng::input().setButton(button, eng::InputSource::Bot, on); }
  static void axis(const char* name, float v) { eng::input().setAxis(name, eng::InputSource::Bot, v); }
  GamePlayHarness h;
};

// One tick of both guns: what the target loses, and the tick counted.
float oneTickLoss(CarScene& s, eng::GameObject& target) {
  const float before = *eng::probeHealth(s.h.engine(), target);
  s.hold(inputs::kFireBullets1, true);
  s.h.engine().frame(0.01f);
  s.hold(inputs::kFireBullets1, false);
  s.h.engine().frame(0.01f);
  EXPECT_EQ(s.guns().hitTicks(), 1);
  return before - *eng::probeHealth(s.h.engine(), target);
}

// ---- The changes of form ----------------------------------------------------------------

TEST(CarForm, RobotToCarStepsControlsAndCameras) {
  CarScene s;
  eng::Transform& carCam = s.h.obj("carCam")->transform();
  const eng::Vec3 robotAt = s.robot().transform().position();
  s.h.gm().CarTransforming();
  EXPECT_TRUE(s.h.gm().car);
  EXPECT_FALSE(s.h.gm().robot);
  EXPECT_TRUE(s.h.gm().carFormActive());
  EXPECT_FALSE(s.robot().activeSelf());
  EXPECT_TRUE(s.h.active("animatedRobot"));
  EXPECT_FALSE(s.h.active("carBtn"));  // gone with the robot
  s.h.run(0.6);
  EXPECT_NE(s.follow().target.get(), &carCam);
  s.h.run(0.1);  // 0.7 s: the camera looks at the forming car
  EXPECT_EQ(s.follow().target.get(), &carCam);
  EXPECT_FALSE(s.car().activeSelf());
  s.h.run(0.2);  // 0.9 s: the car is there, with its controls and camera
  EXPECT_TRUE(s.car().activeSelf());
  EXPECT_FALSE(s.h.active("animatedRobot"));
  EXPECT_TRUE(s.h.active("carController"));
  EXPECT_FALSE(s.h.active("robotController"));
  EXPECT_TRUE(s.h.active("carMissileBtn"));
  EXPECT_TRUE(s.h.active("carMissileGun"));
  EXPECT_TRUE(s.vehicleCam().enabled());
  EXPECT_FALSE(s.follow().enabled());
  EXPECT_LT(glm::distance(s.car().transform().position(), robotAt), 1.0f);
  s.h.run(0.1);  // 1.0 s: the camera follows the car
  EXPECT_EQ(s.vehicleCam().playerCar.get(), &s.car().transform());
  s.h.engine().frame(0.01f);
  EXPECT_EQ(s.h.gm().player.get(), &s.car().transform());
}

TEST(CarForm, WithoutTheBazookaTheCarHasNoMissile) {
  CarScene s(0, 0);
  s.intoCar();
  EXPECT_TRUE(s.h.active("carController"));
  EXPECT_FALSE(s.h.active("carMissileBtn"));
  EXPECT_FALSE(s.h.active("carMissileGun"));
}

TEST(CarForm, SecondPressesAndEarlyReturnsDoNothing) {
  CarScene s;
  s.h.gm().RobotTransforming();  // not a car yet
  EXPECT_TRUE(s.robot().activeSelf());
  EXPECT_TRUE(s.h.gm().robot);
  s.h.gm().CarTransforming();
  s.h.run(0.5);
  s.h.gm().CarTransforming();  // refused: the first change runs on its own clock
  s.h.run(0.45);               // 0.95 s after the first press
  EXPECT_TRUE(s.car().activeSelf());
  EXPECT_TRUE(s.h.active("carController"));
  s.h.run(2.0);
  EXPECT_TRUE(s.car().activeSelf());
  EXPECT_FALSE(s.h.active("animatedRobot"));
}

TEST(CarForm, CarToRobotStandsTheRobotUprightWhereTheCarIs) {
  CarScene s;
  s.intoCar();
  // Leave the car on a slope, somewhere else.
  eng::Transform& car = s.car().transform();
  car.setPositionAndRotation(car.position() + eng::Vec3(6, 0, 3), eng::fromEuler(12.0f, 140.0f, -8.0f));
  s.h.engine().frame(0.01f);
  const eng::Vec3 carAt = car.position();
  s.h.gm().RobotTransforming();
  EXPECT_FALSE(s.car().activeSelf());
  EXPECT_FALSE(s.h.active("carController"));  // gone with the car
  EXPECT_TRUE(s.h.gm().robot);
  EXPECT_FALSE(s.h.gm().carFormActive());
  EXPECT_EQ(s.vehicleCam().playerCar.get(), &s.h.obj("MorphCar")->transform());  // follows the morph
  s.h.run(1.45);
  EXPECT_FALSE(s.robot().activeSelf());
  s.h.run(0.1);  // 1.55 s
  EXPECT_TRUE(s.robot().activeSelf());
  EXPECT_TRUE(s.h.active("robotController"));
  EXPECT_TRUE(s.h.active("carBtn"));
  EXPECT_TRUE(s.h.active("MoveStick"));
  EXPECT_FALSE(s.h.active("carController"));
  EXPECT_TRUE(s.follow().enabled());
  EXPECT_FALSE(s.vehicleCam().enabled());
  EXPECT_EQ(s.follow().target.get(), &s.h.obj("CamFollowTarget")->transform());
  const eng::Transform& r = s.robot().transform();
  EXPECT_LT(glm::distance(r.position(), carAt), 0.3f);
  EXPECT_NEAR(r.eulerAngles().y, 140.0f, 0.5f);
  EXPECT_LT(glm::dot(r.up(), eng::kUp), 1.0f + 1e-4f);
  EXPECT_GT(glm::dot(r.up(), eng::kUp), 1.0f - 1e-4f);
  s.h.run(0.1);
  EXPECT_EQ(s.vehicleCam().playerCar.get(), &r);
}

// ---- Death in the car ----------------------------------------------------------------------

TEST(CarForm, CarDeathEndsTheMissionOnceAndStopsTheCar) {
  CarScene s;
  s.intoCar();
  s.h.gm().ReducePlayerHealth(1000.0f);
  s.h.gm().ReducePlayerHealth(1000.0f);
  EXPECT_FALSE(s.drive().controlsEnabled());
  EXPECT_FALSE(s.h.active("carController"));
  EXPECT_FALSE(s.h.active("CarBullets1"));
  s.h.run(0.95);
  EXPECT_FALSE(s.h.active("gameLoseDailog"));
  s.h.run(0.1);
  EXPECT_TRUE(s.h.active("gameLoseDailog"));
  s.h.run(3.0);
  EXPECT_EQ(GamePlayHarness::count("OpenGameLose"), 1);
}

TEST(CarForm, DyingDuringAChangeBringsNoControlsBack) {
  for (bool intoCar : {true, false}) {
    SCOPED_TRACE(intoCar ? "into the car" : "back to the robot");
    CarScene s;
    if (!intoCar) s.intoCar();
    if (intoCar) s.h.gm().CarTransforming(); else s.h.gm().RobotTransforming();
    s.h.run(0.3);
    s.h.gm().ReducePlayerHealth(1000.0f);
    s.h.run(1.5);
    EXPECT_FALSE(s.h.active("carController"));
    EXPECT_FALSE(s.h.active("carBtn"));
    EXPECT_FALSE(s.h.active("MoveStick"));
    EXPECT_FALSE(s.h.active("carMissileBtn"));
  }
}

TEST(CarForm, TheDeadRobotsGunFallsSilent) {
  CarScene s;
  s.hold(inputs::kFireBullets, true);
  s.h.gm().ReducePlayerHealth(1000.0f);
  s.h.run(0.1);
  EXPECT_FALSE(s.h.active("Bullets"));
  s.hold(inputs::kFireBullets, false);
}

// ---- The guns and the missile -------------------------------------------------------------

TEST(CarGuns, HitTicksComeMoreThanTwiceTheRateApart) {
  CarScene s;
  s.intoCar();
  CarController& g = s.guns();
  s.hold(inputs::kFireBullets1, true);
  s.h.run(1.0);
  EXPECT_EQ(g.hitTicks(), 3);  // at once, then after more than 0.4 s and 0.8 s
  EXPECT_TRUE(g.isFiring());
  EXPECT_TRUE(g.bullets1->isPlaying());
  EXPECT_TRUE(g.muzzle2->isPlaying());
  // Released between ticks: no more ticks, the streams stop, the flashes go back.
  g.bulletSpawnPoint1->child(0)->setLocalPosition({0, 0.1f, 0});
  s.hold(inputs::kFireBullets1, false);
  s.h.run(1.0);
  EXPECT_EQ(g.hitTicks(), 3);
  EXPECT_FALSE(g.isFiring());
  EXPECT_FALSE(g.bullets1->isPlaying());
  EXPECT_FALSE(g.muzzle1->isPlaying());
  EXPECT_EQ(g.bulletSpawnPoint1->child(0)->localPosition(), eng::Vec3(0.0f));
}

TEST(CarGuns, BothRaysHitWhatTheCarFaces) {
  struct Case {
    int mission;          // whose first target stands in front of the car
    int gunLevel;         // bought on the shelf
    float lossPerTick;
  };
  // A soldier takes both rays; a vehicle takes them on its root or its gun;
  // a gun upgrade bought during the mission counts from the next tick.
  for (const Case c : {Case{0, 0, 20.0f}, Case{2, 0, 20.0f}, Case{0, 1, 28.0f}, Case{2, 2, 34.0f}}) {
    SCOPED_TRACE(c.mission);
    CarScene s(c.mission);
    eng::Prefs::setInt(keys::kGunLevel, c.gunLevel);
    s.intoCar();
    eng::Transform& car = s.car().transform();
    const std::string name = "Mission" + std::to_string(c.mission + 1) + "Target1";
    eng::GameObject& target = *s.h.obj(name);
    eng::Vec3 at = car.position() + car.forward() * 25.0f;  // where both rays cross a soldier
    at.y = target.transform().position().y;
    target.transform().setPositionAndRotation(at, car.rotation());
    s.h.run(0.1);
    EXPECT_FLOAT_EQ(oneTickLoss(s, target), c.lossPerTick);
  }
}

TEST(CarGuns, AircraftShrugOffTheCarsGuns) {
  eng::testing::freshLogAndStore();
  eng::Engine e;
  eng::GameObject& plane = e.create("Aircraft");
  plane.setTag("Enemy");
  auto& aircraft = plane.addComponent<PlaneScript>();
  aircraft.enemyHealth = 50.0f;
  EXPECT_EQ(applyHit(plane, hits::kCarGun), HitKind::None);
  EXPECT_FLOAT_EQ(aircraft.enemyHealth, 50.0f);
}

TEST(CarGuns, OneMissilePerPressWithTheCoolDown) {
  CarScene s;
  s.intoCar();
  CarController& g = s.guns();
  auto missiles = [&] {
    int n = 0;
    s.h.engine().forEachObject([&](const eng::GameObject& o) { n += o.name() == "CarMissile(Clone)" ? 1 : 0; });
    return n;
  };
  auto press = [&] {
    s.hold(inputs::kFireMissile1, true);
    s.h.engine().frame(0.01f);
    s.hold(inputs::kFireMissile1, false);
    s.h.engine().frame(0.01f);
  };
  s.h.runTo(2.1);  // the launcher's gate opens 2 s into the game
  press();
  EXPECT_EQ(g.launches(), 1);
  EXPECT_EQ(missiles(), 1);
  s.h.run(1.0);
  press();  // 1 s later: inside the cool-down, ignored
  EXPECT_EQ(g.launches(), 1);
  // Pressed inside the cool-down and held well past it: still that one.
  s.hold(inputs::kFireMissile1, true);
  s.h.run(4.0);
  s.hold(inputs::kFireMissile1, false);
  s.h.engine().frame(0.01f);
  EXPECT_EQ(g.launches(), 1);
  press();
  EXPECT_EQ(g.launches(), 2);
}

// ---- Engine sound ---------------------------------------------------------------------------

TEST(CarEngineSound, PitchFollowsSpeedAndIdleTakesOverAtRest) {
  struct Case {
    float speed;
    bool idle;
    float pitch;  // while the engine sounds
  };
  for (const Case c : {Case{0.0f, true, 0}, Case{2.0f, true, 0}, Case{2.01f, false, 1.0603f}, Case{20.0f, false, 1.6f},
                       Case{50.0f, false, 2.5f}}) {
    SCOPED_TRACE(c.speed);
    eng::testing::freshLogAndStore();
    eng::Engine e;
    eng::installPhysics(e);
    eng::GameObject& car = e.create("Car");
    auto& rb = car.addComponent<eng::Rigidbody>();
    rb.setUseGravity(false);
    car.addComponent<eng::BoxCollider>();
    auto& engineSound = car.addComponent<eng::AudioSource>();
    engineSound.loop = true;
    eng::GameObject& idle = e.create("Idle", &car.transform());
    auto& sound = car.addComponent<CarSound>();
    sound.rb = &rb;
    sound.idleAudio = &idle;
    e.frame(0.0f);
    rb.setVelocity(glm::normalize(eng::Vec3(1, 0, 2)) * c.speed);
    e.frame(0.0f);
    EXPECT_EQ(idle.activeSelf(), c.idle);
    EXPECT_EQ(engineSound.mute, c.idle);
    if (!c.idle) {
      EXPECT_NEAR(engineSound.pitch, c.pitch, 1e-3f);
    }
  }
}

TEST(CarEngineSound, PauseAndTheEndSilenceTheEngine) {
  CarScene s;
  s.intoCar();
  auto* engineSound = s.car().getComponent<eng::AudioSource>();
  s.h.hud().PauseGame();
  EXPECT_FALSE(engineSound->enabled());
  EXPECT_FALSE(s.drive().controlsEnabled());
  s.h.hud().ResumeGame();
  EXPECT_TRUE(engineSound->enabled());
  EXPECT_TRUE(s.drive().controlsEnabled());
  s.h.gm().GameOver(false);
  EXPECT_FALSE(engineSound->enabled());
  EXPECT_FALSE(s.drive().controlsEnabled());
}

// ---- Vehicle damage ----------------------------------------------------------------------

TEST(CarDamageRule, DestroyedOnceThreeSecondsAfterHealthRunsOut) {
  eng::testing::freshLogAndStore();
  eng::Engine e;
  eng::GameObject& blast = e.createTemplate("Boom");
  eng::GameObject& wreck = e.create("Truck");
  auto& damage = wreck.addComponent<CarDamage>();
  damage.blast = &blast;
  e.frame(0.0f);
  auto booms = [&] {
    int n = 0;
    e.forEachObject([&](const eng::GameObject& o) { n += o.name() == "Boom(Clone)" && !o.isDestroying() ? 1 : 0; });
    return n;
  };
  damage.ReduceCarHealth(10.0f);
  EXPECT_FALSE(damage.isDead());
  damage.ReduceCarHealth(10.0f);
  EXPECT_TRUE(damage.isDead());
  damage.ReduceCarHealth(10.0f);
  EXPECT_FLOAT_EQ(damage.health, -10.0f);
  EXPECT_EQ(booms(), 1);
  for (int i = 0; i < 290; ++i) e.frame(0.01f);
  EXPECT_NE(e.findAny("Truck"), nullptr);
  for (int i = 0; i < 20; ++i) e.frame(0.01f);
  EXPECT_EQ(e.findAny("Truck"), nullptr);
  EXPECT_EQ(booms(), 0);
}

// ---- Driving ----------------------------------------------------------------------------------

float upright(const eng::Transform& t) { return glm::dot(t.up(), eng::kUp); }

TEST(CarDriving, ThrottleSteeringAndBrakesOnTheMap) {
  CarScene s;
  s.intoCar();
  eng::Transform& car = s.car().transform();
  car.setRotation(eng::fromEuler(0, 90, 0));  // along the open ground east of the start
  s.h.run(0.5);
  EXPECT_EQ(s.drive().wheelsOnGround(), 4);
  const eng::Vec3 from = car.position();
  s.axis(inputs::kCarThrottle, 1.0f);
  s.h.run(3.0);
  EXPECT_GT(s.drive().forwardSpeed(), 15.0f);
  EXPECT_GT(car.position().x - from.x, 20.0f);
  // Steering turns the front wheels' models and the car.
  const float heading = car.eulerAngles().y;
  s.axis(inputs::kCarSteer, 1.0f);
  s.h.run(0.5);
  const eng::Transform& wheel = *s.h.obj("CarBody")->transform().findDeep("WheelFL");
  EXPECT_GT(eng::angleBetween(wheel.forward(), car.forward()), 10.0f);
  EXPECT_GT(eng::deltaAngle(heading, car.eulerAngles().y), 20.0f);
  EXPECT_GT(upright(car), 0.95f);
  s.axis(inputs::kCarSteer, 0.0f);
  s.axis(inputs::kCarThrottle, 0.0f);
  s.axis(inputs::kCarBrake, 1.0f);
  s.h.run(3.0);
  s.axis(inputs::kCarBrake, 0.0f);
  EXPECT_LT(std::fabs(s.drive().forwardSpeed()), 0.5f);
}

TEST(CarDriving, ACurbTakenAtSpeedDoesNotRollTheCar) {
  for (float crossing : {90.0f, 35.0f}) {  // square on, and at a slant
    SCOPED_TRACE(crossing);
    CarScene s;
    s.intoCar();
    eng::Transform& car = s.car().transform();
    car.setRotation(eng::fromEuler(0, 90, 0));
    s.h.run(0.3);
    // A curb 0.22 m high across the way, 25 m on.
    eng::GameObject& curb = s.h.engine().create("Curb");
    curb.addComponent<eng::BoxCollider>().setSize({0.5f, 0.22f, 40.0f});
    curb.transform().setPositionAndRotation(car.position() + eng::Vec3(25, 0.11f, 0),
                                            eng::fromEuler(0, 90.0f - crossing, 0));
    s.axis(inputs::kCarThrottle, 1.0f);
    float worst = 1.0f;
    for (int i = 0; i < 400; ++i) {
      s.h.engine().frame(0.01f);
      worst = std::min(worst, upright(car));
    }
    s.axis(inputs::kCarThrottle, 0.0f);
    EXPECT_GT(car.position().x, s.h.obj("Curb")->transform().position().x + 5.0f);  // got over it
    EXPECT_GT(worst, 0.7f);
    s.h.run(1.0);
    EXPECT_GT(upright(car), 0.95f);
  }
}


// A flat test pad high above the map, with nothing else on it, and the car
// standing on it facing +z.
eng::Transform& onTestPad(CarScene& s, eng::Vec3 at = {0, 400, 0}) {
  eng::GameObject& pad = s.h.engine().create("TestPad");
  pad.addComponent<eng::BoxCollider>().setSize({2000, 1, 2000});
  pad.transform().setPosition(at - eng::Vec3(0, 0.5f, 0));
  eng::Transform& car = s.car().transform();
  car.setPositionAndRotation(at + eng::Vec3(0, 0.3f, -900), eng::fromEuler(0, 0, 0));
  if (auto* rb = s.car().getComponent<eng::Rigidbody>()) {
    rb->setVelocity(eng::Vec3(0));
    rb->setAngularVelocity(eng::Vec3(0));
  }
  s.h.run(0.5);
  return car;
}

// Holds the car at `speed` with the throttle (a driver keeping it steady).
void cruise(CarScene& s, float speed) {
  const float err = speed - s.drive().forwardSpeed();
  s.axis(inputs::kCarThrottle, std::clamp(err * 0.5f, -1.0f, 1.0f));
}

struct TapResult {
  float atRelease;  // heading change when the key came up, degrees
  float settled;    // heading change 3 s later
  float drift() const { return settled - atRelease; }
};

// A tap of the right steering key for `tap` seconds at `speed`.
TapResult steeringTap(float speed, float tap) {
  CarScene s;
  s.intoCar();
  eng::Transform& car = onTestPad(s);
  for (int i = 0; i < 800 && s.drive().forwardSpeed() < speed - 0.2f; ++i) {
    cruise(s, speed);
    s.h.engine().frame(0.01f);
  }
  for (int i = 0; i < 100; ++i) {
    cruise(s, speed);
    s.h.engine().frame(0.01f);
  }
  const float start = car.eulerAngles().y;
  s.axis(inputs::kCarSteer, 1.0f);
  for (int i = 0; i < static_cast<int>(tap * 100 + 0.5f); ++i) {
    cruise(s, speed);
    s.h.engine().frame(0.01f);
  }
  s.axis(inputs::kCarSteer, 0.0f);
  TapResult r{eng::deltaAngle(start, car.eulerAngles().y), 0};
  for (int i = 0; i < 300; ++i) {
    cruise(s, speed);
    s.h.engine().frame(0.01f);
  }
  r.settled = eng::deltaAngle(start, car.eulerAngles().y);
  s.axis(inputs::kCarThrottle, 0.0f);
  return r;
}

TEST(CarDriving, ASteeringTapTurnsALittleAndSettles) {
  for (float speed : {10.0f, 20.0f})
    for (float tap : {0.1f, 0.3f}) {
      SCOPED_TRACE(::testing::Message() << speed << " m/s, tap " << tap << " s");
      const TapResult r = steeringTap(speed, tap);
      EXPECT_GT(r.settled, 1.0f);  // it does turn, to the right
      EXPECT_LT(std::fabs(r.drift()), 5.0f);  // and stops turning once the key is up
      EXPECT_LT(r.settled, tap < 0.2f ? 6.0f : 25.0f);
    }
}

// Full lock held at speed and let go: the car turns hard but stays on its
// wheels, comes out of the turn when the key comes up and does not spin.
TEST(CarDriving, FullLockAtSpeedTurnsWithoutASpin) {
  CarScene s;
  s.intoCar();
  eng::Transform& car = onTestPad(s);
  for (int i = 0; i < 600 && s.drive().forwardSpeed() < 24.0f; ++i) {
    cruise(s, 25.0f);
    s.h.engine().frame(0.01f);
  }
  const float start = car.eulerAngles().y;
  s.axis(inputs::kCarSteer, -1.0f);
  float worstSlip = 0.0f;
  for (int i = 0; i < 150; ++i) {
    cruise(s, 25.0f);
    s.h.engine().frame(0.01f);
    const eng::Vec3 v = s.car().getComponent<eng::Rigidbody>()->velocity();
    if (glm::length(v) > 5.0f) worstSlip = std::max(worstSlip, eng::angleBetween(v, car.forward()));
  }
  const float turned = eng::deltaAngle(start, car.eulerAngles().y);
  s.axis(inputs::kCarSteer, 0.0f);
  s.h.run(0.3);
  const float out = car.eulerAngles().y;
  s.h.run(2.0);
  EXPECT_LT(turned, -40.0f);  // a left turn, and a real one
  EXPECT_LT(worstSlip, 10.0f);
  EXPECT_LT(std::fabs(eng::deltaAngle(out, car.eulerAngles().y)), 3.0f);
  EXPECT_GT(upright(car), 0.95f);
  EXPECT_GT(s.drive().forwardSpeed(), 15.0f);
}


// Full throttle into a wall (square on, and at a slant), held on for a while
// as a player pressing on would: the car must not climb the wall, and ends on
// its wheels, able to drive away.
TEST(CarDriving, DrivenIntoAWallTheCarEndsOnItsWheels) {
  for (float slant : {0.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(slant);
    CarScene s;
    s.intoCar();
    eng::Transform& car = onTestPad(s);
    eng::GameObject& wall = s.h.engine().create("Wall");
    wall.addComponent<eng::BoxCollider>().setSize({30, 12, 1});
    wall.transform().setPositionAndRotation(car.position() + eng::Vec3(0, 6, 120), eng::fromEuler(0, slant, 0));
    s.axis(inputs::kCarThrottle, 1.0f);
    float highest = car.position().y;
    int frames = 0;
    for (; frames < 1400; ++frames) {
      s.h.engine().frame(0.01f);
      highest = std::max(highest, car.position().y);
    }
    s.axis(inputs::kCarThrottle, 0.0f);
    EXPECT_LT(highest - 400.0f, 2.0f);
    s.h.run(2.0);
    EXPECT_GT(upright(car), 0.95f);
    EXPECT_EQ(s.drive().wheelsOnGround(), 4);
  }
}

// A ramp steeper than a car climbs (a hangar's sloped wall): pressing on
// against it lifts the car no higher than its nose reaches.
TEST(CarDriving, NoClimbingUpASteepFace) {
  CarScene s;
  s.intoCar();
  eng::Transform& car = onTestPad(s);
  eng::GameObject& face = s.h.engine().create("Face");
  face.addComponent<eng::BoxCollider>().setSize({30, 1, 20});
  // Leaning back 25° from the vertical, its foot 40 m ahead.
  face.transform().setPositionAndRotation(car.position() + eng::Vec3(0, 9.06f, 44.2f), eng::fromEuler(-65, 0, 0));
  s.axis(inputs::kCarThrottle, 1.0f);
  float highest = car.position().y;
  for (int i = 0; i < 1000; ++i) {
    s.h.engine().frame(0.01f);
    highest = std::max(highest, car.position().y);
  }
  s.axis(inputs::kCarThrottle, 0.0f);
  EXPECT_LT(highest - 400.0f, 2.5f);
  s.h.run(2.0);
  EXPECT_GT(upright(car), 0.95f);
}

// Left on its side, on its roof or stood on its nose against a wall, the car
// is set back on its wheels, on the ground, facing the way it went, and
// drives away.
TEST(CarDriving, AToppledCarIsSetBackOnItsWheels) {
  struct Case {
    const char* what;
    eng::Vec3 euler;  // pitch, heading, roll
    int lifts;        // on its side or nose it may tip back by itself; on its roof it cannot
  };
  for (const Case c : {Case{"side", {0, 30, 90}, -1}, Case{"roof", {0, 30, 180}, 1}, Case{"nose", {-80, 30, 0}, -1}}) {
    SCOPED_TRACE(c.what);
    CarScene s;
    s.intoCar();
    eng::Transform& car = onTestPad(s);
    const eng::Vec3 at = car.position();
    // The wall the nose leans on, just ahead of the car.
    eng::GameObject& wall = s.h.engine().create("Wall");
    wall.addComponent<eng::BoxCollider>().setSize({30, 12, 1});
    wall.transform().setPositionAndRotation(at + eng::fromEuler(0, 30, 0) * eng::Vec3(0, 6, 3.2f),
                                            eng::fromEuler(0, 30, 0));
    car.setPositionAndRotation(at + eng::Vec3(0, c.euler.x < 0 ? 2.2f : 1.0f, 0),
                               eng::fromEuler(c.euler.x, c.euler.y, c.euler.z));
    s.axis(inputs::kCarThrottle, 1.0f);  // a player pressing on does not stop it
    s.h.run(3.0);
    s.axis(inputs::kCarThrottle, 0.0f);
    if (c.lifts >= 0) {
      EXPECT_EQ(s.drive().recoveries(), c.lifts);
    }
    EXPECT_LE(s.drive().recoveries(), 1);
    s.h.run(1.0);
    EXPECT_GT(upright(car), 0.95f);
    EXPECT_EQ(s.drive().wheelsOnGround(), 4);
    EXPECT_LT(car.position().y - at.y, 0.5f);
    EXPECT_LT(std::fabs(eng::deltaAngle(30.0f, car.eulerAngles().y)), 15.0f);
    s.axis(inputs::kCarThrottle, -1.0f);
    s.h.run(1.0);
    s.axis(inputs::kCarThrottle, 0.0f);
    EXPECT_LT(s.drive().forwardSpeed(), -2.0f);
  }
}




// The guns reach as far as a player can see a target to shoot at: an enemy
// vehicle, a turret and a soldier, close in and out to 70 or 80 m on level
// ground, take both rays of a tick.
TEST(CarGuns, RaysReachTargetsOutToEightyMetres) {
  struct Case {
    int target;  // of mission 10: 1 a turret, 3 a vehicle, 5 a soldier
    float distance;
  };
  for (const Case c : {Case{3, 15}, Case{3, 50}, Case{3, 80}, Case{1, 50}, Case{1, 80}, Case{5, 25}, Case{5, 50}, Case{5, 70}}) {
    SCOPED_TRACE(::testing::Message() << "target " << c.target << " at " << c.distance << " m");
    CarScene s(9);
    s.intoCar();
    eng::Transform& car = onTestPad(s);
    eng::GameObject& target = *s.h.obj("Mission10Target" + std::to_string(c.target));
    target.transform().setPositionAndRotation(car.position() + eng::Vec3(0, 0.05f, c.distance), eng::fromEuler(0, 90, 0));
    if (auto* rb = target.getComponent<eng::Rigidbody>()) rb->setVelocity(eng::Vec3(0));
    s.h.run(1.0);
    EXPECT_FLOAT_EQ(oneTickLoss(s, target), 20.0f);
  }
}


// Inside the walled command post of mission 10 the ground rolls: a turret and
// a truck stand in dips a metre below the gate, where level rays from the
// car pass over them. Laid on them by heading, the rays tip onto them; a
// target behind a wall, or beside the guns' line, takes nothing.
TEST(CarGuns, OnRollingGroundTheRaysTipOntoTargetsInTheirLine) {
  struct Case {
    int target;  // of mission 10: 2 a turret, 3 a truck, 4 a truck
    eng::Vec3 from;
    float aside;  // degrees the car is turned off the target
    float loss;
  };
  for (const Case c : {Case{2, {145, 2, -112}, 0, 20}, Case{2, {135, 2, -125}, 0, 20}, Case{3, {145, 2, -112}, 0, 20},
                       Case{3, {155, 2, -125}, 0, 20}, Case{4, {145, 2, -100}, 0, 0}, Case{3, {145, 2, -112}, 6, 0}}) {
    SCOPED_TRACE(::testing::Message() << "target " << c.target << " from " << c.from.x << " " << c.from.z);
    CarScene s(9);
    s.intoCar();
    eng::GameObject& target = *s.h.obj("Mission10Target" + std::to_string(c.target));
    const eng::Vec3 d = target.transform().position() - c.from;
    s.car().transform().setPositionAndRotation(c.from, eng::fromEuler(0, std::atan2(d.x, d.z) * eng::kRad2Deg + c.aside, 0));
    s.h.run(1.5);
    EXPECT_FLOAT_EQ(oneTickLoss(s, target), c.loss);
  }
}

// Steered by hand the nose ends a degree or three off a turret fifty metres
// away: the rays turn onto it, both of them, unless a wall stands between;
// turned well off, the turret takes nothing.
TEST(CarGuns, RaysTurnOntoATargetAFewDegreesOffTheNose) {
  struct Case {
    float off;  // degrees the car is turned from the turret
    bool wall;  // a wall across the way, halfway
    float loss;
  };
  for (const Case c : {Case{0, false, 20}, Case{2, false, 20}, Case{-3.5f, false, 20}, Case{2, true, 0},
                       Case{7, false, 0}, Case{-12, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.off << " degrees off" << (c.wall ? ", behind a wall" : ""));
    CarScene s(9);
    s.intoCar();
    eng::Transform& car = onTestPad(s);
    eng::GameObject& turret = *s.h.obj("Mission10Target1");
    turret.transform().setPositionAndRotation(car.position() + eng::Vec3(0, -0.25f, 45), eng::fromEuler(0, 0, 0));
    if (c.wall) {
      eng::GameObject& wall = s.h.engine().create("Wall");
      wall.addComponent<eng::BoxCollider>().setSize({20, 6, 1});
      wall.transform().setPosition(car.position() + eng::Vec3(0, 2, 22));
    }
    car.setRotation(eng::fromEuler(0, c.off, 0));
    s.h.run(1.0);
    EXPECT_FLOAT_EQ(oneTickLoss(s, turret), c.loss);
  }
}

}  // namespace
}  // namespace game
