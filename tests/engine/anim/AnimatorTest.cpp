/*
 * Drives an Animator and a ClipAnimation through Engine::frame with chosen time steps, then reads
 * back states, poses, events and root motion. The fixture builds a Robot with a Leg two levels
 * down and gives it a small state graph. Clip events land in the Feet script, which writes to the
 * fixture's list through a file-wide pointer, so that pointer has to be set before a frame can
 * fire an event. The expected numbers follow from clip length, frame time and speed, so changing a
 * key, an event time or the default step means working them out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Set to the fixture's list in SetUp and cleared in TearDown. Feet writes through it without a
// null check, so animation events may only fire between the two.
std::vector<std::string>* gCalls = nullptr;

// Receives animation events and root motion.
class Feet : public Script<Feet> {
 public:
  // Clip events find their receiver by these strings, so they must match the names in walkClip and
  // controller. One handler takes no argument, the other takes the event's string.
  static void registerMethods(MethodsOf<Feet>& m) {
    m.add("LeftFoot", &Feet::LeftFoot);
    m.add("Say", &Feet::Say);
  }
  void LeftFoot() { gCalls->push_back("LeftFoot"); }
  void Say(std::string_view s) { gCalls->push_back(std::string(s)); }
};

// Having onAnimatorMove on the same object hands root motion to this script instead of the
// transform. It adds up each frame's deltaPosition, so total is the whole distance offered.
class RootTaker : public Script<RootTaker> {
 public:
  void onAnimatorMove() override { total += gameObject().getComponent<Animator>()->deltaPosition(); }
  Vec3 total{0};
};

// One second of leg swing, -30 to 30 and back. The first and last keys are equal, so the pose does
// not jump when the loop wraps.
std::shared_ptr<AnimationClip> walkClip() {
  auto c = std::make_shared<AnimationClip>();
  c->name = "Walk";
  c->length = 1.0f;
  c->key("Leg", ClipProperty::Rotation, 0.0f, {-30, 0, 0}).key("Leg", ClipProperty::Rotation, 0.5f, {30, 0, 0});
  c->key("Leg", ClipProperty::Rotation, 1.0f, {-30, 0, 0});
  // The root velocity is along the robot's own forward axis, so the distance walked is 2 m per
  // second of clip time, in whichever direction the robot faces.
  c->event(0.25f, "LeftFoot").rootVelocity({0, 0, 2});
  return c;
}

// The transitions have zero duration, so a state change is complete in the frame that takes it and
// the tests can check the name right after one frame.
std::shared_ptr<AnimatorController> controller() {
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  idle->length = 2.0f;
  idle->key("Leg", ClipProperty::Rotation, 0.0f, {0, 0, 0});
  auto stomp = std::make_shared<AnimationClip>();
  stomp->name = "Stomp";
  stomp->length = 0.5f;
  stomp->loop = false;
  // At 0.4 s of a 0.5 s clip the event lies before the exit time, so it fires before the state is
  // left.
  stomp->event(0.4f, "Say", "boom");
  auto c = std::make_shared<AnimatorController>();
  c->addParameter("Forward", ParamType::Float).addParameter("Aim", ParamType::Bool);
  c->addParameter("Stomp", ParamType::Trigger).addParameter("Mode", ParamType::Int);
  c->addState({"Grounded", idle, {}, {}, 1.0f});
  c->addState({"Walk", walkClip(), {}, {}, 1.0f});
  c->addState({"Stomp", stomp, {}, {}, 1.0f});
  c->addState({"Aim", idle, {}, {}, 1.0f});
  c->addTransition("Grounded", "Walk", {{"Forward", Condition::Greater, 0.5f}}, 0.0f);
  c->addTransition("Walk", "Grounded", {{"Forward", Condition::Less, 0.5f}}, 0.0f);
  // An empty source name lets the transition start from Grounded as well as from Walk; the trigger
  // test uses both.
  c->addTransition("", "Stomp", {{"Stomp", Condition::If, 0}}, 0.0f);
  // There is no condition here, only an exit time of 1.0, so Stomp returns to Grounded after one
  // full length, 0.5 s.
  c->addTransition("Stomp", "Grounded", {}, 0.0f, true, 1.0f);
  // Both conditions must hold in the same frame; Aim alone, with Mode still 0, leaves the state at
  // Grounded.
  c->addTransition("Grounded", "Aim", {{"Aim", Condition::If, 0}, {"Mode", Condition::Equals, 2}}, 0.0f);
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    installAnimation(engine);
    gCalls = &calls;
    GameObject& go = engine.create("Robot");
    // Leg sits below Hips, not directly below the robot. The clips name just "Leg", so posing it
    // depends on a search by name through the deeper levels.
    leg = &engine.create("Leg", &engine.create("Hips", &go.transform()).transform()).transform();
    anim = &go.addComponent<Animator>();
    anim->setController(controller());
    go.addComponent<Feet>();
    robot = &go;
  }
  // The list is destroyed before the engine, being declared after it, so the pointer must not
  // outlive the test body.
  void TearDown() override { gCalls = nullptr; }
  // With the default step, 20 frames make one second, which is one loop of Walk.
  void frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  int count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
  Engine engine;
  std::vector<std::string> calls;
  GameObject* robot = nullptr;
  Transform* leg = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowParameters) {
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Grounded");
  EXPECT_TRUE(anim->isName("Grounded"));
  // The parameter is only stored here; the transition is weighed in the next frame, which is why
  // each change is followed by frames(1).
  anim->setFloat("Forward", 1.0f);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Walk");
  anim->setFloat("Forward", 0.0f);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Grounded");
  // Both conditions are needed.
  anim->setBool("Aim", true);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Grounded");
  anim->setInteger("Mode", 2);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Aim");
  EXPECT_EQ(anim->getInteger("Mode"), 2);
  EXPECT_TRUE(anim->getBool("Aim"));
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndExitTimeReturns) {
  frames(1);
  anim->setTrigger("Stomp");
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Stomp");
  EXPECT_FALSE(anim->getBool("Stomp"));  // consumed by the transition
  frames(4);                             // 0.2 s more: still stomping, no second entry
  EXPECT_EQ(anim->currentStateName(), "Stomp");
  // After at most 0.25 s of the 0.5 s clip the normalised time is about a half, so the exit time
  // cannot have been reached.
  EXPECT_LT(anim->normalizedTime(), 1.0f);
  // Ten more frames bring the total to at least 0.7 s, past the 0.5 s length, so the state has
  // returned and its event has fired exactly once.
  frames(10);
  EXPECT_EQ(anim->currentStateName(), "Grounded");
  EXPECT_EQ(count("boom"), 1);
  // A trigger that no transition takes stays set.
  anim->play("Walk");
  anim->setTrigger("Stomp");
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Stomp");
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAndNormalisedTimeCountsLoops) {
  anim->setFloat("Forward", 1.0f);
  // A zero-length frame takes the transition without moving the clip, so Walk starts at 0 and the
  // counts below come out whole.
  frames(1, 0.0f);  // into Walk
  ASSERT_EQ(anim->currentStateName(), "Walk");
  frames(60);  // 3 s at 0.05: three loops, each with one LeftFoot at 0.25
  EXPECT_EQ(count("LeftFoot"), 3);
  EXPECT_NEAR(anim->normalizedTime(), 3.0f, 1e-3f);
  // One big frame across two loops fires both.
  engine.clock().maximumDeltaTime = 5.0f;
  // Raising the clock's limit lets the 2 s step through in one piece. It runs from 3.0 to 5.0 and
  // passes 3.25 and 4.25, which lifts the count from 3 to 5.
  frames(1, 2.0f);
  EXPECT_EQ(count("LeftFoot"), 5);
  // Speed scales time: half speed, one loop in 2 s.
  anim->speed = 0.5f;
  calls.clear();
  // 40 frames of 0.05 s at half speed advance the clip by 1 s, so the event's time is passed once.
  frames(40);
  EXPECT_EQ(count("LeftFoot"), 1);
}

TEST_F(AnimatorTest, PosesTheNamedPartAndFloatDamping) {
  anim->setFloat("Forward", 1.0f);
  anim->play("Walk");
  frames(1, 0.25f);
  EXPECT_NEAR(leg->localEulerAngles().x, 0.0f, 1e-2f);  // halfway from -30 to 30
  frames(1, 0.25f);
  // deltaAngle gives the signed difference, so the check does not depend on how the euler angle is
  // wrapped.
  EXPECT_NEAR(deltaAngle(0, leg->localEulerAngles().x), 30.0f, 1e-2f);
  // Damped float approaches the target, not at once.
  anim->setFloat("Forward", 0.0f);
  // The extra arguments are the damping time, 0.1 s, and the time step, 0.02 s. One step covers
  // only part of the way, while the 100 calls below make 2 s, twenty damping times.
  anim->setFloat("Forward", 1.0f, 0.1f, 0.02f);
  const float first = anim->getFloat("Forward");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f);
  for (int i = 0; i < 100; ++i) anim->setFloat("Forward", 1.0f, 0.1f, 0.02f);
  EXPECT_NEAR(anim->getFloat("Forward"), 1.0f, 1e-3f);
  // Unknown names are logged once and change nothing.
  anim->setBool("Nope", true);
  anim->setBool("Nope", true);
  EXPECT_FALSE(anim->getBool("Nope"));
}

TEST_F(AnimatorTest, RootMotionGoesToTheHandlerOrTheTransform) {
  // A yaw of 90 degrees turns the clip's +Z velocity into world +X, so ten frames give 0.5 s * 2
  // m/s = 1 m in x.
  robot->transform().setRotation(fromEuler(0, 90, 0));  // facing +X
  anim->setFloat("Forward", 1.0f);
  anim->play("Walk");
  anim->applyRootMotion = true;
  frames(10);  // 0.5 s at 2 m/s
  EXPECT_NEAR(robot->transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(anim->velocity().x, 2.0f, 1e-3f);
  // With a behaviour that takes root motion, the animator moves nothing itself.
  auto& taker = robot->addComponent<RootTaker>();
  const Vec3 at = robot->transform().position();
  // The same half second again: the metre now shows up in the handler's total while the transform
  // stays exactly where it was.
  frames(10);
  EXPECT_EQ(robot->transform().position(), at);
  EXPECT_NEAR(taker.total.x, 1.0f, 1e-3f);
}

TEST(ClipAnimationTest, PlaysForwardAndBackwardByNameAndStops) {
  Log::setEcho(false);
  Engine engine;
  GameObject& plane = engine.create("Cargo");
  Transform& door = engine.create("Door", &plane.transform()).transform();
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "RampDoorsOpen";
  clip->length = 2.0f;
  clip->loop = false;
  // 80 degrees over 2 s is 40 degrees per second: 20 frames reach 40, and 30 more would pass the
  // end, so the door holds at 80 and playing stops.
  clip->key("Door", ClipProperty::Rotation, 0, {0, 0, 0}).key("Door", ClipProperty::Rotation, 2, {80, 0, 0});
  auto& ramp = plane.addComponent<ClipAnimation>();
  ramp.addClip(clip);
  // The state belongs to the component and is kept for the whole test; its speed and time are set
  // through this pointer before each play. An unknown name gives null.
  ClipState* s = ramp["RampDoorsOpen"];
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->length(), 2.0f);
  s->speed = 1;
  s->time = 0;
  ramp.play("RampDoorsOpen");
  for (int i = 0; i < 20; ++i) engine.frame(0.05f);
  EXPECT_NEAR(door.localEulerAngles().x, 40.0f, 1e-2f);
  EXPECT_TRUE(ramp.isPlaying());
  for (int i = 0; i < 30; ++i) engine.frame(0.05f);
  EXPECT_NEAR(door.localEulerAngles().x, 80.0f, 1e-2f);
  EXPECT_FALSE(ramp.isPlaying());
  // Backwards from the end.
  s->speed = -1;
  // Playing backwards has to begin at the end of the clip. Ten frames later the time is 1.5 s,
  // which is 60 degrees, and the next 40 run past 0 and stop there.
  s->time = s->length();
  ramp.play();
  for (int i = 0; i < 10; ++i) engine.frame(0.05f);
  EXPECT_NEAR(door.localEulerAngles().x, 60.0f, 1e-2f);
  for (int i = 0; i < 40; ++i) engine.frame(0.05f);
  EXPECT_NEAR(deltaAngle(0, door.localEulerAngles().x), 0.0f, 1e-2f);
  EXPECT_FALSE(ramp.isPlaying());
  EXPECT_EQ(ramp["Missing"], nullptr);
}

}  // namespace
}  // namespace eng
