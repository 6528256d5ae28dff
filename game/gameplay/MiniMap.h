// The mini-map: a round radar on the HUD centred on the object it follows
// (the gameplay manager hands it the player's body every frame). Every active
// direct child of a layer's group shows as a blip of the layer's colour, at
// its place relative to the target seen from above, turned with the target's
// heading when `rotateWithTarget` is set; blips beyond `range` metres sit on
// the rim. Blips closer than a blip's width are pushed apart (a squad
// standing together shows as several dots, not one), and a target that has
// died leaves the radar at once. The component sits on a UI element; its
// blips are child images.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class MiniMap : public eng::Script<MiniMap> {
 public:
  struct Layer {
    Layer(eng::Ref<eng::GameObject> g, eng::Vec4 c, eng::Ref<eng::GameObject> o = {}) : group(g), color(c), only(o) {}
    eng::Ref<eng::GameObject> group;
    eng::Vec4 color{1.0f};
    // When set, the one child of the group that shows (the zone of the
    // mission being played among every mission's zones).
    eng::Ref<eng::GameObject> only;
  };

  eng::Ref<eng::Transform> target;
  std::vector<Layer> layers;
  float range = 150.0f;   // metres from the centre to the rim
  float blipSize = 10.0f; // canvas units
  float blipGap = 1.5f;   // canvas units kept clear between two blips
  bool rotateWithTarget = true;

  void setTarget(eng::Transform* t) { target = t; }
  void lateUpdate() override;

  // The blips shown after the last update, in layer order (tools and tests).
  size_t visibleBlips() const { return shown_; }
  eng::Image* blip(size_t i) const { return i < blips_.size() ? blips_[i].get() : nullptr; }

  // Pushes the points apart until no two are nearer than `spacing`, as far
  // as a few rounds can, each kept within `radius` of the centre. Points on
  // one spot part in a fixed direction per pair, so the picture is steady.
  static void spreadApart(std::vector<eng::Vec2>& points, float spacing, float radius);

 private:
  eng::Image& blipAt(size_t i);
  std::vector<eng::Ref<eng::Image>> blips_;
  std::vector<eng::Vec2> places_;       // this frame's blip positions (kept to spare the allocations)
  std::vector<const Layer*> placeLayer_;
  size_t shown_ = 0;
};

}  // namespace game
