/*
 * Builds keyframe clips in code and joins them into animator state machines for the robot, the
 * soldier, the plane-change effect and the cargo gear; the ramp doors get a single clip. Each of
 * these builders fills its clips part by part, then keeps the result in a function-local static,
 * so the work is done on the first call and later calls share one object. Parts, parameters,
 * states and events are tied together by plain strings, so a renamed one has to be changed
 * wherever it is used.
 */
#include "game/content/Animations.h"

#include <algorithm>

#include "game/content/Models.h"

namespace game::animations {
namespace {
using eng::AnimationClip;
using eng::ClipProperty;
using eng::Vec3;
constexpr auto kRot = ClipProperty::Rotation;
constexpr auto kPos = ClipProperty::Position;

// Keys a rotation about x (pitch: positive swings a hanging limb backward).
void pitchKeys(AnimationClip& c, const char* part, std::initializer_list<std::pair<float, float>> keys) {
  for (const auto& [t, deg] : keys) c.key(part, kRot, t, {deg, 0, 0});
}

// A stride of `swing` degrees each way over `length` seconds.
std::shared_ptr<AnimationClip> stride(const char* name, float length, float swing, float knee, float bob,
                                      float speed) {
  // Key times are fractions of the length, and the first and last key of each track are equal, so
  // the loop closes without a jump. The legs run half a cycle apart: for the walk (1 s, 24
  // degrees) LegL goes -24, 24, -24 while LegR goes 24, -24, 24.
  auto c = newClip(name, length, true);
  const float L = length;
  pitchKeys(*c, "LegL", {{0, -swing}, {L * 0.5f, swing}, {L, -swing}});
  pitchKeys(*c, "LegR", {{0, swing}, {L * 0.5f, -swing}, {L, swing}});
  // Each knee bends most while its own leg travels from back to front, which lifts the foot past
  // the ground. In the run (0.7 s, knee 70) ShinL reaches 70 degrees at 0.525 s and ShinR at 0.175
  // s.
  pitchKeys(*c, "ShinL", {{0, 5}, {L * 0.25f, 5}, {L * 0.5f, 10}, {L * 0.75f, knee}, {L, 5}});
  pitchKeys(*c, "ShinR", {{0, 10}, {L * 0.25f, knee}, {L * 0.5f, 5}, {L * 0.75f, 5}, {L, 10}});
  pitchKeys(*c, "FootL", {{0, -10}, {L * 0.5f, 15}, {L, -10}});
  pitchKeys(*c, "FootR", {{0, 15}, {L * 0.5f, -10}, {L, 15}});
  // Each arm swings against the leg on its own side, the right one less than the left: for the
  // run's 38 degrees that is 19 against 26.6.
  pitchKeys(*c, "ArmL", {{0, swing * 0.7f}, {L * 0.5f, -swing * 0.7f}, {L, swing * 0.7f}});
  pitchKeys(*c, "ArmR", {{0, -swing * 0.5f}, {L * 0.5f, swing * 0.5f}, {L, -swing * 0.5f}});
  // The lean is constant through the stride and grows with speed, 1.5 degrees per unit.
  pitchKeys(*c, "UpperBody", {{0, speed * 1.5f}, {L * 0.5f, speed * 1.5f}, {L, speed * 1.5f}});
  // The hips are lowest when the legs are furthest apart and rise by `bob` as they pass each
  // other, so they bounce twice per stride; the walk moves between 1.05 and 1.09.
  for (float t : {0.0f, 0.5f, 1.0f}) c->key("Hips", kPos, L * t, {0, 1.05f, 0});
  for (float t : {0.25f, 0.75f}) c->key("Hips", kPos, L * t, {0, 1.05f + bob, 0});
  c->rootVelocity({0, 0, speed});
  // The foot events sit where that side's leg is furthest forward (negative pitch), so they must
  // move with the leg keys; in the run they fall at 0 and 0.35 s.
  c->event(0.0f, "LeftFoot");
  c->event(L * 0.5f, "RightFoot");
  return c;
}

// Adds a state that plays one clip. The robot's Grounded state is put together by hand instead,
// because it blends three.
void clipState(eng::AnimatorController& c, const char* name, const std::shared_ptr<AnimationClip>& clip) {
  eng::AnimatorState s;
  s.name = name;
  s.clip = clip;
  c.addState(std::move(s));
}

}  // namespace

// Returns an empty clip that the caller can still change; the keys are added afterwards, and
// nothing here holds their times to `length`.
std::shared_ptr<AnimationClip> newClip(const char* name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  return c;
}

std::shared_ptr<const eng::AnimatorController> robot() {
  static const std::shared_ptr<const eng::AnimatorController> built = [] {
    auto idle = newClip("RobotIdle", 2.4f, true);
    pitchKeys(*idle, "UpperBody", {{0, 0}, {1.2f, 2.5f}, {2.4f, 0}});
    pitchKeys(*idle, "Head", {{0, 0}, {1.2f, -2}, {2.4f, 0}});
    idle->key("ArmL", kRot, 0, {0, 0, -4}).key("ArmL", kRot, 1.2f, {-3, 0, -6}).key("ArmL", kRot, 2.4f, {0, 0, -4});
    idle->key("ArmR", kRot, 0, {0, 0, 4}).key("ArmR", kRot, 1.2f, {-3, 0, 6}).key("ArmR", kRot, 2.4f, {0, 0, 4});
    idle->key("Hips", kPos, 0, {0, 1.05f, 0}).key("Hips", kPos, 1.2f, {0, 1.03f, 0}).key("Hips", kPos, 2.4f, {0, 1.05f, 0});
    // One zero key per part holds the legs straight and makes the idle name the same leg parts as
    // the walk and run it is blended with.
    for (const char* p : {"LegL", "LegR", "ShinL", "ShinR", "FootL", "FootR"}) idle->key(p, kRot, 0, Vec3{0});

    auto walk = stride("RobotWalk", 1.0f, 24.0f, 38.0f, 0.04f, kRobotWalkSpeed);
    auto run = stride("RobotRun", 0.7f, 38.0f, 70.0f, 0.08f, kRobotRunSpeed);

    // A held pose: every part has a single key at time 0, so the length sets no motion.
    auto air = newClip("RobotAirborne", 1.0f, true);
    air->key("LegL", kRot, 0, {-35, 0, 0}).key("ShinL", kRot, 0, {55, 0, 0});
    air->key("LegR", kRot, 0, {10, 0, 0}).key("ShinR", kRot, 0, {35, 0, 0});
    air->key("ArmL", kRot, 0, {-20, 0, -35}).key("ArmR", kRot, 0, {-20, 0, 35});
    air->key("Hips", kPos, 0, {0, 1.05f, 0}).key("UpperBody", kRot, 0, {8, 0, 0});

    // The leg is raised until 0.4 s and driven down in 0.15 s; the hips sink to their lowest at
    // 0.6 s, just after the impact, and everything is back at rest by 1.2 s.
    auto stomp = newClip("RobotStomp", 1.2f, false);
    stomp->key("LegR", kRot, 0, Vec3{0}).key("LegR", kRot, 0.4f, {-75, 0, 0}).key("LegR", kRot, 0.55f, {-5, 0, 0})
        .key("LegR", kRot, 1.2f, Vec3{0});
    stomp->key("ShinR", kRot, 0, Vec3{0}).key("ShinR", kRot, 0.4f, {70, 0, 0}).key("ShinR", kRot, 0.55f, {5, 0, 0})
        .key("ShinR", kRot, 1.2f, Vec3{0});
    stomp->key("UpperBody", kRot, 0, Vec3{0}).key("UpperBody", kRot, 0.4f, {-12, 0, 0})
        .key("UpperBody", kRot, 0.6f, {18, 0, 0}).key("UpperBody", kRot, 1.2f, Vec3{0});
    stomp->key("ArmL", kRot, 0.4f, {-30, 0, -40}).key("ArmL", kRot, 0.6f, {20, 0, -20}).key("ArmL", kRot, 1.2f, Vec3{0});
    stomp->key("ArmR", kRot, 0.4f, {-30, 0, 40}).key("ArmR", kRot, 0.6f, {20, 0, 20}).key("ArmR", kRot, 1.2f, Vec3{0});
    stomp->key("Hips", kPos, 0, {0, 1.05f, 0}).key("Hips", kPos, 0.4f, {0, 1.12f, 0}).key("Hips", kPos, 0.6f, {0, 0.92f, 0})
        .key("Hips", kPos, 1.2f, {0, 1.05f, 0});
    // Timed to the key where LegR comes down. If that 0.55 s key moves, this event has to move
    // with it, or the impact comes out of step with the foot.
    stomp->event(0.55f, "StompHit");

    // The robot falls on its back: the hips drop from 1.05 to 0.35 while tipping 82 degrees by 1.0
    // s, and only the head still moves after that.
    auto dead = newClip("RobotDead", 1.4f, false);
    dead->key("Hips", kPos, 0, {0, 1.05f, 0}).key("Hips", kPos, 0.5f, {0, 0.8f, -0.1f}).key("Hips", kPos, 1.0f, {0, 0.35f, -0.5f});
    dead->key("Hips", kRot, 0, Vec3{0}).key("Hips", kRot, 0.5f, {-20, 0, 4}).key("Hips", kRot, 1.0f, {-82, 0, 8});
    dead->key("LegL", kRot, 0, Vec3{0}).key("LegL", kRot, 1.0f, {-70, 0, -8});
    dead->key("LegR", kRot, 0, Vec3{0}).key("LegR", kRot, 1.0f, {-60, 0, 10});
    dead->key("ShinL", kRot, 1.0f, {20, 0, 0}).key("ShinR", kRot, 1.0f, {35, 0, 0});
    dead->key("ArmL", kRot, 0, Vec3{0}).key("ArmL", kRot, 1.0f, {-60, 0, -70});
    dead->key("ArmR", kRot, 0, Vec3{0}).key("ArmR", kRot, 1.0f, {-40, 0, 80});
    dead->key("Head", kRot, 1.0f, {-20, 15, 0}).key("Head", kRot, 1.4f, {-25, 20, 0});

    auto c = std::make_shared<eng::AnimatorController>();
    for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg"}) c->addParameter(f, eng::ParamType::Float);
    // Starts as true, so the robot does not go to Airborne before the game has first set it.
    c->addParameter("OnGround", eng::ParamType::Bool, 1.0f);
    c->addParameter("Aim", eng::ParamType::Bool);
    c->addParameter("Shoot", eng::ParamType::Bool);
    c->addParameter("Stomp", eng::ParamType::Trigger);
    c->addParameter("Dead", eng::ParamType::Trigger);
    eng::AnimatorState grounded;
    grounded.name = "Grounded";
    grounded.blendParameter = "Forward";
    // Positions along Forward: 0 stands, 0.5 walks, 1 runs, and a value such as 0.75 lies midway
    // between walk and run.
    grounded.blend = {{idle, 0.0f}, {walk, 0.5f}, {run, 1.0f}};
    c->addState(grounded);
    clipState(*c, "Airborne", air);
    clipState(*c, "Stomp", stomp);
    clipState(*c, "Dead", dead);
    // The empty source name ties this to no particular state. No transition leads from Dead to
    // another state, so the robot stays down.
    c->addTransition("", "Dead", {{"Dead", eng::Condition::If, 0}}, 0.15f);
    // Stomp is entered from Grounded alone, and its one way on is back there without any parameter
    // being set; a robot that loses the ground during a stomp passes through Grounded before
    // Airborne.
    c->addTransition("Grounded", "Stomp", {{"Stomp", eng::Condition::If, 0}}, 0.1f);
    c->addTransition("Stomp", "Grounded", {}, 0.2f, true, 1.0f);
    c->addTransition("Grounded", "Airborne", {{"OnGround", eng::Condition::IfNot, 0}}, 0.1f);
    c->addTransition("Airborne", "Grounded", {{"OnGround", eng::Condition::If, 0}}, 0.1f);
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return built;
}

// Idle and Shoot are loops switched by a bool, so the soldier keeps shooting for as long as Shoot
// stays true; Dead is a trigger, and no transition leads on from it to another state.
std::shared_ptr<const eng::AnimatorController> soldier() {
  static const std::shared_ptr<const eng::AnimatorController> built = [] {
    auto idle = newClip("SoldierIdle", 2.0f, true);
    idle->key("Body", kRot, 0, Vec3{0}).key("Body", kRot, 1.0f, {3, 4, 0}).key("Body", kRot, 2.0f, Vec3{0});
    idle->key("Gun", kRot, 0, {35, 0, 0});  // gun held low
    idle->key("LegL", kRot, 0, Vec3{0}).key("LegR", kRot, 0, Vec3{0});
    auto shoot = newClip("SoldierShoot", 0.3f, true);
    // Recoil: the gun kicks up 8 degrees within 0.05 s and settles over the other 0.25 s. The loop
    // keeps its own 0.3 s beat, which nothing here ties to a rate of fire.
    shoot->key("Gun", kRot, 0, {0, 0, 0}).key("Gun", kRot, 0.05f, {-8, 0, 0}).key("Gun", kRot, 0.3f, {0, 0, 0});
    shoot->key("Body", kRot, 0, {0, 0, 0}).key("Body", kRot, 0.05f, {-3, 0, 0}).key("Body", kRot, 0.3f, {0, 0, 0});
    shoot->key("LegL", kRot, 0, {-12, 0, 0}).key("LegR", kRot, 0, {10, 0, 0});
    // The fall ends at 0.7 s in every track, so the body lies still for the last 0.3 s.
    auto dead = newClip("SoldierDead", 1.0f, false);
    dead->key("Body", kRot, 0, Vec3{0}).key("Body", kRot, 0.7f, {-85, 0, 10});
    dead->key("Body", kPos, 0, {0, 1.0f, 0}).key("Body", kPos, 0.7f, {0, 0.25f, -0.6f});
    dead->key("Hips", kPos, 0, {0, 0.9f, 0}).key("Hips", kPos, 0.7f, {0, 0.2f, -0.2f});
    dead->key("Hips", kRot, 0, Vec3{0}).key("Hips", kRot, 0.7f, {-80, 0, 0});
    dead->key("Gun", kRot, 0, Vec3{0}).key("Gun", kRot, 0.7f, {40, 30, 0});

    auto c = std::make_shared<eng::AnimatorController>();
    c->addParameter("Shoot", eng::ParamType::Bool);
    c->addParameter("Dead", eng::ParamType::Trigger);
    clipState(*c, "Idle", idle);
    clipState(*c, "Shoot", shoot);
    clipState(*c, "Dead", dead);
    c->addTransition("", "Dead", {{"Dead", eng::Condition::If, 0}}, 0.1f);
    c->addTransition("Idle", "Shoot", {{"Shoot", eng::Condition::If, 0}}, 0.15f);
    c->addTransition("Shoot", "Idle", {{"Shoot", eng::Condition::IfNot, 0}}, 0.25f);
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return built;
}

// The transformation effect of the plane change: the three rings climb and
// spin round the body while the shards swell, over the change's 1.2 s;
// "Rev" plays the same the other way, rings sinking, for plane to robot.
std::shared_ptr<const eng::AnimatorController> transformer() {
  static const std::shared_ptr<const eng::AnimatorController> built = [] {
    auto make = [](const char* name, bool reverse) {
      auto c = newClip(name, 1.2f, false);
      // Mirrors a key's time for the reverse clip: 0 becomes 1.2, 0.5 becomes 0.7 and 1.2 becomes
      // 0.
      auto at = [reverse](float t) { return reverse ? 1.2f - t : t; };
      for (float t : {0.0f, 0.6f, 1.2f}) {
        // Taken from the unmirrored time, so both clips share the same poses and only their order
        // differs. RingLow climbs from 0.1 to 1.7 going forward and sinks from 1.7 to 0.1 in
        // reverse.
        const float u = t / 1.2f;
        c->key("RingLow", kPos, at(t), {0, 0.1f + u * 1.6f, 0});
        c->key("RingMid", kPos, at(t), {0, 0.9f + u * 1.2f, 0});
        c->key("RingHigh", kPos, at(t), {0, 1.6f + u * 0.9f, 0});
        c->key("RingLow", kRot, at(t), {0, u * 360.0f, 0});
        c->key("RingMid", kRot, at(t), {0, -u * 300.0f, 0});
        c->key("RingHigh", kRot, at(t), {0, u * 420.0f, 0});
        c->key("Shards", kRot, at(t), {0, u * 180.0f, 0});
      }
      c->key("Shards", ClipProperty::Scale, at(0.0f), Vec3{0.3f});
      c->key("Shards", ClipProperty::Scale, at(0.5f), Vec3{1.4f});
      c->key("Shards", ClipProperty::Scale, at(1.2f), Vec3{0.8f});
      // The reverse clip adds its keys latest first (1.2, 0.6, 0), so each track is put into
      // rising time order before the clip is handed out.
      for (auto& track : c->tracks)
        std::sort(track.keys.begin(), track.keys.end(), [](const eng::Key3& a, const eng::Key3& b) { return a.time < b.time; });
      return c;
    };
    auto c = std::make_shared<eng::AnimatorController>();
    c->addParameter("Rev", eng::ParamType::Trigger);
    clipState(*c, "Forward", make("TransformForward", false));
    clipState(*c, "Reverse", make("TransformReverse", true));
    // The zero blend time makes the reverse start cleanly from its own first pose, with the rings
    // high, instead of mixing with the forward clip. No transition leads back to Forward.
    c->addTransition("", "Reverse", {{"Rev", eng::Condition::If, 0}}, 0.0f);
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return built;
}

// The cargo plane's gear: "GearDown" (the default, legs straight down) and
// "GearUp" (legs folded forward into the belly), crossing over 1.5 s on the bools
// "GearUp" and "GearDown".
std::shared_ptr<const eng::AnimatorController> cargoPlaneGear() {
  static const std::shared_ptr<const eng::AnimatorController> built = [] {
    // Both clips are still poses with one key per leg; the visible folding comes from the 1.5 s
    // crossing between the states.
    auto down = newClip("GearDownPose", 1.0f, true);
    auto up = newClip("GearUpPose", 1.0f, true);
    for (const char* leg : {"GearFront", "GearLeft", "GearRight"}) down->key(leg, kRot, 0, Vec3{0});
    // Every leg swings forward into the belly.
    for (const char* leg : {"GearFront", "GearLeft", "GearRight"}) up->key(leg, kRot, 0, {-95, 0, 0});
    auto c = std::make_shared<eng::AnimatorController>();
    // Each direction tests its own bool, so whoever sets one must clear the other: with both true,
    // each state would have its way out open and the gear would keep swinging back and forth.
    c->addParameter("GearUp", eng::ParamType::Bool);
    c->addParameter("GearDown", eng::ParamType::Bool);
    clipState(*c, "GearDown", down);
    clipState(*c, "GearUp", up);
    c->addTransition("GearDown", "GearUp", {{"GearUp", eng::Condition::If, 0}}, 1.5f);
    c->addTransition("GearUp", "GearDown", {{"GearDown", eng::Condition::If, 0}}, 1.5f);
    return std::shared_ptr<const eng::AnimatorController>(c);
  }();
  return built;
}

eng::ClipRef rampDoorsOpen() {
  static const eng::ClipRef built = [] {
    auto c = newClip("RampDoorsOpen", 2.5f, false);
    c->key("RampLower", kRot, 0, {models::kRampLowerClosed, 0, 0}).key("RampLower", kRot, 2.5f, {models::kRampLowerOpen, 0, 0});
    // The upper door is fully open at 1.6 s, ahead of the lower one at 2.5 s; its repeated last
    // key holds it there until the clip ends.
    c->key("RampUpper", kRot, 0, {models::kRampUpperClosed, 0, 0}).key("RampUpper", kRot, 1.6f, {models::kRampUpperOpen, 0, 0});
    c->key("RampUpper", kRot, 2.5f, {models::kRampUpperOpen, 0, 0});
    return eng::ClipRef(c);
  }();
  return built;
}

}  // namespace game::animations
