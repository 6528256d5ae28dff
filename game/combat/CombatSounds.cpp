#include "game/combat/CombatSounds.h"

#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"

namespace game {

void CombatSounds::awake() {
  CombatEvents::current().listen(*this, [this](const CombatEvent& e) { hear(e); });
}

void CombatSounds::hear(const CombatEvent& e) {
  if (!isActiveAndEnabled()) return;
  eng::AudioSource* out = voice.get();
  if (!out) return;
  const double now = eng::Time::time();
  switch (e.kind) {
    case CombatEventKind::Hit:
      if (lastHit_ >= 0.0 && now - lastHit_ < minGap) return;
      lastHit_ = now;
      out->playOneShot(hitTick);
      break;
    case CombatEventKind::Hurt:
      if (lastHurt_ >= 0.0 && now - lastHurt_ < minGap) return;
      lastHurt_ = now;
      out->playOneShot(hurt);
      break;
    case CombatEventKind::Kill: out->playOneShot(killBlast); break;
    default: break;
  }
}

// The heartbeat follows the state, not the events: it stops at death, and
// while its source is switched off (the HUD silences the scene under the
// pause and end dialogs); a new mission starts without it.
void CombatSounds::update() {
  eng::AudioSource* beat = heartbeat.get();
  if (!beat) return;
  const GameManager* gm = GameManager::instance.get();
  const bool beating =
      beat->isActiveAndEnabled() && CombatEvents::current().low() && !(gm && (gm->gameOver || gm->dying()));
  if (beating && !beat->isPlaying()) {
    beat->loop = true;
    beat->play();
  } else if (!beating && beat->isPlaying()) {
    beat->stop();
  }
}

}  // namespace game
