/*
 * Builds the model that changes between robot and car, and the one animator controller its copies
 * share. The helpers key poses of named parts at given seconds; carMorphAnimations lays them out
 * as two resting clips and two changes, then ties the clips to states and triggers. Robot, car and
 * rings stay under the root all the time, and the change is a trade of scales, one shape shrinking
 * to a thousandth as the other grows. carMorph gives the parts the names the clips key and returns
 * the root inactive, so the caller has to switch it on.
 */
#include "game/content/CarMorph.h"

#include "game/content/Animations.h"

#include "engine/anim/Animator.h"
#include "game/content/Models.h"

namespace game::content {
namespace {
using eng::AnimationClip;
using eng::Vec3;
constexpr auto kRot = eng::ClipProperty::Rotation;
constexpr auto kPos = eng::ClipProperty::Position;
constexpr auto kScale = eng::ClipProperty::Scale;
// A shape that is gone: a hair of scale, so its normals stay finite.
const Vec3 kGone{0.001f};

// The robot's crouch that the fold starts from and the unfold ends in.
struct Pose {
  float hipsY, leg, shin, foot, upper, arm;
};
constexpr Pose kStand{1.05f, 0, 0, 0, 0, 0};
// Leg, shin and foot add up to -95 + 135 - 40 = 0, so a foot that hangs from shin and leg stays
// level while the hips drop from 1.05 to 0.55. Change one angle and the others have to make up for
// it.
constexpr Pose kCrouch{0.55f, -95, 135, -40, 55, -80};

void robotPose(AnimationClip& c, float t, const Pose& p) {
  c.key("Hips", kPos, t, {0, p.hipsY, 0});
  for (const char* leg : {"LegL", "LegR"}) c.key(leg, kRot, t, {p.leg, 0, 0});
  for (const char* shin : {"ShinL", "ShinR"}) c.key(shin, kRot, t, {p.shin, 0, 0});
  for (const char* foot : {"FootL", "FootR"}) c.key(foot, kRot, t, {p.foot, 0, 0});
  c.key("UpperBody", kRot, t, {p.upper, 0, 0});
  // The sideways angle grows with the pitch: at arm = -80 the left arm gets -20 and the right 20,
  // at 0 both get 0.
  c.key("ArmL", kRot, t, {p.arm, 0, -20.0f * p.arm / -80.0f});
  c.key("ArmR", kRot, t, {p.arm, 0, 20.0f * p.arm / -80.0f});
}

// The wheels slide out of the body as the car forms (`out` 0..1).
void wheelsOut(AnimationClip& c, float t, float out) {
  // At out = 0 the wheels sit at x 0.45, z 0.9; at out = 1 they sit at x 0.95, z 1.35.
  const float x = 0.45f + 0.5f * out, z = 0.9f + 0.45f * out;
  c.key("WheelFL", kPos, t, {-x, 0.42f, z}).key("WheelFR", kPos, t, {x, 0.42f, z});
  c.key("WheelRL", kPos, t, {-x, 0.42f, -z}).key("WheelRR", kPos, t, {x, 0.42f, -z});
}

void rings(AnimationClip& c, float t, float size, float spin) {
  c.key("MorphRings", kScale, t, Vec3{size});
  c.key("MorphRings", kRot, t, {0, spin, 0});
}
}  // namespace

std::shared_ptr<const eng::AnimatorController> carMorphAnimations() {
  static const std::shared_ptr<const eng::AnimatorController> built = [] {
    auto robotShape = animations::newClip("MorphRobotShape", 1.0f, true);
    robotShape->key("MorphRobot", kScale, 0, Vec3{1}).key("MorphCar", kScale, 0, kGone);
    robotPose(*robotShape, 0, kStand);
    rings(*robotShape, 0, 0.001f, 0);

    auto carShape = animations::newClip("MorphCarShape", 1.0f, true);
    carShape->key("MorphRobot", kScale, 0, kGone).key("MorphCar", kScale, 0, Vec3{1});
    wheelsOut(*carShape, 0, 1);
    rings(*carShape, 0, 0.001f, 0);

    // Robot to car: crouch and fold (0 .. 0.4), the robot's shell closes into
    // the car's (0.4 .. 0.8), the wheels come out (0.55 .. 0.85).
    const float T = kToCarSeconds;
    // Most key times are plain seconds that do not stretch with T. The last fixed one is 0.85, so
    // a kToCarSeconds below that would leave keys past the clip's end.
    auto toCar = animations::newClip("MorphToCar", T, false);
    robotPose(*toCar, 0, kStand);
    robotPose(*toCar, 0.4f, kCrouch);
    toCar->key("MorphRobot", kScale, 0, Vec3{1}).key("MorphRobot", kScale, 0.4f, Vec3{1.05f, 0.85f, 1.1f});
    // Squashed flat and wide, the robot passes for a car-like block before it shrinks away at
    // 0.72. The car has been growing since 0.4, so the two overlap and no moment is left empty.
    toCar->key("MorphRobot", kScale, 0.62f, {1.5f, 0.45f, 1.9f}).key("MorphRobot", kScale, 0.72f, kGone);
    toCar->key("MorphCar", kScale, 0, kGone).key("MorphCar", kScale, 0.4f, kGone);
    toCar->key("MorphCar", kScale, 0.55f, {0.7f, 0.6f, 0.6f}).key("MorphCar", kScale, 0.78f, {1.04f, 1.0f, 1.04f});
    // The last keys equal those of CarShape, so the switch to it shows no jump; only the rings'
    // turn differs, and they are too small by then to be seen.
    toCar->key("MorphCar", kScale, T, Vec3{1});
    toCar->key("MorphCar", kRot, 0.4f, {0, -25, 0}).key("MorphCar", kRot, 0.8f, Vec3{0});
    wheelsOut(*toCar, 0, 0);
    wheelsOut(*toCar, 0.55f, 0);
    wheelsOut(*toCar, 0.85f, 1);
    // No step between the spin keys reaches 180 degrees (120, 140, 70), so the rings keep their
    // direction even if rotations blend the short way round.
    rings(*toCar, 0, 0.4f, 0);
    rings(*toCar, 0.3f, 1.3f, 120);
    rings(*toCar, 0.7f, 1.5f, 260);
    rings(*toCar, T, 0.001f, 330);

    // Car to robot: the wheels go in (0 .. 0.35), the car opens into the
    // robot's crouch (0.35 .. 0.8), and the robot stands up (0.8 .. 1.45).
    const float R = kToRobotSeconds;
    auto toRobot = animations::newClip("MorphToRobot", R, false);
    wheelsOut(*toRobot, 0, 1);
    wheelsOut(*toRobot, 0.35f, 0);
    toRobot->key("MorphCar", kScale, 0, Vec3{1}).key("MorphCar", kScale, 0.35f, Vec3{1});
    toRobot->key("MorphCar", kScale, 0.6f, {0.8f, 1.3f, 0.7f}).key("MorphCar", kScale, 0.72f, kGone);
    toRobot->key("MorphCar", kRot, 0.35f, Vec3{0}).key("MorphCar", kRot, 0.72f, {0, 25, 0});
    toRobot->key("MorphRobot", kScale, 0, kGone).key("MorphRobot", kScale, 0.5f, kGone);
    toRobot->key("MorphRobot", kScale, 0.62f, {1.5f, 0.45f, 1.9f}).key("MorphRobot", kScale, 0.85f, Vec3{1});
    robotPose(*toRobot, 0, kCrouch);
    // Holds the crouch while the robot is hidden or still unfolding; without this second key it
    // would begin to rise at 0.
    robotPose(*toRobot, 0.8f, kCrouch);
    robotPose(*toRobot, 1.45f, kStand);
    rings(*toRobot, 0, 0.4f, 0);
    rings(*toRobot, 0.4f, 1.5f, -140);
    rings(*toRobot, 1.1f, 1.2f, -300);
    rings(*toRobot, R, 0.001f, -360);

    auto c = std::make_shared<eng::AnimatorController>();
    c->addParameter("Car", eng::ParamType::Trigger);
    c->addParameter("Robot", eng::ParamType::Trigger);
    for (auto [name, shape] : {std::pair{"RobotShape", robotShape}, {"CarShape", carShape}, {"ToCar", toCar},
                               {"ToRobot", toRobot}}) {
      eng::AnimatorState s;
      s.name = name;
      s.clip = shape;
      c->addState(std::move(s));
    }
    c->addTransition("", "ToCar", {{"Car", eng::Condition::If, 0}}, 0.0f);
    c->addTransition("ToCar", "CarShape", {}, 0.0f, true, 1.0f);
    c->addTransition("", "ToRobot", {{"Robot", eng::Condition::If, 0}}, 0.0f);
    c->addTransition("ToRobot", "RobotShape", {}, 0.0f, true, 1.0f);
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return built;
}

eng::GameObject& carMorph(const std::string& name, eng::Transform* parent) {
  eng::Engine& e = eng::engine();
  eng::GameObject& root = e.create(name, parent);
  models::robot(&root.transform()).setName("MorphRobot");
  eng::GameObject& car = models::car(&root.transform());
  car.setName("MorphCar");
  car.transform().setLocalScale(kGone);
  eng::GameObject& fx = models::transformEffect(&root.transform());
  fx.setName("MorphRings");
  fx.transform().setLocalScale(kGone);
  e.create("carCam", &root.transform()).transform().setLocalPosition({0, 1.0f, 0.3f});
  root.addComponent<eng::Animator>().setController(carMorphAnimations());
  root.setActive(false);
  return root;
}

}  // namespace game::content
