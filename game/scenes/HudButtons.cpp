/*
 * Builds a round button from two objects, a plate that takes the press and a picture child, and
 * finds the picture again through the name they share.
 */
#include "game/scenes/HudButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiBuilder.h"

namespace game::hud {

eng::Button& iconButton(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, float size,
                        const std::string& icon, eng::Vec4 plate) {
  eng::Button& b = eng::ui::button(parent, name, anchor, pos, eng::Vec2(size), "", plate, "Circle");
  eng::Image& picture =
      eng::ui::image(b.gameObject(), name + "Icon", {0.5f, 0.5f}, {0, 0}, eng::Vec2(size * 0.62f), eng::Vec4{1}, icon);
  picture.raycastTarget = false;
  picture.preserveAspect = true;
  return b;
}

// Null when no such child is found; renaming the button after it is made breaks the match.
eng::Image* buttonIcon(eng::Button& button) {
  eng::Transform* t = button.transform().find(button.gameObject().name() + "Icon");
  return t ? t->gameObject().getComponent<eng::Image>() : nullptr;
}

}  // namespace game::hud
