// The round on-screen controls (fire, missile, the form buttons, pause) stand
// over the world, and a target or its marker behind one would be lost: a
// control with a marker or a target in view under it fades until what is
// behind shows through, and comes back once it is clear. It still takes
// touches and clicks as before. The component sits on the HUD's canvas and
// looks at every round control on it, shown or hidden, wherever the rigs put
// them; the dialogs and panels with keyboard focus are left as they are.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class ObjectiveMarkers;

class SeeThroughControls : public eng::Script<SeeThroughControls> {
 public:
  eng::Ref<ObjectiveMarkers> markers;
  float coveredAlpha = 0.3f;  // a control's opacity, times its own, with a target behind it
  float fadePerSecond = 6.0f;  // how fast it fades either way (real time: a paused game still shows it)

  void lateUpdate() override;

  // A control's fade after the last update (1: as made), by the object (tests).
  float fadeOf(const eng::GameObject& control) const;

 private:
  struct Faded {
    eng::Ref<eng::GameObject> control;
    float fade = 1.0f;
    std::vector<std::pair<eng::Ref<eng::Graphic>, float>> graphics;  // each with its own alpha as made
  };
  Faded& entryFor(eng::GameObject& control);
  void gather(eng::Transform& t, std::vector<eng::GameObject*>& out) const;
  std::vector<Faded> faded_;
  std::vector<eng::GameObject*> controls_;  // this frame's (kept to spare the allocations)
};

}  // namespace game
