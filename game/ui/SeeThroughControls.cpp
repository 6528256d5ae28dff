/*
 * Fades the round controls that lie over the sight rectangles of ObjectiveMarkers. Each lateUpdate
 * gathers the controls afresh, finds or makes a lasting Faded entry for each, and moves its fade
 * toward covered or clear. The entry holds the original alphas, so the fade scales them without
 * building up from frame to frame.
 */
#include "game/ui/SeeThroughControls.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ObjectiveMarkers.h"

namespace game {
namespace {

// Rectangles that only share an edge do not overlap: spans 0 to 10 and 10 to 20 are apart.
bool overlaps(const eng::Rect& a, const eng::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool roundControl(const eng::GameObject& g) {
  const eng::Image* plate = g.getComponent<eng::Image>();
  if (!plate || plate->sprite != "Circle") return false;
  return g.getComponent<eng::Button>() || g.getComponent<eng::HoldButton>();
}

// Records the alphas as they are now, so it must run before the first fade is written; otherwise a
// faded alpha would count as the original.
void collectGraphics(eng::Transform& t, std::vector<std::pair<eng::Ref<eng::Graphic>, float>>& out) {
  for (eng::Component* c : t.gameObject().components())
    if (auto* g = dynamic_cast<eng::Graphic*>(c)) out.emplace_back(g, g->color.a);
  for (eng::Transform* ch : t.children()) collectGraphics(*ch, out);
}

}  // namespace

void SeeThroughControls::gather(eng::Transform& t, std::vector<eng::GameObject*>& out) const {
  eng::GameObject& g = t.gameObject();
  // The component's own object is exempt, so a FocusGroup on it does not end the search at the
  // root.
  if (&t != &transform() && g.getComponent<eng::FocusGroup>()) return;  // a dialog's own buttons
  if (roundControl(g)) {
    out.push_back(&g);
    return;
  }
  for (eng::Transform* ch : t.children()) gather(*ch, out);
}

// The reference points into faded_ and may dangle once another entry is added; lateUpdate finishes
// with one before asking for the next.
SeeThroughControls::Faded& SeeThroughControls::entryFor(eng::GameObject& control) {
  for (Faded& f : faded_)
    if (f.control.get() == &control) return f;
  Faded& f = faded_.emplace_back();
  f.control = &control;
  collectGraphics(control.transform(), f.graphics);
  return f;
}

float SeeThroughControls::fadeOf(const eng::GameObject& control) const {
  for (const Faded& f : faded_)
    if (f.control.get() == &control) return f.fade;
  return 1.0f;
}

void SeeThroughControls::lateUpdate() {
  std::erase_if(faded_, [](const Faded& f) { return !f.control.get(); });
  controls_.clear();
  gather(transform(), controls_);
  static const std::vector<eng::Rect> kNone;
  const ObjectiveMarkers* m = markers.get();
  const std::vector<eng::Rect>& sights = m && m->gameObject().activeInHierarchy() ? m->sightRects() : kNone;
  const float step = fadePerSecond * eng::Time::unscaledDeltaTime();
  for (eng::GameObject* control : controls_) {
    Faded& f = entryFor(*control);
    bool covering = false;
    // A hidden control counts as clear, so its fade climbs back to 1 while it is away.
    if (control->activeInHierarchy())
      if (const eng::RectTransform* r = control->getComponent<eng::RectTransform>()) {
        const eng::Rect area = r->canvasRect();
        covering = std::any_of(sights.begin(), sights.end(), [&](const eng::Rect& s) { return overlaps(area, s); });
      }
    const float want = covering ? coveredAlpha : 1.0f;
    // Stops exactly at the goal. At 6 per second and 0.02 s frames the step is 0.12, so 1 falls to
    // 0.4 in five frames and the sixth stops at 0.3, not 0.28.
    f.fade = want < f.fade ? std::max(want, f.fade - step) : std::min(want, f.fade + step);
    for (auto& [ref, alpha] : f.graphics)
      if (eng::Graphic* g = ref.get()) g->color.a = alpha * f.fade;
  }
}

}  // namespace game
