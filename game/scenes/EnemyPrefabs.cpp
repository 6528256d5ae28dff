/*
 * Reads the stats of each kind of target from enemies.json and builds targets from them.
 * makeEnemyKit() gathers the stats with the shared bullet and blast templates; spawnEnemy() then
 * finds the kind in kinds(), calls its builder with the kit and places the result. The parser
 * checks the file against that same table, so a builder can count on the stats listed for its
 * kind. If the file is refused, the kit has no stats and spawnEnemy() returns null.
 */
#include "game/scenes/EnemyPrefabs.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataPath.h"
#include "engine/ui/UiBuilder.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/content/Animations.h"
#include "game/content/Effects.h"
#include "game/content/Models.h"
#include "game/content/Sounds.h"
#include "game/gameplay/Tags.h"

namespace game {
namespace {
using eng::Vec3;
using eng::Vec4;

// Hit shapes, fitted to the models.
constexpr float kSoldierRadius = 0.35f;
constexpr float kSoldierHeight = 1.8f;
struct Box {
  Vec3 size;
  Vec3 center;
};
const Box kVehicleBody{{2.3f, 1.6f, 4.6f}, {0.0f, 0.9f, 0.0f}};
const Box kTurretBody{{2.4f, 1.0f, 2.4f}, {0.0f, 0.5f, 0.0f}};
const Box kVehicleGun{{1.0f, 1.0f, 1.2f}, {0.0f, 0.4f, 0.0f}};
const Box kTurretGun{{1.3f, 0.9f, 1.6f}, {0.0f, 0.4f, 0.0f}};
const Vec3 kAircraftBox{7.0f, 1.6f, 6.5f};
// A blown-over turret or vehicle settles instead of spinning on.
constexpr float kMountedAngularDrag = 0.5f;
// The gun burst: heard in the world, full within a few metres.
constexpr float kGunVolume = 0.6f;
constexpr float kGunFullWithin = 10.0f;
// The health bar: a world canvas of this many units at this scale.
const eng::Vec2 kBarUnits{200, 26};
// 200 by 26 units at this scale make a bar 2.4 m wide and about 0.31 m high.
constexpr float kBarScale = 0.012f;
const Vec4 kBarColour{0.9f, 0.2f, 0.15f, 1};

struct Bar {
  eng::GameObject* canvas;
  eng::Slider* slider;
};

// A health bar `height` metres above `owner`, full at `health`.
Bar healthBar(eng::GameObject& owner, float height, float health) {
  eng::Canvas& c = eng::ui::worldCanvas("HealthCanvas", owner.transform(), kBarUnits, kBarScale);
  c.transform().setLocalPosition({0, height, 0});
  eng::Slider& s = eng::ui::slider(c.gameObject(), "healthSlider", {0.5f, 0.5f}, {0, 0}, kBarUnits, kBarColour);
  // The range is set before the value so that `health` already lies within it.
  s.setRange(0, health);
  s.setValue(health);
  return {&c.gameObject(), &s};
}

void gunSound(eng::GameObject& shooter, EnemyFireGrounded& s) {
  auto& a = shooter.addComponent<eng::AudioSource>();
  a.spatialBlend = 1.0f;
  a.minDistance = kGunFullWithin;
  a.volume = kGunVolume;
  // The clip goes to the script, not to the source made above, which carries only the volume and
  // distance settings.
  s.gunSound = eng::AudioClips::find("GunBurst");
}

// Fits the firing script, its health bar and its sound to `go`, the object that shoots: the
// soldier's root, but only the gun part of a turret or vehicle.
EnemyFireGrounded& shooterOn(eng::GameObject& go, const EnemyKit& kit, const EnemyStats& stats,
                             eng::Transform* muzzle, const Bar& bar) {
  auto& s = go.addComponent<EnemyFireGrounded>();
  s.bullet = kit.bullet;
  s.bulletSpawnLocation = muzzle;
  s.blast = kit.blast;
  s.mainCanvas = bar.canvas;
  s.healthSlider = bar.slider;
  s.enemyHealth = stats.health;
  // Stored squared, ready to be compared with a squared distance: a range of 40 in the file
  // becomes 1600 here, so it must not be read as metres.
  s.maxRange = stats.range * stats.range;
  s.fireRate = stats.fireRate;
  s.fireRateSound = stats.soundRate;
  gunSound(go, s);
  return s;
}

eng::GameObject& soldier(const EnemyKit& kit, const EnemyStats& stats, const std::string& name, eng::Transform& group) {
  eng::Engine& e = eng::engine();
  eng::GameObject& go = e.create(name, &group);
  go.setTag(tags::kEnemy);
  eng::GameObject& model = models::soldier(&go.transform());
  auto& capsule = go.addComponent<eng::CapsuleCollider>();
  capsule.setRadius(kSoldierRadius);
  capsule.setHeight(kSoldierHeight);
  // A centre at half the height puts the capsule's lower end at the object's origin, where the
  // feet stand.
  capsule.setCenter({0, kSoldierHeight * 0.5f, 0});
  go.addComponent<eng::Animator>().setController(animations::soldier());
  shooterOn(go, kit, stats, model.transform().findDeep("Muzzle"), healthBar(go, stats.healthBarHeight, stats.health));
  return go;
}

// Unanimated shooters: a root with a rigid body, tagged "car", whose child 0
// holds the gun as its child 2.
eng::GameObject& mounted(const EnemyKit& kit, const EnemyStats& stats, const std::string& name, eng::Transform& group,
                         bool vehicle) {
  eng::Engine& e = eng::engine();
  eng::GameObject& root = e.create(name, &group);
  root.setTag(tags::kVehicle);
  eng::GameObject& model = vehicle ? models::enemyVehicle(&root.transform()) : models::turret(&root.transform());
  eng::Transform& holder = *model.transform().child(0);  // Chassis or Base
  // The model is the root's child 0: lift its parts so that the holder is.
  model.transform().setParent(nullptr, true);
  // The model was detached first, so the root has no children and the holder becomes child 0; with
  // the model still attached it would come second.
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
      // Each fitting goes to the front and pushes the rest back, so the order ends as BaseLamp,
      // BaseRing, then the parts that were there before.
      f.transform().setSiblingIndex(0);
    }
  }
  auto& body = root.addComponent<eng::Rigidbody>();
  body.setMass(stats.mass);
  body.angularDrag = kMountedAngularDrag;
  const Box& hull = vehicle ? kVehicleBody : kTurretBody;
  auto& hullBox = root.addComponent<eng::BoxCollider>();
  hullBox.setSize(hull.size);
  hullBox.setCenter(hull.center);
  // A mounted target has two tagged parts: the root with the rigid body and hull box, and the gun,
  // tagged as the enemy, with its own box and the firing script.
  eng::GameObject& shooter = gun->gameObject();
  shooter.setTag(tags::kEnemy);
  const Box& gunShape = vehicle ? kVehicleGun : kTurretGun;
  auto& gunBox = shooter.addComponent<eng::BoxCollider>();
  gunBox.setSize(gunShape.size);
  gunBox.setCenter(gunShape.center);
  // The bar hangs from the root so that it does not swing round with the gun. Its holder is
  // created after the chassis or base has been attached, which keeps that part at child 0.
  eng::GameObject& barHolder = e.create("HealthHolder", &root.transform());
  auto& s = shooterOn(shooter, kit, stats, gun->findDeep("Muzzle"),
                      healthBar(barHolder, stats.healthBarHeight, stats.health));
  s.explosivePosition = &holder;
  return root;
}

// An aircraft gets a PlaneScript in place of the firing script. It uses no bullet from the kit and
// just two stats, so its entry in kinds() asks for no more.
eng::GameObject& aircraft(const EnemyKit& kit, const EnemyStats& stats, const std::string& name, eng::Transform& group) {
  eng::Engine& e = eng::engine();
  eng::GameObject& go = e.create(name, &group);
  go.setTag(tags::kEnemy);
  models::enemyPlane(&go.transform());
  go.addComponent<eng::BoxCollider>().setSize(kAircraftBox);
  const Bar bar = healthBar(go, stats.healthBarHeight, stats.health);
  auto& p = go.addComponent<PlaneScript>();
  p.enemyHealth = stats.health;
  p.mainCanvas = bar.canvas;
  p.healthSlider = bar.slider;
  p.blast = kit.blast;
  return go;
}

// The kinds of target: the stats each needs from the file, and its builder.
struct Kind {
  std::string_view name;
  // An exact list: the parser refuses a stat that is missing from the file and also one that is
  // not named here.
  std::vector<std::string_view> needs;
  // A plain function pointer, so the entries that wrap `mounted` to fix its last argument must be
  // lambdas without captures.
  eng::GameObject& (*make)(const EnemyKit&, const EnemyStats&, const std::string&, eng::Transform&);
};
const std::vector<Kind>& kinds() {
  // Built on the first call and kept for the whole run, so the pointers that findKind() returns
  // stay valid.
  static const std::vector<Kind> k = {
      {"soldier", {"health", "range", "fireRate", "soundRate", "healthBarHeight"}, soldier},
      {"turret",
       {"health", "range", "fireRate", "soundRate", "healthBarHeight", "mass"},
       [](const EnemyKit& kit, const EnemyStats& s, const std::string& n, eng::Transform& g) -> eng::GameObject& {
         return mounted(kit, s, n, g, false);
       }},
      {"vehicle",
       {"health", "range", "fireRate", "soundRate", "healthBarHeight", "mass"},
       [](const EnemyKit& kit, const EnemyStats& s, const std::string& n, eng::Transform& g) -> eng::GameObject& {
         return mounted(kit, s, n, g, true);
       }},
      {"aircraft", {"health", "healthBarHeight"}, aircraft},
  };
  return k;
}
const Kind* findKind(std::string_view name) {
  for (const Kind& k : kinds())
    if (k.name == name) return &k;
  return nullptr;
}

// Ties a stat's name in the file to the member it fills, so the parser can store by name: "mass"
// writes s.mass.
struct Field {
  std::string_view name;
  float EnemyStats::*value;
};
// A stat added to a kind's `needs` must have a row here too, or the parser will refuse it.
constexpr Field kFields[] = {
    {"health", &EnemyStats::health},       {"range", &EnemyStats::range},
    {"fireRate", &EnemyStats::fireRate},   {"soundRate", &EnemyStats::soundRate},
    {"healthBarHeight", &EnemyStats::healthBarHeight}, {"mass", &EnemyStats::mass},
};

}  // namespace

// Works on a local map and moves it to `out` only at the very end, so on failure `out` keeps what
// it held. The first problem found stops the parse and is described in `error`.
bool parseEnemyStats(const std::string& text, EnemyStatsByKind& out, std::string& error) {
  using nlohmann::json;
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // test catches.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("kinds") || !doc["kinds"].is_object() ||
      doc.size() != 1) {
    error = "enemies.json: expected an object with a \"kinds\" object";
    return false;
  }
  EnemyStatsByKind stats;
  for (const auto& [name, fields] : doc["kinds"].items()) {
    const Kind* kind = findKind(name);
    if (!kind) {
      error = "enemies.json: there is no kind of target \"" + name + "\"";
      return false;
    }
    if (!fields.is_object()) {
      error = "enemies.json: " + name + ": expected an object of stats";
      return false;
    }
    EnemyStats s;
    for (const auto& [field, value] : fields.items()) {
      // Being a known stat is not enough, the kind must need it as well: "range" is refused for an
      // aircraft.
      const bool needed = std::find(kind->needs.begin(), kind->needs.end(), field) != kind->needs.end();
      const Field* f = std::find_if(std::begin(kFields), std::end(kFields), [&key = field](const Field& x) { return x.name == key; });
      if (!needed || f == std::end(kFields)) {
        error = "enemies.json: " + name + ": the " + name + " has no stat \"" + field + "\"";
        return false;
      }
      // The type is tested first because get<float>() throws on a value that is not a number or
      // boolean. Zero is accepted.
      if (!value.is_number() || value.get<float>() < 0.0f) {
        error = "enemies.json: " + name + ": \"" + field + "\" is not a number of 0 or more";
        return false;
      }
      s.*(f->value) = value.get<float>();
    }
    // The loop above refuses extra stats; this one finds those left out, which would otherwise
    // keep the defaults of EnemyStats unnoticed.
    for (std::string_view field : kind->needs)
      if (!fields.contains(field)) {
        error = "enemies.json: " + name + ": the " + name + " needs \"" + std::string(field) + "\"";
        return false;
      }
    stats.emplace(name, s);
  }
  // The file must cover every kind in the table, even one that the scene at hand does not place.
  for (const Kind& k : kinds())
    if (!stats.contains(k.name)) {
      error = "enemies.json: the stats of the " + std::string(k.name) + " are missing";
      return false;
    }
  out = std::move(stats);
  return true;
}

bool loadEnemyStats(EnemyStatsByKind& out, std::string& error) {
  std::string text;
  // The text is parsed only if the file could be read; otherwise `out` is left as it was.
  return eng::readDataFile("enemies.json", text, error) && parseEnemyStats(text, out, error);
}

EnemyKit makeEnemyKit() {
  sounds::registerSounds();
  EnemyKit kit;
  kit.bullet = &effects::tracerTemplate("EnemyBullet");
  kit.blast = &effects::explosionTemplate("EnemyBlast");
  std::string error;
  if (!loadEnemyStats(kit.stats, error)) {
    // Empty stats are the sign of a failed load that spawnEnemy() goes by. The kit still carries
    // its two templates.
    kit.stats.clear();
    eng::Log::errorOnce("enemies.json", error + "; no targets are placed");
  }
  return kit;
}

// Returns the new target, a child of `group`, or null if the kind is unknown or the kit has no
// stats for it, so callers must check the result.
eng::GameObject* spawnEnemy(const EnemyKit& kit, const std::string& kind, const std::string& name,
                            eng::Transform& group, const Vec3& position, float heading) {
  const Kind* k = findKind(kind);
  if (!k) {
    // The key holds the kind but not the target's name, so many targets of one unknown kind give a
    // single message, naming the first.
    eng::Log::errorOnce("enemy-kind:" + kind, "Scene error: unknown kind of target '" + kind + "' for " + name);
    return nullptr;
  }
  const auto stats = kit.stats.find(kind);
  if (stats == kit.stats.end()) return nullptr;  // the stats file could not be read: said once already
  eng::GameObject& go = k->make(kit, stats->second, name, group);
  // Placed once it is fully built, so its parts move with the root. The heading turns it about the
  // vertical axis alone, which leaves it upright.
  go.transform().setPositionAndRotation(position, eng::fromEuler(0.0f, heading, 0.0f));
  return &go;
}

}  // namespace game
