// The robot's flying shape. It sits on the robot body beside PlayerController
// and is switched on only while the robot is a plane. Every physics step it
// aims both guns at what the camera rig's centre looks at and puts the
// crosshair there, then steers: the stick turns and pitches the body, the
// throttle pushes it along its nose (no lift, no gravity; only the body's
// drag slows it), the visible plane banks for show. The gun streams only
// look; the missiles, launched in pairs, are the plane's damage.
//
// Two helps a player expects of a flying game. The crosshair locks on to an
// aircraft within `lockCone` degrees of its line, or a ground shooter within
// `groundLockCone` (it turns `lockedTint`), and a pair fired then homes gently
// on it (MissileMover); a shot further off flies straight. Hands off the stick near the ground, the nose
// eases to a climb instead of to level, so a short pull-up after take-off
// climbs out instead of skimming the grass into the first rise. And the
// plane goes where its nose points: the air takes the sideways part of its
// motion away (`grip`), so a turn is a turn and not a slide.
// It also turns the plane back into the robot (RobotTransform).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
class Animator;
class AudioSource;
class CapsuleCollider;
class Camera;
class ParticleStream;
class RectTransform;
class Rigidbody;
class Slider;
}  // namespace eng

namespace game {

class CharacterMovement;
class CharacterUserControl;
class EnemyFireGrounded;
class PlaneScript;
class PlayerController;

class PlaneController : public eng::Script<PlaneController> {
 public:
  static void registerMethods(eng::MethodsOf<PlaneController>& m);

  void onEnable() override;
  void update() override;
  void fixedUpdate() override;

  void PlaneForward(float inputValue);
  void EnableAllControlles();
  void DisableAllControlles();
  void Enable();
  void EnableRobotButton();
  void RobotTransform();
  void ActuallTransform();
  // Nose-up pitches read as negative: |angle|, minus 360 past 270.
  static float ClampAngle(float angle);

  bool isTransforming() const { return transforming; }
  // The target the crosshair is locked on, null when none.
  eng::Transform* lockedTarget() const { return locked.get(); }
  bool isFiring() const { return airShooting; }
  float throttle() const { return forwardInput; }

  // Scene set-up.
  eng::Ref<eng::Transform> planeBody;
  eng::Ref<eng::GameObject> planeBtn;  // nothing reads it
  eng::Ref<eng::GameObject> robotBtn;
  eng::Ref<eng::GameObject> robotControlles;
  eng::Ref<eng::GameObject> planeControlles;
  eng::Ref<eng::RectTransform> crossHair;
  eng::Ref<eng::Transform> mainCam;
  eng::Ref<eng::Camera> cam;  // the rig's rendering camera: the crosshair goes where it shows the aim point
  std::vector<eng::Ref<eng::ParticleStream>> bullets;  // the two gun streams; stream 0 carries the gun sound
  float fireRate = 5.0f;
  float missileRate = 2.0f;
  eng::Ref<eng::Transform> normalCam;  // nothing reads it
  eng::Ref<eng::Transform> planeCam;   // nothing reads it
  float rotationSpeedH = 1.0f;  // degrees per physics step
  float rotationSpeedV = 1.0f;  // degrees per physics step
  float moveSpeed = 500.0f;
  float tiltBackSpeed = 5.0f;
  float tiltSpeedMesh = 5.0f;  // degrees per physics step
  float tiltBackSpeedMesh = 5.0f;
  eng::Ref<eng::GameObject> missile;  // template
  float missileSpeedAdjustment = 1.0f;
  eng::Ref<eng::Slider> planeSlider;
  eng::Ref<eng::GameObject> transformer;
  std::vector<eng::Ref<eng::GameObject>> disableControlles;
  // The robot's capsule, put back when the plane lands as the robot.
  float robotCapsuleHeight = 1.6f;
  eng::Vec3 robotCapsuleCenter{0.0f, 0.8f, 0.0f};
  // How fast the desktop's and controller's throttle axis moves the slider,
  // full range per second.
  float throttleKeyRate = 0.8f;
  // The body's drag in flight (the only thing that slows the plane); the
  // robot's own drag comes back when it lands.
  float planeDrag = 0.3f;
  // Where the guns converge when the aim ray meets nothing (open sky).
  float aimDistance = 300.0f;
  // The lock: an aircraft this close to the aim ray, in degrees, and in
  // missile reach; the pair then turns toward it at most this fast.
  float lockCone = 8.0f;
  // A turret or soldier sits still below a plane that cannot hold a dive
  // (the nose levels once the stick is let go): it locks from further off
  // the line, so a pass over the hill at the turrets takes them.
  float groundLockCone = 20.0f;
  float lockRange = 380.0f;
  float missileTurnRate = 60.0f;  // degrees per second
  eng::Vec4 lockedTint{1.0f, 0.35f, 0.25f, 1.0f};
  // Hands off the stick below this height over the ground, the nose eases
  // to `climbOutPitch` degrees up instead of to level.
  float groundClearance = 15.0f;
  float climbOutPitch = 12.0f;
  // How fast, per second, the air turns the plane's motion toward its nose
  // at the same speed; 0 lets it slide on in the old direction after a turn.
  float grip = 2.5f;

 private:
  void aim();
  eng::Transform* findLock(const eng::Vec3& from, const eng::Vec3& direction);
  void MUpdate();
  void gunLevel();
  void findParts();
  void PlaneForwardText(std::string_view value);

  eng::Ref<CharacterUserControl> tpu;
  eng::Ref<CharacterMovement> tpc;
  eng::Ref<PlayerController> playerController;
  eng::Ref<eng::Animator> anime;
  eng::Ref<eng::Rigidbody> rb;
  eng::Ref<eng::CapsuleCollider> capsuleCollider;
  bool airShooting = false;
  eng::RaycastHit hit;
  eng::Ref<eng::GameObject> spawnedMissile;
  float forwardInput = 0.0f;
  float nextFireTime = 0.0f;
  bool transforming = false;
  eng::Ref<eng::AudioSource> myAudio;
  float robotDrag = 0.0f;
  bool missilePressHeld = false;    // pressed in a frame that had no physics step
  long long missileSeenFrame = -1;  // the frame whose press a step has taken
  eng::Ref<eng::Transform> locked;
  std::vector<PlaneScript*> aircraftSeen_;  // the lock's candidates, refilled every step
  std::vector<EnemyFireGrounded*> shootersSeen_;
};

}  // namespace game
