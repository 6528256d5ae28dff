// The controls screen: an overlay listing every action the player can bind
// with what it is bound to on the keyboard and mouse and on a controller.
// It is reached from the settings' Controls page and covers the settings
// while open. Its cells, Reset and Back are one focus group like any other
// screen's. Choosing a binding (a click, a tap, the arrows and Return, or the
// d-pad and A) waits for the next key, mouse button, controller button or stick
// move and binds it; Escape or the controller's B gives up waiting. A
// binding another action used in the same form already had moves over: that
// action's row says it lost it (and reads "unbound" when it had nothing else
// of that kind); bindings that clash anyway (a hand-edited file) are shown
// in red on every row that has them. "Reset to defaults" puts back the
// game's table. Every change is in play at once and saved (PlayerBindings).
//
// The hint line follows the device last used: key names, controller buttons,
// or nothing to press for touch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class ControlsPanel : public eng::Script<ControlsPanel> {
 public:
  struct Row {
    eng::Ref<eng::Text> label;
    eng::Ref<eng::Button> keys, pad;
  };
  std::vector<Row> rows;  // one per bindable action, in its order
  eng::Ref<eng::Button> resetButton, backButton;
  eng::Ref<eng::Text> status, hint;
  // Shown again when the panel closes (the menu it covers).
  eng::Ref<eng::GameObject> returnTo;

  // Builds the panel, hidden, as a child of `canvas`; `returnTo` may be null.
  static ControlsPanel& build(eng::GameObject& canvas, eng::GameObject* returnTo);

  void Open();
  void Close();
  void BindKeys(std::string_view actionId);
  void BindPad(std::string_view actionId);
  void ResetDefaults();

  void update() override;
  void onDisable() override;

  bool isOpen() const;
  bool waiting() const { return waitingRow_ >= 0; }

  static void registerMethods(eng::MethodsOf<ControlsPanel>& m) {
    m.add("Open", &ControlsPanel::Open);
    m.add("Close", &ControlsPanel::Close);
    m.add("BindKeys", &ControlsPanel::BindKeys);
    m.add("BindPad", &ControlsPanel::BindPad);
    m.add("ResetDefaults", &ControlsPanel::ResetDefaults);
  }

 private:
  void startWaiting(int row, int column);
  void stopWaiting();
  void finishWaiting();
  void refresh();

  int waitingRow_ = -1, waitingColumn_ = 0;
  int lastDevice_ = -1;
  std::string statusText_;
};

}  // namespace game
