/*
 * Runs one ground shooter: each frame it finds the player through the GameManager, turns toward
 * them and fires on a timer while they are in range. A shot pairs a pooled bullet with a ray, and
 * the ray is what calls applyHit(). Damage to the shooter arrives through ReduceEnemyHealth(),
 * which carries out the death once. An Animator marks the form whose own object dies; without one,
 * the object two levels up is the wreck.
 */
#include "game/combat/EnemyFireGrounded.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/content/Effects.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/CopyPool.h"
#include "game/combat/Damage.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Tags.h"

namespace game {
namespace {
// The rotation about the vertical axis alone of facing from `from` to `to`.
eng::Quat headingToward(const eng::Vec3& from, const eng::Vec3& to) {
  const eng::Quat full = eng::lookRotation(to - from);
  return eng::fromEuler(0.0f, eng::toEuler(full).y, 0.0f);
}
}  // namespace

void EnemyFireGrounded::start() {
  audioSource = gameObject().getComponent<eng::AudioSource>();
  anime = gameObject().getComponent<eng::Animator>();
  // Inverts the mask set beforehand: the layers named there are the ones the shot's ray ignores.
  // Running this twice would undo it.
  layerMask = ~layerMask;
  if (!bulletSpawnLocation || !bullet || !mainCanvas || !healthSlider || (!anime && !explosivePosition))
    eng::Log::errorOnce("EnemyFireGrounded:" + gameObject().name(),
                        "Scene error: ground shooter " + gameObject().name() + " misses a reference");
}

std::optional<float> EnemyFireGrounded::probeHealth(const eng::GameObject& object) const {
  if (&object == &gameObject()) return enemyHealth;
  // A shooter without an Animator also answers for its root, where applyHit() takes a vehicle's
  // hits.
  if (!gameObject().getComponent<eng::Animator>() && &object == root()) return enemyHealth;
  return std::nullopt;
}

// The reverse of vehicleShooter()'s way down through two levels of children; null when either
// ancestor is absent.
eng::GameObject* EnemyFireGrounded::root() const {
  const eng::Transform* p = transform().parent();
  const eng::Transform* pp = p ? p->parent() : nullptr;
  return pp ? &pp->gameObject() : nullptr;
}

void EnemyFireGrounded::update() {
  GameManager* gm = GameManager::instance.get();
  target = gm ? gm->player : eng::Ref<eng::Transform>();
  if (gm && gm->gameOver) {
    StopShooting();
    return;
  }
  eng::Transform* player = target.get();
  // A hidden body (before the mission starts, or blown up by a trap) is no
  // one to shoot at.
  if (!player || !player->gameObject().activeInHierarchy()) {
    StopShooting();
    return;
  }
  if (eng::GameObject* canvas = mainCanvas.get()) canvas->transform().lookAt(player->position());
  playerPos = player->position() - transform().position();
  // maxRange is compared with a squared distance: a reach of 20 units takes 400.
  isInRange = glm::dot(playerPos, playerPos) < maxRange;
  if (!isInRange) {
    StopShooting();
    return;
  }
  if (dead) return;
  transform().setRotation(headingToward(transform().position(), player->position()));
  eng::Transform* muzzle = bulletSpawnLocation.get();
  if (muzzle) muzzle->setRotation(headingToward(muzzle->position(), player->position()));
  const float now = static_cast<float>(eng::Time::time());
  // Shoot() leaves nextFireTime one fireRate ahead and this test adds another, so shots are over
  // two fireRates apart: at rate 1, a shot at 10 stores 11 and the next comes after 12.
  if (muzzle && now > nextFireTime + fireRate) Shoot(*muzzle, *player);
  if (now > nextFireTimeSound + fireRateSound) {
    nextFireTimeSound = now;
    if (eng::AudioSource* a = audioSource.get(); a && gunSound) a->playOneShot(gunSound);
    nextFireTimeSound += fireRateSound;
  }
  // StopShooting() sets this whenever the player is lost, so the animation flag is raised once per
  // return to range, not every frame.
  if (triggerAnime) {
    triggerAnime = false;
    StartShooting();
  }
}

void EnemyFireGrounded::Shoot(eng::Transform& muzzle, eng::Transform& player) {
  nextFireTime = static_cast<float>(eng::Time::time());
  // The bullet takes the level heading given in update(); only afterwards is the muzzle pitched at
  // the player for the ray.
  if (eng::GameObject* b = bullet.get()) CopyPool::take(*b, muzzle.position(), muzzle.rotation());
  muzzle.lookAt(player.position());
  if (eng::Physics::raycast(muzzle.position(), muzzle.forward(), hit, eng::kInfinity, layerMask) && hit.gameObject())
    applyHit(*hit.gameObject(), hits::enemyShot(shotDamage), muzzle.position());
  nextFireTime += fireRate;
}

void EnemyFireGrounded::StartShooting() {
  if (eng::Animator* a = anime.get()) a->setBool("Shoot", true);
}

void EnemyFireGrounded::StopShooting() {
  if (eng::Animator* a = anime.get()) a->setBool("Shoot", false);
  triggerAnime = true;
}

// Damage after death still lowers the health and the slider, but goes no further.
void EnemyFireGrounded::ReduceEnemyHealth(float damage) {
  enemyHealth -= damage;
  if (eng::Slider* s = healthSlider.get()) s->setValue(enemyHealth);
  if (enemyHealth > 0.0f || dead) return;
  // Set before the kill is raised, so a listener that damages this shooter again cannot start a
  // second death.
  dead = true;
  CombatEvents::current().raise({.kind = CombatEventKind::Kill, .where = transform().position(), .amount = damage});
  // Fetched before setParent() below detaches an animated shooter, after which root() would find
  // nothing.
  eng::GameObject* top = root();
  if (top) top->setTag(tags::kFinished);
  if (eng::Animator* a = anime.get()) {
    a->setTrigger("Dead");
  } else if (top) {
    eng::Transform* centre = explosivePosition.get();
    if (auto* body = top->getComponent<eng::Rigidbody>(); body && centre)
      body->addExplosionForce(1000.0f, centre->position(), 5.0f, 5.0f);
  }
  if (eng::GameObject* canvas = mainCanvas.get()) canvas->setActive(false);
  disableTargetCollider(gameObject());
  if (anime) transform().setParent(nullptr, true);
  if (GameManager* gm = GameManager::instance.get()) gm->updateSubObjective();
  spawnBlast(blast, transform());
  // An animated shooter, or one without a root, is its own wreck; otherwise the whole root is.
  if (eng::GameObject* wreck = anime || !top ? &gameObject() : top) effects::killEffect(*wreck);
  if (anime)
    eng::engine().destroy(gameObject(), 3.0f);
  else if (top)
    eng::engine().destroy(*top, 1.5f);
}

}  // namespace game
