/*
 * Builds a yard in three stages, split by co_yield, in which scripts drive a walker, a car and a
 * missile launcher without a player. The walker's clip is made in code, and its root motion
 * reaches the rigidbody through the animator callback. The launcher copies a missile template, and
 * each missile reports its first contact to the watcher, which it finds by type. The watcher shows
 * a marker and logs a line once a part passes its threshold. It is wired last, since it refers to
 * objects of every stage.
 */
#include "game/devscenes/PhysicsDemoScene.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/Tags.h"

namespace game {

using eng::Vec3;

namespace {

// Walks by the animation's root motion: the body's velocity follows the
// animator's displacement, its heading the animator's turn.
class DemoWalker : public eng::Script<DemoWalker> {
 public:
  void onAnimatorMove() override {
    const float dt = eng::Time::deltaTime();
    eng::Animator* anim = gameObject().getComponent<eng::Animator>();
    eng::Rigidbody* rb = gameObject().getComponent<eng::Rigidbody>();
    // Written as a negated test so that a NaN time step is refused as well as zero; the next line
    // divides by it.
    if (!anim || !rb || !(dt > 0.0f)) return;
    Vec3 v = anim->deltaPosition() / dt;
    // The clip's root motion has no vertical part, so without this line every frame would cancel
    // the fall that gravity has built up.
    v.y = rb->velocity().y;
    rb->setVelocity(v);
    transform().setRotation(anim->deltaRotation() * transform().rotation());
  }
};

// Holds the car's pedals: steady throttle, a little right steering.
class DemoDriver : public eng::Script<DemoDriver> {
 public:
  void update() override {
    // The axes are written again on every update. The car's controller reads them by the same
    // names, which the scene builder assigns to it.
    eng::input().setAxis(inputs::kCarThrottle, eng::InputSource::Bot, 0.6f);
    eng::input().setAxis(inputs::kCarSteer, eng::InputSource::Bot, 0.35f);
  }
};

// Counts missile hits and shows a marker when each part of the yard has worked.
class DemoWatcher : public eng::Script<DemoWatcher> {
 public:
  void start() override {
    // Distances are measured from here, so the builder has to set both references before start
    // runs.
    if (walker) walkerStart = walker->position();
    if (car) carStart = car->position();
  }
  void update() override {
    check(walker, walkerStart, 3.0f, walkerMoved, "demo: the walker has walked 3 m");
    check(car, carStart, 10.0f, carMoved, "demo: the car has driven 10 m");
    // The marker's own active state serves as the latch: once it shows, later hits no longer log.
    if (hits >= 3 && missilesHit && !missilesHit->activeSelf()) {
      missilesHit->setActive(true);
      eng::Log::info("demo: three missiles hit the wall");
    }
  }
  eng::Ref<eng::Transform> walker, car;
  eng::Ref<eng::GameObject> walkerMoved, carMoved, missilesHit;
  // A missile tells the watcher when it has hit something.
  void missileHit() { ++hits; }

 private:
  // Measures the straight line from the start, not the path walked. On a circle of 4.3 m radius
  // that distance can never pass 8.6 m, so a larger threshold for the walker would never be met; 3
  // m is reached after about 41 degrees of the circle, some two seconds of walking.
  static void check(const eng::Ref<eng::Transform>& t, const Vec3& from, float far, eng::Ref<eng::GameObject>& marker,
                    const char* text) {
    if (!t || !marker || marker->activeSelf()) return;
    if (glm::length(t->position() - from) < far) return;
    marker->setActive(true);
    eng::Log::info(text);
  }
  Vec3 walkerStart{0}, carStart{0};
  int hits = 0;
};

// Flies by one launch impulse; bursts and goes on its first contact.
class DemoMissile : public eng::Script<DemoMissile> {
 public:
  void start() override {
    // Removes a missile that never hits anything.
    eng::engine().destroy(gameObject(), 6.0f);
    if (auto* rb = gameObject().getComponent<eng::Rigidbody>())
      rb->addForce(transform().forward() * speed, eng::ForceMode::Impulse);
  }
  void onCollisionEnter(const eng::Collision& c) override {
    // A missile can report more than one contact; without the flag it would burst and be counted
    // again.
    if (spent) return;
    spent = true;
    // The count is tested first because the burst is placed at contact 0. A hit without contact
    // points still counts, only without a burst.
    if (blast && c.contactCount > 0) {
      eng::GameObject& b = eng::engine().instantiate(*blast, c.getContact(0).point, transform().rotation());
      eng::engine().destroy(b, 2.0f);
    }
    if (DemoWatcher* w = eng::engine().findObjectOfType<DemoWatcher>()) w->missileHit();
    eng::engine().destroy(gameObject());
  }
  eng::Ref<eng::GameObject> blast;
  // Applied as an impulse, so the launch velocity is this value divided by the body's mass.
  float speed = 40.0f;

 private:
  bool spent = false;
};

// Launches a missile along its own forward direction every `interval` seconds.
class DemoLauncher : public eng::Script<DemoLauncher> {
 public:
  // invokeRepeating finds the method by its text name, so the string here and the one in start
  // must stay the same.
  static void registerMethods(eng::MethodsOf<DemoLauncher>& m) { m.add("Launch", &DemoLauncher::Launch); }
  // With the default interval the launches come at 0.5, 1.5 and 2.5 seconds, so the third missile,
  // the one the watcher waits for, leaves 2.5 seconds after start.
  void start() override { invokeRepeating("Launch", 0.5f, interval); }
  void Launch() {
    if (missile) eng::engine().instantiate(*missile, transform().position(), transform().rotation());
  }
  eng::Ref<eng::GameObject> missile;
  float interval = 1.0f;
};

// Makes a one-second walk whose legs swing in opposite phase. The keys at 0 and 1 second are
// equal, so the cycle repeats without a jump.
std::shared_ptr<eng::AnimatorController> walkerController() {
  auto walk = std::make_shared<eng::AnimationClip>();
  walk->name = "Walk";
  walk->length = 1.0f;
  using P = eng::ClipProperty;
  walk->key("LegL", P::Rotation, 0.0f, {-25, 0, 0}).key("LegL", P::Rotation, 0.5f, {25, 0, 0});
  walk->key("LegL", P::Rotation, 1.0f, {-25, 0, 0});
  walk->key("LegR", P::Rotation, 0.0f, {25, 0, 0}).key("LegR", P::Rotation, 0.5f, {-25, 0, 0});
  walk->key("LegR", P::Rotation, 1.0f, {25, 0, 0});
  // Speed and turn together set the circle: 1.5 m/s at 20 degrees (0.349 radians) per second gives
  // a radius of 1.5 / 0.349 = 4.3 m and a lap of 18 seconds.
  walk->rootVelocity({0, 0, 1.5f});
  walk->rootYaw = {{0.0f, Vec3(0)}, {1.0f, Vec3(0, 20, 0)}};  // a wide circle
  auto c = std::make_shared<eng::AnimatorController>();
  c->addState({"Grounded", walk, {}, {}, 1.0f});
  return c;
}

// Places a box by its centre and full size. The ground, centred at -0.5 and 1 m thick, therefore
// has its top at y = 0.
eng::GameObject& box(const char* name, Vec3 pos, Vec3 size, Vec3 euler = Vec3(0)) {
  eng::GameObject& go = eng::engine().create(name);
  go.transform().setPosition(pos);
  go.transform().setEulerAngles(euler);
  go.addComponent<eng::BoxCollider>().setSize(size);
  return go;
}

}  // namespace

eng::BuildSteps buildPhysicsDemoScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  eng::installPhysics(e);
  box("Ground", {0, -0.5f, 0}, {200, 1, 200});
  // Planks across the walker's circle (centre about (-4.3, 0, 0), radius 4.3).
  for (int i = 0; i < 6; ++i) {
    // Six planks 60 degrees apart. Each is yawed by minus its own angle, which lays its 1.2 m side
    // along the radius.
    const float a = static_cast<float>(i) * 60.0f * eng::kDeg2Rad;
    box("Plank", {-4.3f + 4.3f * std::cos(a), 0.05f, 4.3f * std::sin(a)}, {1.2f, 0.1f, 0.4f},
        {0, -static_cast<float>(i) * 60.0f, 0});
  }
  co_yield 0.3f;

  // The walker: a capsule with legs, moved by root motion.
  eng::GameObject& walker = e.create("Walker");
  walker.setTag(tags::kPlayer);
  walker.transform().setPosition({0, 0.05f, 0});
  auto& wrb = walker.addComponent<eng::Rigidbody>();
  wrb.setMass(80);
  // Contacts must not tip the capsule over; the heading is set by DemoWalker through the transform
  // instead.
  wrb.setConstraints(eng::kFreezeRotation);
  wrb.interpolation = eng::Interpolation::Interpolate;
  auto& cap = walker.addComponent<eng::CapsuleCollider>();
  cap.setRadius(0.3f);
  cap.setHeight(1.6f);
  // Half the height, which puts the capsule's foot at the object's origin.
  cap.setCenter({0, 0.8f, 0});
  // The names must match the tracks of the walk clip, which finds the legs by them.
  for (const char* leg : {"LegL", "LegR"}) e.create(leg, &walker.transform()).transform().setLocalPosition({0, 0.8f, 0});
  walker.addComponent<eng::Animator>().setController(walkerController());
  walker.addComponent<DemoWalker>();

  // The car, circling on its own controls.
  eng::GameObject& car = e.create("Car");
  car.transform().setPosition({25, 1.0f, 0});
  car.addComponent<eng::Rigidbody>().setMass(800);
  auto& hull = car.addComponent<eng::BoxCollider>();
  hull.setSize({1.8f, 0.6f, 4.0f});
  // The hull spans 0.5 to 1.1 m above the car's origin, leaving clearance below it.
  hull.setCenter({0, 0.8f, 0});
  auto& drive = car.addComponent<eng::VehicleController>();
  drive.throttleAxis = inputs::kCarThrottle;
  drive.brakeAxis = inputs::kCarBrake;
  drive.steerAxis = inputs::kCarSteer;
  car.addComponent<DemoDriver>();
  e.create("DriveCamera").addComponent<eng::VehicleCamera>().playerCar = &car.transform();
  co_yield 0.6f;

  // Missiles at a wall, each bursting where it lands.
  eng::GameObject& wall = box("Target", {-30, 2, 25}, {8, 4, 1});
  wall.setTag(tags::kEnemy);
  eng::GameObject& blast = e.createTemplate("Blast");
  auto& burst = blast.addComponent<eng::ParticleStream>();
  burst.looping = false;
  burst.duration = 0.3f;
  // No steady flow, just one burst of 24. The last particles are gone after at most 0.3 + 0.6
  // seconds, well within the 2 seconds DemoMissile leaves the copy.
  burst.rateOverTime = 0;
  burst.burstCount = 24;
  burst.shape = eng::EmitShape::Sphere;
  burst.startSpeed = 6;
  burst.startLifetime = 0.6f;
  burst.gravityModifier = 1;
  burst.collision = true;
  eng::GameObject& missile = e.createTemplate("Missile");
  auto& mrb = missile.addComponent<eng::Rigidbody>();
  mrb.setUseGravity(false);
  // Keeps a small, fast body from passing through the wall between two physics steps.
  mrb.continuousCollision = true;
  missile.addComponent<eng::SphereCollider>().setRadius(0.15f);
  missile.addComponent<DemoMissile>().blast = &blast;
  eng::GameObject& launcher = e.create("Launcher");
  launcher.transform().setPosition({-30, 2, 0});
  launcher.addComponent<DemoLauncher>().missile = &missile;

  auto& watch = e.create("Watcher").addComponent<DemoWatcher>();
  watch.walker = &walker.transform();
  watch.car = &car.transform();
  for (const char* name : {"WalkerMoved", "CarMoved", "MissilesHit"}) {
    eng::GameObject& marker = e.create(name);
    // Must start hidden, since the watcher takes an active marker as already reached.
    marker.setActive(false);
    // The view compares the characters; comparing the bare pointers would not.
    if (std::string_view(name) == "WalkerMoved") watch.walkerMoved = &marker;
    if (std::string_view(name) == "CarMoved") watch.carMoved = &marker;
    if (std::string_view(name) == "MissilesHit") watch.missilesHit = &marker;
  }
}

}  // namespace game
