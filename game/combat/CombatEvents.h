// Where the fight tells the player's senses what happened. Every hit goes
// through `applyHit` (Damage.h), and every kill and the player's health pass
// through the enemies' and the manager's health rules; those raise one event
// here per real occurrence, and the sounds (CombatSounds), the HUD's cues
// (CombatOverlay) and any other effect listen.
//
//   Hit          a shot of the player's touched something that takes damage
//                (robot gun, car gun, missiles of every form, bazooka)
//   Hurt         the player lost health; `from` is where the shot came from
//                when the weapon knows it
//   Kill         an enemy died; `where` is its position
//   LowHealth    the player's health fell to the low mark (a quarter) or under
//   HealthBack   it rose above the mark again
//   Died         the player's health ran out
//
// The events belong to the running engine (gone with it, the same for every
// scene); a listener is tied to a component and heard only while that
// component lives.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

enum class CombatEventKind { Hit, Hurt, Kill, LowHealth, HealthBack, Died };

struct CombatEvent {
  CombatEventKind kind = CombatEventKind::Hit;
  std::optional<eng::Vec3> where;  // the kill's place, the hurt's source
  float amount = 0.0f;             // damage dealt or taken
};

class CombatEvents {
 public:
  // A quarter of full health is low.
  static constexpr float kLowMark = 0.25f;
  using Listener = std::function<void(const CombatEvent&)>;

  // The running engine's.
  static CombatEvents& current();

  void raise(const CombatEvent& e);
  // `listener` hears every event while `owner` lives.
  void listen(const eng::Component& owner, Listener listener);

  // The player's health changed: raises LowHealth or HealthBack when it
  // crosses the low mark.
  void playerHealth(float health, float full);
  // A new life at full health: not low, nothing raised.
  void resetHealth() { low_ = false; }
  bool low() const { return low_; }

  // How many events of a kind were raised in this engine's run.
  int count(CombatEventKind kind) const { return counts_[static_cast<size_t>(kind)]; }

 private:
  struct Heard {
    eng::Ref<eng::Component> owner;
    Listener listener;
  };
  std::vector<Heard> listeners_;
  std::vector<Heard> waiting_;  // added while an event is told
  bool raising_ = false;
  std::array<int, 6> counts_{};
  bool low_ = false;
};

}  // namespace game
