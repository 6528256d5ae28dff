#include "game/scenes/EnemyPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiBuilder.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/content/Animations.h"
#include "game/content/Effects.h"
#include "game/content/Models.h"
#include "game/content/Sounds.h"

namespace game {
namespace {
using eng::Vec3;
using eng::Vec4;

struct Bar {
  eng::GameObject* canvas;
  eng::Slider* slider;
};

// A health bar `height` metres above `owner`, full at `health`.
Bar healthBar(eng::GameObject& owner, float height, float health) {
  eng::Canvas& c = eng::ui::worldCanvas("HealthCanvas", owner.transform(), {200, 26}, 0.012f);
  c.transform().setLocalPosition({0, height, 0});
  eng::Slider& s = eng::ui::slider(c.gameObject(), "healthSlider", {0.5f, 0.5f}, {0, 0}, {200, 26},
                                   Vec4{0.9f, 0.2f, 0.15f, 1});
  s.setRange(0, health);
  s.setValue(health);
  return {&c.gameObject(), &s};
}

void gunSound(eng::GameObject& shooter, EnemyFireGrounded& s) {
  auto& a = shooter.addComponent<eng::AudioSource>();
  a.spatialBlend = 1.0f;
  a.minDistance = 10.0f;
  a.volume = 0.6f;
  s.gunSound = eng::AudioClips::find("GunBurst");
}

EnemyFireGrounded& shooterOn(eng::GameObject& go, const EnemyKit& kit, eng::Transform* muzzle, const Bar& bar,
                             float health) {
  auto& s = go.addComponent<EnemyFireGrounded>();
  s.bullet = kit.bullet;
  s.bulletSpawnLocation = muzzle;
  s.blast = kit.blast;
  s.mainCanvas = bar.canvas;
  s.healthSlider = bar.slider;
  s.enemyHealth = health;
  gunSound(go, s);
  return s;
}

eng::GameObject& soldier(const EnemyKit& kit, const std::string& name, eng::Transform& group) {
  eng::Engine& e = eng::engine();
  eng::GameObject& go = e.create(name, &group);
  go.setTag("Enemy");
  eng::GameObject& model = models::soldier(&go.transform());
  auto& capsule = go.addComponent<eng::CapsuleCollider>();
  capsule.setRadius(0.35f);
  capsule.setHeight(1.8f);
  capsule.setCenter({0, 0.9f, 0});
  go.addComponent<eng::Animator>().setController(animations::soldier());
  const float health = 40.0f;
  auto& s = shooterOn(go, kit, model.transform().findDeep("Muzzle"), healthBar(go, 2.3f, health), health);
  s.maxRange = 55.0f * 55.0f;
  s.fireRate = 0.9f;
  s.fireRateSound = 0.45f;
  return go;
}

// Unanimated shooters: a root with a rigid body, tagged "car", whose child 0
// holds the gun as its child 2.
eng::GameObject& mounted(const EnemyKit& kit, const std::string& name, eng::Transform& group, bool vehicle) {
  eng::Engine& e = eng::engine();
  eng::GameObject& root = e.create(name, &group);
  root.setTag("car");
  eng::GameObject& model = vehicle ? models::enemyVehicle(&root.transform()) : models::turret(&root.transform());
  eng::Transform& holder = *model.transform().child(0);  // Chassis or Base
  // The model is the root's child 0: lift its parts so that the holder is.
  model.transform().setParent(nullptr, true);
  holder.setParent(&root.transform(), true);
  e.destroy(model);
  eng::Transform* gun = nullptr;
  if (vehicle) {
    gun = holder.find("Gunner");
  } else {
    gun = holder.find("Head");
    // The turret's head is its gun: two fittings come first so it is child 2.
    for (const char* fitting : {"BaseRing", "BaseLamp"}) {
      eng::GameObject& f = e.create(fitting, &holder);
      f.transform().setSiblingIndex(0);
    }
  }
  auto& body = root.addComponent<eng::Rigidbody>();
  body.setMass(vehicle ? 25.0f : 40.0f);
  body.angularDrag = 0.5f;
  if (vehicle) {
    root.addComponent<eng::BoxCollider>().setSize({2.3f, 1.6f, 4.6f});
    root.getComponent<eng::BoxCollider>()->setCenter({0, 0.9f, 0});
  } else {
    root.addComponent<eng::BoxCollider>().setSize({2.4f, 1.0f, 2.4f});
    root.getComponent<eng::BoxCollider>()->setCenter({0, 0.5f, 0});
  }
  eng::GameObject& shooter = gun->gameObject();
  shooter.setTag("Enemy");
  shooter.addComponent<eng::BoxCollider>().setSize(vehicle ? Vec3{1.0f, 1.0f, 1.2f} : Vec3{1.3f, 0.9f, 1.6f});
  shooter.getComponent<eng::BoxCollider>()->setCenter({0, 0.4f, 0});
  const float health = vehicle ? 90.0f : 70.0f;
  eng::GameObject& barHolder = e.create("HealthHolder", &root.transform());
  auto& s = shooterOn(shooter, kit, gun->findDeep("Muzzle"), healthBar(barHolder, vehicle ? 3.4f : 2.9f, health), health);
  s.maxRange = (vehicle ? 70.0f : 65.0f) * (vehicle ? 70.0f : 65.0f);
  s.fireRate = vehicle ? 0.7f : 0.6f;
  s.fireRateSound = 0.3f;
  s.explosivePosition = &holder;
  return root;
}

eng::GameObject& aircraft(const EnemyKit& kit, const std::string& name, eng::Transform& group) {
  eng::Engine& e = eng::engine();
  eng::GameObject& go = e.create(name, &group);
  go.setTag("Enemy");
  models::enemyPlane(&go.transform());
  go.addComponent<eng::BoxCollider>().setSize({7.0f, 1.6f, 6.5f});
  const float health = 150.0f;
  const Bar bar = healthBar(go, 2.6f, health);
  auto& p = go.addComponent<PlaneScript>();
  p.enemyHealth = health;
  p.mainCanvas = bar.canvas;
  p.healthSlider = bar.slider;
  p.blast = kit.blast;
  return go;
}

}  // namespace

EnemyKit makeEnemyKit() {
  sounds::registerSounds();
  EnemyKit kit;
  kit.bullet = &effects::tracerTemplate("EnemyBullet");
  kit.blast = &effects::explosionTemplate("EnemyBlast");
  return kit;
}

eng::GameObject* spawnEnemy(const EnemyKit& kit, const std::string& kind, const std::string& name,
                            eng::Transform& group, const Vec3& position, float heading) {
  eng::GameObject* go = nullptr;
  if (kind == "soldier") go = &soldier(kit, name, group);
  else if (kind == "turret") go = &mounted(kit, name, group, false);
  else if (kind == "vehicle") go = &mounted(kit, name, group, true);
  else if (kind == "aircraft") go = &aircraft(kit, name, group);
  if (!go) {
    eng::Log::errorOnce("enemy-kind:" + kind, "Scene error: unknown kind of target '" + kind + "' for " + name);
    return nullptr;
  }
  go->transform().setPositionAndRotation(position, eng::fromEuler(0.0f, heading, 0.0f));
  return go;
}

}  // namespace game
