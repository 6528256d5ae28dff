/*
 * Keeps a small key cap next to the control that the confirm key would press. The cap is a child
 * of the dialog, and every lateUpdate works in the same order: find the target, choose the word,
 * then size and place the cap. An empty word is the hidden state: the plate turns transparent
 * while its object stays active, so later updates can bring it back.
 */
#include "game/ui/ConfirmHint.h"

#include "engine/core/Engine.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {
const eng::Vec4 kKeyCap{0.3f, 0.36f, 0.46f, 0.92f};
constexpr float kCapHeight = 24.0f, kMargin = 8.0f;
}  // namespace

ConfirmHint& ConfirmHint::attach(eng::GameObject& dialog) {
  // A small key cap: a plate with the word on it.
  eng::Image& cap = eng::ui::image(dialog, dialog.name() + "ConfirmHint", {0.5f, 0.5f}, {0, 0}, {60, kCapHeight},
                                   eng::Vec4{0.0f}, "Panel");
  // The cap may lie on top of the button, which must still receive the clicks.
  cap.raycastTarget = false;
  eng::ui::fill(cap.gameObject(), dialog.name() + "ConfirmWord");
  // Relies on the filled child just made being the last one; anything added to the cap between
  // these two lines would get the text instead.
  eng::Text& word = cap.gameObject().transform().children().back()->gameObject().addComponent<eng::Text>();
  word.fontSize = 15.0f;
  word.color = eng::Vec4{0.92f, 0.94f, 0.97f, 1.0f};
  return cap.gameObject().addComponent<ConfirmHint>();
}

const char* ConfirmHint::wordFor(eng::InputSource device) {
  switch (device) {
    case eng::InputSource::Gamepad: return "A";
    case eng::InputSource::Touch: return "";
    default: return "Enter";
  }
}

std::string ConfirmHint::word() const {
  for (const eng::Transform* child : transform().children())
    if (const eng::Text* t = child->gameObject().getComponent<eng::Text>()) return t->text;
  return {};
}

void ConfirmHint::lateUpdate() {
  eng::Image* cap = gameObject().getComponent<eng::Image>();
  eng::RectTransform* self = gameObject().getComponent<eng::RectTransform>();
  const eng::Transform* parent = transform().parent();
  eng::Text* text = nullptr;
  for (const eng::Transform* child : transform().children())
    if (eng::Text* t = child->gameObject().getComponent<eng::Text>()) text = t;
  if (!cap || !self || !parent || !text) return;
  // Beside what the confirm key presses: the focused control while this
  // dialog's focus group is on top (none while another screen is over it);
  // a panel without a group, the first shown button.
  const eng::RectTransform* target = nullptr;
  if (const eng::FocusGroup* group = parent->gameObject().getComponent<eng::FocusGroup>()) {
    eng::UiSystem* ui = eng::UiSystem::current();
    if (eng::Component* f = ui && ui->activeGroup() == group ? ui->focused() : nullptr)
      target = f->gameObject().getComponent<eng::RectTransform>();
  } else {
    for (const eng::Transform* child : parent->children()) {
      const eng::Button* b = child->gameObject().getComponent<eng::Button>();
      // The first match in child order wins, so the order in which the dialog's buttons were added
      // decides here.
      if (b && child->gameObject().activeSelf() && b->interactable()) {
        target = child->gameObject().getComponent<eng::RectTransform>();
        break;
      }
    }
  }
  const eng::RectTransform* dialog = parent->gameObject().getComponent<eng::RectTransform>();
  // A missing target or dialog rect gives the empty word, and the return below then comes before
  // either pointer is used.
  text->text = target && dialog ? wordFor(eng::input().lastDevice()) : "";
  cap->color = text->text.empty() ? eng::Vec4{0.0f} : kKeyCap;
  if (text->text.empty()) return;
  // Beside the button on its right where the dialog has room and no other
  // button is there, else at the right end inside it.
  const float width = text->text.size() > 1 ? 58.0f : 28.0f;
  self->sizeDelta = {width, kCapHeight};
  const eng::Rect button = target->canvasRect();
  const eng::Rect box = dialog->canvasRect();
  const float y = button.center().y;
  eng::Rect beside{{button.max.x + kMargin, y - kCapHeight * 0.5f}, {button.max.x + kMargin + width, y + kCapHeight * 0.5f}};
  // Room includes a margin on the far side: with the button ending at 200, an "Enter" cap spans
  // 208 to 266 and the dialog must reach at least 274.
  bool room = beside.max.x + kMargin <= box.max.x;
  for (const eng::Transform* child : parent->children()) {
    const eng::RectTransform* r = child->gameObject().getComponent<eng::RectTransform>();
    // Only other active buttons can block the place. Once one does, the remaining children are
    // skipped, so a later one cannot set room back to true.
    if (!room || r == target || !r || !child->gameObject().activeSelf() || !child->gameObject().getComponent<eng::Button>())
      continue;
    const eng::Rect o = r->canvasRect();
    // Two rectangles are apart when a gap separates them on either axis; edges that just touch
    // count as overlapping.
    room = o.max.x < beside.min.x || o.min.x > beside.max.x || o.max.y < beside.min.y || o.min.y > beside.max.y;
  }
  // Inside a button ending at 200, the 58 wide cap is centred at 163 and covers 134 to 192.
  const float x = room ? beside.center().x : button.max.x - kMargin - width * 0.5f;
  // Both rects are in canvas coordinates, while the local position is an offset from the dialog's
  // centre.
  self->setLocalPosition({x - box.center().x, y - box.center().y});
}

}  // namespace game
