// The cargo plane on the airfield: its landing gear (the animator's bools
// "GearUp" and "GearDown") and its rear ramp doors (the clip "RampDoorsOpen",
// played forwards to open and backwards from its end to close). In demo mode
// it alternates every 5 s of game time between a landing pose (ramp open,
// gear down) and a take-off pose (gear up, ramp closed).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
class ClipAnimation;
}  // namespace eng

namespace game {

class C17Controller : public eng::Script<C17Controller> {
 public:
  static void registerMethods(eng::MethodsOf<C17Controller>& m);
  void start() override;

  void GearUp();
  void GearDown();
  void OpenDoors();
  void CloseDoors();

  eng::Ref<eng::Animator> LocalAnimator;
  eng::Ref<eng::ClipAnimation> RampDoors;
  bool DemoStart = false;

  static constexpr const char* kRampClip = "RampDoorsOpen";

 private:
  eng::Routine LandingMode();
  eng::Routine TakeOffMode();
};

}  // namespace game
