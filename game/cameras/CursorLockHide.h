// Hides the pointer cursor and keeps it held at the centre of the window, for
// mouse look on the desktop.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CursorLockHide : public eng::Script<CursorLockHide> {
 public:
  void start() override;
  void update() override;
  // Menus need the pointer back when this camera is gone.
  void onDisable() override;
};

}  // namespace game
