// The look shared by the screens in front of the missions: the title, panels,
// buttons and the loading panel, in the HUD's colours.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UiBuilder.h"
#include "game/scenes/HudLook.h"

namespace game::menu {

inline const eng::Vec4 kBackdrop{0.05f, 0.06f, 0.09f, 1.0f};
inline const eng::Vec4& kPanel = hud::kPanel;
inline const eng::Vec4& kAccent = hud::kAccent;
inline const eng::Vec4 kButton{0.16f, 0.2f, 0.28f, 0.95f};
inline const eng::Vec4 kMuted{0.62f, 0.66f, 0.72f, 1.0f};

// The game's name in large letters, with a line under it.
eng::GameObject& title(eng::GameObject& canvas, eng::Vec2 pos, float size, const std::string& subtitle);

// A menu button calling `method` (with `arg`) of `target`.
eng::Button& button(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                    const std::string& label, eng::Component& target, const std::string& method,
                    const std::string& arg = {});

// A hidden full-screen loading panel, "LoadingDailog", with its bar named `barName`.
struct LoadingPanel {
  eng::GameObject* panel;
  eng::Image* bar;
};
LoadingPanel loadingPanel(eng::GameObject& canvas, const std::string& barName);

}  // namespace game::menu
