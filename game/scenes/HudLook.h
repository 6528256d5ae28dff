// The colours of the in-mission HUD, shared by every form's on-screen
// controls, the dialogs and the menus in front of the missions.
#pragma once

#include "engine/core/Math.h"

namespace game::hud {

inline const eng::Vec4 kPanel{0.07f, 0.09f, 0.13f, 0.92f};    // dialogs and panels
inline const eng::Vec4 kAccent{0.95f, 0.62f, 0.16f, 1.0f};    // titles, the countdown
inline const eng::Vec4 kControl{0.12f, 0.16f, 0.22f, 0.8f};   // on-screen buttons
inline const eng::Vec4 kFire{0.75f, 0.2f, 0.12f, 0.85f};      // the fire buttons

// A button a fingertip wide on a phone: about 10 mm, 156 pixels on a 2400x1080
// screen of 400 dpi, where the HUD's canvas is drawn 1.5 pixels a unit.
inline constexpr float kPhoneButton = 104.0f;

}  // namespace game::hud
