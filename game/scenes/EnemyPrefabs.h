// The mission targets, assembled from the enemy models and the combat
// components: soldiers (animated ground shooters), gun turrets and armed
// vehicles (unanimated shooters: a "car"-tagged root with a rigid body, the
// shooter at child 2 of the root's child 0), and enemy aircraft. Each has a
// health bar on a world canvas above it. Each kind's stats come from
// data/enemies.json (docs/map-data.md).
#pragma once

#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace game {

// What data/enemies.json says of one kind of target.
struct EnemyStats {
  float health = 0.0f;
  float range = 0.0f;      // metres within which a shooter engages
  float fireRate = 0.0f;   // a shooter's gun gate, seconds (EnemyFireGrounded::fireRate)
  float soundRate = 0.0f;  // its gun sound's gate, seconds
  float healthBarHeight = 0.0f;  // metres above the target's pivot
  float mass = 0.0f;       // kilograms: turrets and vehicles
};
using EnemyStatsByKind = std::map<std::string, EnemyStats, std::less<>>;

// Parses the enemies file's text; false with `error` set when it is malformed,
// names a kind or field the game does not know, or leaves out a kind or a
// field a kind needs.
bool parseEnemyStats(const std::string& text, EnemyStatsByKind& out, std::string& error);
// Reads data/enemies.json.
bool loadEnemyStats(EnemyStatsByKind& out, std::string& error);

// The templates and stats every target of a scene shares.
struct EnemyKit {
  eng::GameObject* bullet = nullptr;  // the shooters' tracer
  eng::GameObject* blast = nullptr;   // explosion at a death
  EnemyStatsByKind stats;             // empty when the file could not be read
};
// Makes the templates and reads the stats once; a file that cannot be read is
// logged once, and then no target is made.
EnemyKit makeEnemyKit();

// A target of `kind` ("soldier", "turret", "vehicle", "aircraft") named
// `name`, placed at `position` with `heading` under `group` (the mission's
// objective group). An unknown kind is a scene error: nothing is made.
eng::GameObject* spawnEnemy(const EnemyKit& kit, const std::string& kind, const std::string& name,
                            eng::Transform& group, const eng::Vec3& position, float heading);

}  // namespace game
