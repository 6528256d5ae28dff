// The mini-map: a round radar on the HUD centred on the object it follows
// (the gameplay manager hands it the player's body every frame). Every active
// direct child of a layer's group shows as a blip of the layer's colour, at
// its place relative to the target seen from above, turned with the target's
// heading when `rotateWithTarget` is set; blips beyond `range` metres sit on
// the rim. The component sits on a UI element; its blips are child images.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class MiniMap : public eng::Script<MiniMap> {
 public:
  struct Layer {
    eng::Ref<eng::GameObject> group;
    eng::Vec4 color{1.0f};
  };

  eng::Ref<eng::Transform> target;
  std::vector<Layer> layers;
  float range = 150.0f;   // metres from the centre to the rim
  float blipSize = 10.0f; // canvas units
  bool rotateWithTarget = true;

  void setTarget(eng::Transform* t) { target = t; }
  void lateUpdate() override;

  // The blips shown after the last update, in layer order (tools and tests).
  size_t visibleBlips() const { return shown_; }
  eng::Image* blip(size_t i) const { return i < blips_.size() ? blips_[i].get() : nullptr; }

 private:
  eng::Image& blipAt(size_t i);
  std::vector<eng::Ref<eng::Image>> blips_;
  size_t shown_ = 0;
};

}  // namespace game
