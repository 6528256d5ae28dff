// Free-kill mode: the gameplay scene without missions or countdown. Once the
// player is on the ground, enemies come in waves around them: whenever fewer
// than `minAlive` are left, the next, larger wave is spawned in a ring
// `ringMin`..`ringMax` metres away. Every enemy killed counts; the best count
// is saved under its own key. It sits on the gameplay manager's object, after
// the screen manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/scenes/EnemyPrefabs.h"

namespace game {

class FreeKillMode : public eng::Script<FreeKillMode> {
 public:
  eng::Ref<eng::Transform> group;    // the targets' group (the manager's one objective group)
  eng::Ref<eng::Text> killsText;     // "Kills n  Best m"
  eng::Ref<eng::GameObject> timerObj;  // the countdown's bar, kept hidden
  EnemyKit kit;
  int minAlive = 3;
  int maxWave = 9;
  float ringMin = 35.0f;
  float ringMax = 60.0f;

  void start() override;
  void update() override;

  int kills() const { return kills_; }
  int best() const { return best_; }
  int wave() const { return wave_; }
  int alive() const { return static_cast<int>(targets_.size()); }

 private:
  void spawnWave(const eng::Transform& around);
  void showCount();

  std::vector<eng::Ref<eng::GameObject>> targets_;
  int kills_ = 0;
  int best_ = 0;
  int wave_ = 0;
  int spawned_ = 0;
};

}  // namespace game
