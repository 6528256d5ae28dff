// The mission targets, assembled from the enemy models and the combat
// components: soldiers (animated ground shooters), gun turrets and armed
// vehicles (unanimated shooters: a "car"-tagged root with a rigid body, the
// shooter at child 2 of the root's child 0), and enemy aircraft. Each has a
// health bar on a world canvas above it.
#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace game {

// The templates every target of a scene shares.
struct EnemyKit {
  eng::GameObject* bullet = nullptr;  // the shooters' tracer
  eng::GameObject* blast = nullptr;   // explosion at a death
};
EnemyKit makeEnemyKit();

// A target of `kind` ("soldier", "turret", "vehicle", "aircraft") named
// `name`, placed at `position` with `heading` under `group` (the mission's
// objective group). An unknown kind is a scene error: nothing is made.
eng::GameObject* spawnEnemy(const EnemyKit& kit, const std::string& kind, const std::string& name,
                            eng::Transform& group, const eng::Vec3& position, float heading);

}  // namespace game
