/*
 * Turns each frame's key presses into focus moves, a press or a cancel on the current UiSystem.
 */
#include "game/ui/MenuKeys.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/InputNames.h"

namespace game {

void MenuKeys::update() {
  eng::UiSystem* ui = eng::UiSystem::current();
  // With no active focus group the keys do nothing here.
  if (!ui || !ui->activeGroup()) return;
  const eng::Input& in = eng::input();
  using eng::FocusMove;
  if (in.getKeyDown(inputs::kKeyUp)) ui->moveFocus(FocusMove::Up);
  if (in.getKeyDown(inputs::kKeyDown)) ui->moveFocus(FocusMove::Down);
  if (in.getKeyDown(inputs::kKeyLeft)) ui->moveFocus(FocusMove::Left);
  if (in.getKeyDown(inputs::kKeyRight)) ui->moveFocus(FocusMove::Right);
  if (in.getKeyDown(inputs::kKeyNextControl)) {
    // Shift is read as held, not as newly pressed: it usually goes down some frames before Tab,
    // when getKeyDown would no longer report it.
    const bool back = in.getKey(inputs::kKeyShift) || in.getKey(inputs::kKeyShiftRight);
    ui->moveFocus(back ? FocusMove::Previous : FocusMove::Next);
  }
  if (in.getKeyDown(inputs::kKeyConfirm) || in.getKeyDown(inputs::kKeyConfirmAlt)) ui->submit();
  if (in.getKeyDown(inputs::kKeyEscape) || in.getKeyDown(inputs::kKeyBack) || in.getKeyDown(inputs::kPadCancel))
    ui->cancel();
}

}  // namespace game
