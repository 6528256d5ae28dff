// Something a canvas draws: an Image or a Text. `color` is the element's own
// colour (scene data); `tint` is multiplied in by the control that owns the
// graphic (a button's normal/hover/pressed/disabled look) and is not
// configuration. Disabling the component hides the graphic; its children
// still draw. `raycastTarget` graphics catch pointers (see UiSystem).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Graphic : public Behaviour {
 public:
  Vec4 color{1.0f};
  Vec4 tint{1.0f};
  bool raycastTarget = true;

  Vec4 finalColor() const { return color * tint; }
  RectTransform* rectTransform() const { return gameObject().getComponent<RectTransform>(); }

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

}  // namespace eng
