// Builds the fight's cues for a gameplay scene: the HUD overlay
// (CombatOverlay: hit marker, hurt flash and arrow, low-health edge) as the
// HUD canvas's first child, so every control and dialog draws over it, and
// the fight's sounds (CombatSounds) with their heartbeat, which the HUD
// silences under its dialogs.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CombatOverlay;
class CombatSounds;
class UIManager1;

struct CombatFeedbackRig {
  CombatOverlay* overlay = nullptr;
  CombatSounds* sounds = nullptr;
};

// `hudCanvas` is the screen canvas object; `crossHair` the robot's (and the
// plane's) crosshair, or null.
CombatFeedbackRig buildCombatFeedback(eng::GameObject& hudCanvas, eng::RectTransform* crossHair, UIManager1& hud);

}  // namespace game
