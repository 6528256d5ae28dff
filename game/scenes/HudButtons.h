// The HUD's round on-screen buttons: a plate of the control colour with a
// white picture on it, so every button reads the same over the sky, the
// ground or a building. The picture is the child "<name>Icon".
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace eng {
class GameObject;
}

namespace game::hud {

eng::Button& iconButton(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, float size,
                        const std::string& icon, eng::Vec4 plate);
// The picture on a button made by iconButton.
eng::Image* buttonIcon(eng::Button& button);

}  // namespace game::hud
