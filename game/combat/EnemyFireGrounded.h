// A ground shooter (soldier, turret or vehicle gun): turns toward the player in
// range, fires bullets and hit-scan shots on its rate gate, sounds its gun on a
// gate of its own, and dies once when its health is used up. With an animator
// it is a soldier (dies where it stands); without, a mounted gun whose vehicle
// or turret root is blown over and removed.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/HealthHolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/Layers.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

namespace game {

class EnemyFireGrounded : public eng::Script<EnemyFireGrounded>, public eng::HealthHolder {
 public:
  void start() override;
  void update() override;
  void ReduceEnemyHealth(float damage);
  // Its health, for its own object and, for a mounted gun, for the vehicle
  // or turret it is mounted on (the target of the mission).
  std::optional<float> probeHealth(const eng::GameObject& object) const override;

  eng::Ref<eng::GameObject> bullet;  // template
  eng::Ref<eng::Transform> bulletSpawnLocation;
  float fireRate = 0.0f;
  float fireRateSound = 0.0f;
  eng::AudioClipPtr gunSound;
  float maxRange = 0.0f;     // squared world units
  float shotDamage = 1.0f;   // what one hit-scan shot takes from the player
  float enemyHealth = 0.0f;  // set by the scene; hits take from it
  eng::Ref<eng::GameObject> mainCanvas;
  eng::Ref<eng::Slider> healthSlider;
  eng::Ref<eng::GameObject> blast;  // template
  eng::Ref<eng::Transform> explosivePosition;

  bool isDead() const { return dead; }
  bool engaging() const { return isInRange && !dead; }

 private:
  void StartShooting();
  void StopShooting();
  void Shoot(eng::Transform& muzzle, eng::Transform& player);
  eng::GameObject* root() const;  // the object two levels above

  eng::Ref<eng::Transform> target;
  int32_t layerMask = layers::kEnemyShotIgnored;  // the layers the shot ignores; inverted at start
  float nextFireTime = 0.0f;
  float nextFireTimeSound = 0.0f;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::Animator> anime;
  eng::Vec3 playerPos{0.0f};
  bool isInRange = false;
  bool dead = false;
  eng::RaycastHit hit;
  bool triggerAnime = true;
};

}  // namespace game
