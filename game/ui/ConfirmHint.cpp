#include "game/ui/ConfirmHint.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiBuilder.h"
#include "game/scenes/MenuLook.h"

namespace game {

ConfirmHint& ConfirmHint::attach(eng::GameObject& dialog) {
  eng::Text& t = eng::ui::text(dialog, dialog.name() + "ConfirmHint", {0.5f, 0.5f}, {0, 0}, {200, 22}, "", 17.0f,
                               menu::kMuted);
  t.shadowColor = eng::Vec4{0, 0, 0, 0.7f};
  return t.gameObject().addComponent<ConfirmHint>();
}

const char* ConfirmHint::wordFor(eng::InputSource device) {
  switch (device) {
    case eng::InputSource::Gamepad: return "A";
    case eng::InputSource::Touch: return "";
    default: return "Enter";
  }
}

void ConfirmHint::lateUpdate() {
  eng::Text* text = gameObject().getComponent<eng::Text>();
  eng::RectTransform* self = gameObject().getComponent<eng::RectTransform>();
  const eng::Transform* parent = transform().parent();
  if (!text || !self || !parent) return;
  // The same choice the dialogs' confirm key makes: the first shown button.
  const eng::RectTransform* target = nullptr;
  for (const eng::Transform* child : parent->children()) {
    const eng::Button* b = child->gameObject().getComponent<eng::Button>();
    if (b && child->gameObject().activeSelf() && b->interactable()) {
      target = child->gameObject().getComponent<eng::RectTransform>();
      break;
    }
  }
  const eng::RectTransform* dialog = parent->gameObject().getComponent<eng::RectTransform>();
  text->text = target && dialog ? wordFor(eng::input().lastDevice()) : "";
  if (text->text.empty()) return;
  const eng::Rect button = target->canvasRect();
  const eng::Vec2 centre = dialog->canvasRect().center();
  self->setLocalPosition({button.center().x - centre.x, button.min.y - centre.y - 13.0f});
}

}  // namespace game
