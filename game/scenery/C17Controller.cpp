/*
 * Drives the gear through a pair of animator bools and the ramp through the state of one clip.
 * With DemoStart set, start() launches LandingMode, which waits and hands over to TakeOffMode,
 * which waits and hands back. A gear or door call whose component reference gives null does
 * nothing, so the timing runs on without it.
 */
#include "game/scenery/C17Controller.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"

namespace game {
namespace {
constexpr float kPoseSeconds = 5.0f;
}  // namespace

void C17Controller::registerMethods(eng::MethodsOf<C17Controller>& m) {
  m.add("GearUp", &C17Controller::GearUp)
      .add("GearDown", &C17Controller::GearDown)
      .add("OpenDoors", &C17Controller::OpenDoors)
      .add("CloseDoors", &C17Controller::CloseDoors);
}

void C17Controller::start() {
  if (DemoStart) startRoutine(LandingMode());
}

void C17Controller::GearUp() {
  if (eng::Animator* a = LocalAnimator.get()) {
    // Both bools are written on each call so that they stay opposite, whichever pose came before.
    a->setBool("GearUp", true);
    a->setBool("GearDown", false);
  }
}

void C17Controller::GearDown() {
  if (eng::Animator* a = LocalAnimator.get()) {
    a->setBool("GearDown", true);
    a->setBool("GearUp", false);
  }
}

void C17Controller::OpenDoors() {
  eng::ClipAnimation* doors = RampDoors.get();
  eng::ClipState* s = doors ? doors->state(kRampClip) : nullptr;
  if (!s) return;
  s->speed = 1.0f;
  s->time = 0.0f;
  doors->play(kRampClip);
}

// The opening, run backwards from its very end, wherever the opening had got to.
void C17Controller::CloseDoors() {
  eng::ClipAnimation* doors = RampDoors.get();
  eng::ClipState* s = doors ? doors->state(kRampClip) : nullptr;
  if (!s) return;
  s->speed = -1.0f;
  s->time = s->length();
  doors->play(kRampClip);
}

eng::Routine C17Controller::LandingMode() {
  OpenDoors();
  GearDown();
  co_await eng::waitSeconds(kPoseSeconds);
  // This routine ends once it has started the other, so a single wait is pending at a time.
  startRoutine(TakeOffMode());
}

eng::Routine C17Controller::TakeOffMode() {
  GearUp();
  CloseDoors();
  co_await eng::waitSeconds(kPoseSeconds);
  startRoutine(LandingMode());
}

}  // namespace game
