// The gameplay scene's finale: a full-screen panel over the HUD with the
// campaign's totals and the way back to the main menu, shown by
// CampaignFinale once the last mission is won. Build it before the loading
// screen, so the loading screen covers it on the way out.
#pragma once

#include "engine/core/Engine.h"

namespace game {

class UIManager1;

// Returns the finale's panel ("finaleDailog"), hidden.
eng::GameObject& buildFinalePanel(eng::GameObject& canvas, UIManager1& hud);

}  // namespace game
