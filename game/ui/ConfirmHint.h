// The key that presses a dialog's focused control (the one Return, Space or
// a controller's A presses; at first the default button), on a small key cap
// beside it (or inside it at its right end where another button is beside
// it), in the words of the device last used: "Enter" at the keyboard, "A" on
// a controller, nothing after a touch. It moves with the focus and hides
// while the dialog's focus group is not the one on top.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ConfirmHint : public eng::Script<ConfirmHint> {
 public:
  // Adds a hint to `dialog` (a child of it, so it shows with it).
  static ConfirmHint& attach(eng::GameObject& dialog);
  // What the hint says for a device.
  static const char* wordFor(eng::InputSource device);

  // What it says now.
  std::string word() const;

  void lateUpdate() override;
};

}  // namespace game
