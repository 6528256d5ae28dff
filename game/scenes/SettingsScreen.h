// Builds the settings panel on a canvas of its own over everything else,
// hidden until its Open (the main menu's Settings button, the pause
// dialog's gear). Its pages are added one by one: a page more (the controls)
// is a call to addSettingsPage and rows in the body it returns.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "game/ui/SettingsPanel.h"

namespace game {

SettingsPanel& buildSettingsPanel();
// A new page with its tab (an icon), after the others; returns its body, a
// 820 x 480 area whose rows go from the top down.
eng::GameObject& addSettingsPage(SettingsPanel& panel, const std::string& name, const std::string& icon);

}  // namespace game
