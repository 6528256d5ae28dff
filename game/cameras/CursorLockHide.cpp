/*
 * Hides the cursor at start, sets the lock anew on each update, and gives both back when disabled.
 */
#include "game/cameras/CursorLockHide.h"

#include "engine/core/Engine.h"

namespace game {

void CursorLockHide::start() { eng::engine().app.cursorVisible = false; }

void CursorLockHide::update() { eng::engine().app.cursorLocked = true; }

}  // namespace game

namespace game {

void CursorLockHide::onDisable() {
  eng::engine().app.cursorLocked = false;
  eng::engine().app.cursorVisible = true;
}

}  // namespace game
