/*
 * Runs an endless fight in which each update first counts the tracked targets that have gone and
 * then decides whether to spawn a wave. Both steps share one list: spawning adds to it, and
 * leaving the group or being destroyed removes from it. Without a manager or a group, neither step
 * runs. The wave number sets the size and mix of enemies, and a new best count is saved at once.
 */
#include "game/gameplay/FreeKillMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/scenes/GameMap.h"

namespace game {

void FreeKillMode::start() {
  best_ = eng::Prefs::getInt(keys::kFreeKillBest);
  showCount();
}

void FreeKillMode::update() {
  // No countdown in this mode.
  if (eng::GameObject* t = timerObj.get(); t && t->activeSelf()) t->setActive(false);
  const GameManager* gm = GameManager::instance.get();
  const eng::Transform* grp = group.get();
  if (!gm || !grp) return;
  // A target that has left its group (or gone) was killed.
  const size_t before = targets_.size();
  std::erase_if(targets_, [grp](const eng::Ref<eng::GameObject>& t) {
    const eng::GameObject* g = t.get();
    return !g || g->transform().parent() != grp;
  });
  if (const int killed = static_cast<int>(before - targets_.size()); killed > 0) {
    kills_ += killed;
    // Storage is written only when the record is beaten, not on every kill.
    if (kills_ > best_) {
      best_ = kills_;
      eng::Prefs::setInt(keys::kFreeKillBest, best_);
      eng::Prefs::save();
    }
    showCount();
  }
  // Waves come once the player is out in the field, until the end.
  const eng::Transform* player = gm->player.get();
  if (gm->gameOver || gm->endShown() || !player || !player->gameObject().activeInHierarchy()) return;
  if (alive() < minAlive) spawnWave(*player);
}

void FreeKillMode::spawnWave(const eng::Transform& around) {
  eng::Transform* grp = group.get();
  if (!grp) return;
  ++wave_;
  // Wave 1 brings three enemies, wave 2 four, and from wave 7 on the default cap of nine holds.
  const int count = std::min(2 + wave_, maxWave);
  const eng::Vec3 at = around.position();
  for (int i = 0; i < count; ++i) {
    // Every third wave brings armour along with the infantry.
    const char* kind = (wave_ % 3 == 0 && i == 0) ? "vehicle" : (wave_ % 2 == 0 && i == 1) ? "turret" : "soldier";
    // Each enemy gets its own sector and strays over at most 60% of it, so none share a direction.
    // With three, the sectors used are 0 to 72, 120 to 192 and 240 to 312 degrees.
    const float angle = glm::radians(360.0f * (static_cast<float>(i) + eng::Random::value() * 0.6f) / static_cast<float>(count));
    const float r = eng::Random::range(ringMin, ringMax);
    eng::Vec3 p{at.x + std::sin(angle) * r, 0.0f, at.z + std::cos(angle) * r};
    p.y = mapGroundHeight(p.x, p.z);
    // Facing the player.
    const float heading = glm::degrees(std::atan2(at.x - p.x, at.z - p.z));
    eng::GameObject* t =
        spawnEnemy(kit, kind, "FreeKillTarget" + std::to_string(++spawned_), *grp, p, heading);
    // A failed spawn is not tracked, or the next update would count it as a kill.
    if (!t) continue;
    t->setLayerRecursively(layers::kTargets);
    targets_.push_back(t);
  }
}

void FreeKillMode::showCount() {
  if (eng::Text* t = killsText.get()) t->text = "Kills " + std::to_string(kills_) + "   Best " + std::to_string(best_);
}

}  // namespace game
