// The robot on foot: walking mode (stick moves and turns it, the camera rig
// follows it) and shooting mode (the rig rides on the robot, touch turns it,
// the robot faces where it looks, the upper body pitches with it, the gun
// aims at what lies under the screen centre). Also its weapons: the gun's
// stream and hit ticks, the bazooka and the stomp.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
class Animator;
class AudioSource;
class Button;
class Camera;
class Image;
class ParticleStream;
class RectTransform;
}  // namespace eng

namespace game {

class CharacterUserControl;

class PlayerController : public eng::Script<PlayerController> {
 public:
  static void registerMethods(eng::MethodsOf<PlayerController>& m);

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void lateUpdate() override;

  void EnableAllControlles();
  void DisableAllControlles();
  void Enable();
  void EnablePlaneButton();
  void GroundShootingMode();
  void TouchSwipes();
  void SetFireValue();
  void Stomping();
  void StompHit();
  void UnStomp();
  void LeftFoot();
  void RightFoot();

  // The change into the plane.
  void PlaneTransform();
  void ActuallTransform();

  // What the robot is doing: aiming (shooting mode), busy with a stomp (no
  // mode switch or second stomp meanwhile), holding the gun's trigger.
  bool inShootingMode() const { return shootingMode; }
  bool isTransforming() const { return transforming; }
  bool isFiring() const { return groundShooting; }

  // Scene set-up.
  eng::Ref<eng::Transform> mainCam;  // the camera rig
  eng::Ref<eng::Camera> cam;         // the rig's rendering camera: the crosshair is placed on its screen
  eng::Ref<eng::GameObject> touchPannal;
  eng::Ref<eng::RectTransform> crossHair;
  eng::Ref<eng::GameObject> gunMesh;
  eng::Ref<eng::Transform> bulletSpawnPoint;
  eng::Ref<eng::GameObject> fireButton, stompButton, missileButton, jumpBtn, carBtn, planeBtn;
  eng::Ref<eng::Button> fireModeBtn;
  eng::Ref<eng::Image> fireModeIcon;  // the picture on the mode button's plate; the button's own image when unset
  std::string overRideSprite;
  eng::Ref<eng::Transform> playerUperBody, playerUperArm, dumyUperRotation;
  std::vector<eng::Ref<eng::Transform>> camTargetObject;
  eng::Vec3 uperBodyRotation{0.0f};
  eng::Vec3 uperArmRotation{0.0f};
  float camShakeBackSpeed = 0.0f;
  // The shoulder view is kept out of scenery along the line from this high
  // above the feet (the robot's head), this far from any surface.
  static constexpr float kShoulderViewFocus = 2.6f;
  static constexpr float kShoulderViewClearance = 0.3f;
  std::vector<eng::Ref<eng::GameObject>> disableControlles;
  eng::Ref<eng::ParticleStream> bullets;
  eng::Ref<eng::ParticleStream> muzzle;  // the flash, put back in place when firing stops
  float fireRate = 5.0f;
  float fireRateSound = 0.2f;
  float missileRate = 2.0f;
  eng::Ref<eng::GameObject> missile;  // template
  eng::AudioClipPtr stompSound;
  eng::Ref<eng::GameObject> stompObj;
  eng::AudioClipPtr leftFootStep, rightFootStep;
  // Used by the change into the plane.
  eng::Ref<eng::GameObject> transformer;
  eng::Ref<eng::GameObject> robotControlles, planeControlles;
  // The robot body's capsule in flight.
  float planeCapsuleHeight = 3.5f;
  eng::Vec3 planeCapsuleCenter{0.0f, 0.5f, 0.0f};

 private:
  void weaponStep();
  void gunTick();
  void shake(float power, float duration);
  void rigEaseBack();
  void aimRay();
  void setShootingMode(bool on);

  bool shootingMode = false;
  bool transforming = false;
  bool groundShooting = false;
  float nextFireTimeSound = 0.0f;
  float nextFireTime = 0.0f;
  eng::RaycastHit hit;
  eng::Ref<CharacterUserControl> tpu;
  eng::Ref<eng::Animator> anime;
  eng::Ref<eng::AudioSource> myAudio;
  bool backFromPlane = false;  // set by the change into the plane until the robot is back
};

}  // namespace game
