/*
 * Drives a car through the engine frame by frame and checks its speed, place and steering against
 * loose bounds instead of exact physics results. Before each test the fixture builds a floor and a
 * car, gives the controller axis names of its own and lets the car settle. The tests then
 * alternate between setting the pedals and running time, and read the outcome from the controller
 * and the transforms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"

namespace eng {
namespace {

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    installPhysics(engine);
    GameObject& floor = engine.create("Floor");
    // The box is 1 high and centred at -0.5, so its top, the road surface, lies at y = 0.
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({600, 1, 600});
    car = &engine.create("Car");
    car->transform().setPosition({0, 1, 0});
    auto& rb = car->addComponent<Rigidbody>();
    rb.setMass(800);
    auto& body = car->addComponent<BoxCollider>();
    body.setSize({1.8f, 0.6f, 4});
    // The box spans 0.5 to 1.1 above the car's origin (0.8 plus or minus 0.3), so the origin would
    // have to sink to -0.5 before the belly touched the floor.
    body.setCenter({0, 0.8f, 0});
    drive = &car->addComponent<VehicleController>();
    drive->throttleAxis = "CarThrottle";
    drive->brakeAxis = "CarBrake";
    drive->steerAxis = "CarSteer";
    run(1.0f);  // settle on the suspension
  }
  void run(float seconds) {
    // Fifty fixed frames make a second; the cast drops any part of a frame, so 0.5 s is exactly 25
    // frames.
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) engine.frame(0.02f);
  }
  void pedals(float throttle, float brake, float steer = 0) {
    engine.input().setAxis("CarThrottle", InputSource::Script, throttle);
    engine.input().setAxis("CarBrake", InputSource::Script, brake);
    engine.input().setAxis("CarSteer", InputSource::Script, steer);
  }
  Engine engine;
  GameObject* car = nullptr;
  VehicleController* drive = nullptr;
};

TEST_F(VehicleTest, DrivesCoastsAndBrakes) {
  EXPECT_EQ(drive->wheelsOnGround(), 4);
  EXPECT_NEAR(drive->forwardSpeed(), 0.0f, 0.05f);
  const float restY = car->transform().position().y;
  EXPECT_GT(restY, -0.5f);  // stands on its wheels, not on its belly
  pedals(1, 0);
  run(3.0f);
  const float driven = drive->forwardSpeed();
  EXPECT_GT(driven, 5.0f);
  EXPECT_GT(car->transform().position().z, 8.0f);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.5f);
  pedals(0, 0);
  run(1.0f);
  const float coasting = drive->forwardSpeed();
  EXPECT_GT(coasting, driven * 0.6f);  // rolls on
  EXPECT_LE(coasting, driven + 0.1f);
  pedals(0, 1);
  run(3.0f);
  EXPECT_NEAR(drive->forwardSpeed(), 0.0f, 0.2f);
}

TEST_F(VehicleTest, SteersRightAndIgnoresControlsWhileOff) {
  pedals(1, 0, 1);
  run(3.0f);
  EXPECT_GT(car->transform().position().x, 1.0f);  // a right turn
  EXPECT_NEAR(drive->steering(), drive->maxSteerAngle, 1e-3f);
  pedals(0, 1, 0);
  run(4.0f);
  const Vec3 stopped = car->transform().position();
  drive->setControlsEnabled(false);
  pedals(1, 0, 1);
  run(2.0f);
  EXPECT_LT(glm::length(car->transform().position() - stopped), 0.1f);
  drive->setControlsEnabled(true);
  // The pedals are not set again: full throttle is still on the axes from before, so switching the
  // controls back on must be enough to move the car.
  run(1.0f);
  EXPECT_GT(glm::length(car->transform().position() - stopped), 0.5f);
}

TEST_F(VehicleTest, CarSwitchedOffAndOnAgainDrivesAndTheCameraFollows) {
  car->setActive(false);
  run(0.5f);
  car->setActive(true);
  run(0.5f);
  EXPECT_EQ(drive->wheelsOnGround(), 4);
  GameObject& camObj = engine.create("DriveCamera");
  auto& cam = camObj.addComponent<VehicleCamera>();
  cam.playerCar = &car->transform();
  pedals(1, 0);
  run(4.0f);
  const Vec3 c = camObj.transform().position(), p = car->transform().position();
  EXPECT_LT(c.z, p.z);  // behind
  EXPECT_GT(c.y, p.y);  // above
  // Chasing an accelerating car it trails a little further than its distance.
  const float behind = glm::length(Vec3(c.x - p.x, 0, c.z - p.z));
  EXPECT_GT(behind, cam.distance - 0.5f);
  EXPECT_LT(behind, cam.distance + 4.0f);
  // A dot product of 0.8 allows about 37 degrees off straight ahead, which leaves room for looking
  // down at the car.
  EXPECT_GT(glm::dot(camObj.transform().forward(), Vec3(0, 0, 1)), 0.8f);
}

}  // namespace
}  // namespace eng
