/*
 * Assembles the plane under `parent`: the gear's animator and the ramp's clip player sit on the
 * model's own object, and a C17Controller there is given both, with DemoStart set for its start()
 * to read.
 */
#include "game/scenes/CargoPlane.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "game/content/Animations.h"
#include "game/content/Models.h"
#include "game/scenery/C17Controller.h"

namespace game {

eng::GameObject& cargoPlaneWithSequence(eng::Transform& parent) {
  eng::GameObject& plane = models::cargoPlane(&parent);
  auto& gear = plane.addComponent<eng::Animator>();
  gear.setController(animations::cargoPlaneGear());
  auto& doors = plane.addComponent<eng::ClipAnimation>();
  doors.addClip(animations::rampDoorsOpen());
  auto& sequence = plane.addComponent<C17Controller>();
  sequence.LocalAnimator = &gear;
  sequence.RampDoors = &doors;
  sequence.DemoStart = true;
  return plane;
}

}  // namespace game
