// A ground shooter (soldier, turret or vehicle gun): turns toward the player in
// range, fires bullets and hit-scan shots on its rate gate, sounds its gun on a
// gate of its own, and dies once when its health is used up. With an animator
// it is a soldier (dies where it stands); without, a mounted gun whose vehicle
// or turret root is blown over and removed.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/Layers.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

namespace game {

class EnemyFireGrounded : public eng::Script<EnemyFireGrounded> {
 public:
  void start() override;
  void update() override;
  void ReduceEnemyHealth(float damage);

  eng::Ref<eng::GameObject> bullet;  // template
  eng::Ref<eng::Transform> bulletSpawnLocation;
  float fireRate = 0.0f;
  float fireRateSound = 0.0f;
  eng::AudioClipPtr gunSound;
  float maxRange = 0.0f;  // squared world units
  eng::Ref<eng::Transform> target;
  float enemyHealth = 0.0f;
  eng::Ref<eng::GameObject> mainCanvas;
  eng::Ref<eng::Slider> healthSlider;
  eng::Ref<eng::GameObject> blast;  // template
  int32_t layerMask = layers::kEnemyShotIgnored;          // layers the shot ignores; inverted at start
  eng::Ref<eng::Transform> explosivePosition;

  bool isDead() const { return dead; }
  bool engaging() const { return isInRange && !dead; }

 private:
  void StartShooting();
  void StopShooting();
  void Shoot(eng::Transform& muzzle, eng::Transform& player);
  eng::GameObject* root() const;  // the object two levels above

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
