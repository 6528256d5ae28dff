// Keyboard and mouse on the desktop: keys press the robot's on-screen buttons
// while those buttons are shown (Q or Tab switches shooting mode, G stomps),
// the fire, missile and jump keys work only while their buttons are shown,
// and in shooting mode the pointer is hidden and held so the mouse turns the
// view, until the game is paused, a dialog or end screen opens, or shooting
// mode ends. Under a dialog the look panel takes no pointer either, so the
// dialog's buttons are the only thing a click can reach. While a dialog or
// panel with keyboard focus is up no shortcut key works (Tab moves its focus).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class DesktopControls : public eng::Script<DesktopControls> {
 public:
  struct Shortcut {
    std::string key;  // raw key name
    eng::Ref<eng::GameObject> button;
  };
  void update() override;
  void onDisable() override;

  std::vector<Shortcut> shortcuts;
  // Virtual buttons that the keyboard, mouse and controller may hold only
  // while the on-screen control standing for them is shown.
  std::vector<Shortcut> gated;  // key: the virtual button's name
  eng::Ref<eng::GameObject> mouseLookWhile;  // shown only in shooting mode
  std::vector<eng::Ref<eng::GameObject>> dialogs;  // while one is shown, the pointer is free

 private:
  bool dialogOpen() const;
  bool locked_ = false;
};

}  // namespace game
