// The fight's sounds at the player's ear: a tick for every hit the player
// lands, a thump for every hit taken, a bright crack for every kill, and a
// heartbeat that beats while health is low (CombatEvents). All flat (heard
// where the player is, whatever the distance), on the effects volume.
// A burst of hits in one instant ticks once: the guns' ticks, a pair of
// missiles, three soldiers firing together.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/combat/CombatEvents.h"

namespace game {

class CombatSounds : public eng::Script<CombatSounds> {
 public:
  void awake() override;
  void update() override;

  eng::AudioClipPtr hitTick;
  eng::AudioClipPtr hurt;
  eng::AudioClipPtr killBlast;
  eng::Ref<eng::AudioSource> voice;      // plays the one-shots
  eng::Ref<eng::AudioSource> heartbeat;  // loops while the player's health is low
  float minGap = 0.05f;                  // game seconds between two ticks (or two thumps)

 private:
  void hear(const CombatEvent& e);
  double lastHit_ = -1.0;
  double lastHurt_ = -1.0;
};

}  // namespace game
