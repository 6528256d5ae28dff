// Runs the showcase scene: flies the camera round the apron (the stick or
// the keyboard turns it), walks the robot on the spot, spins propellers and
// the transformation rings, swings the turret, circles the enemy aircraft,
// turns the enemy health bars to the camera and keeps the HUD's bars moving.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class ShowcaseDirector : public eng::Script<ShowcaseDirector> {
 public:
  eng::Ref<eng::Transform> cameraRig;
  eng::Vec3 focus{0};
  float orbitRadius = 17.0f;
  float orbitHeight = 5.0f;
  float orbitSpeed = 6.0f;  // degrees per second

  eng::Ref<eng::Transform> robot;
  eng::Ref<eng::Transform> turretHead, enemyPlane, effect;
  std::vector<eng::Ref<eng::Transform>> spinners;
  std::vector<eng::Ref<eng::Transform>> healthBars;
  eng::Ref<eng::Slider> healthSlider, timeSlider;
  eng::Ref<eng::Image> loadingRing;
  eng::Ref<eng::Text> timeText;
  eng::Ref<eng::Transform> crossHair;
  eng::Ref<eng::Transform> aimTarget;

  void update() override;
  void lateUpdate() override;

  // Button handlers of the showcase HUD.
  void ToggleOrbit() { orbiting_ = !orbiting_; }
  void CloseDialog();
  eng::Ref<eng::GameObject> dialog;
  static void registerMethods(eng::MethodsOf<ShowcaseDirector>& m) {
    m.add("ToggleOrbit", &ShowcaseDirector::ToggleOrbit).add("CloseDialog", &ShowcaseDirector::CloseDialog);
  }

 private:
  float heading = 200.0f;  // where the camera stands on its orbit now, degrees
  bool orbiting_ = true;
  float walk_ = 0.0f;
};

}  // namespace game
