// The game's default table of keyboard, mouse and game-controller bindings
// (docs/controls.md). The app installs it on the display; a settings screen
// can start from a copy of it.
#pragma once

#include "engine/platform/InputBindings.h"

namespace game {

// Mouse movement onto the look axes, per pixel.
inline constexpr float kMouseLookPerPixel = 0.1f;
// The part of a stick's travel around its centre that reads as centred.
inline constexpr float kStickDeadZone = 0.18f;

eng::InputBindings desktopBindings();

}  // namespace game
