/*
 * Builds and runs the screen where actions are bound to keys and buttons. A cell's handler passes
 * its action's id to startWaiting, which begins a capture on the device input; update then polls
 * finishWaiting until an input arrives to be bound or refused. Every way out of waiting sets
 * waitingRow_ back to -1, the one sign that no capture is pending. The methods change state and
 * call refresh, which redraws the rows, hint and status from the current bindings.
 */
#include "game/ui/ControlsPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/UiBuilder.h"
#include "game/player/DesktopBindings.h"
#include "game/player/PlayerBindings.h"
#include "game/scenes/MenuLook.h"

namespace game {

namespace ui = eng::ui;

namespace {

const eng::Vec4 kBackdrop{0.03f, 0.04f, 0.06f, 1.0f};
const eng::Vec4 kCell{0.12f, 0.15f, 0.21f, 0.95f};
const eng::Vec4 kWaiting{0.55f, 0.45f, 0.15f, 1.0f};
const eng::Vec4 kClash{0.95f, 0.35f, 0.3f, 1.0f};
const eng::Vec4 kText{1.0f};

constexpr float kRowTop = 236.0f, kRowStep = 32.0f, kRowHeight = 29.0f;

// Returns the first child that carries a text, or null for a null button or one without a label,
// which setLabel then skips.
eng::Text* labelOf(const eng::Button* b) {
  if (!b) return nullptr;
  for (const eng::Transform* child : b->transform().children())
    if (eng::Text* t = child->gameObject().getComponent<eng::Text>()) return t;
  return nullptr;
}

void setLabel(eng::Button* b, const std::string& text, const eng::Vec4& color) {
  if (eng::Text* t = labelOf(b)) {
    t->text = text;
    t->color = color;
  }
}

eng::DeviceInput* devices() { return PlayerBindings::get().devices(); }

// Joins the labels of one half of an action's bindings, controller or keyboard and mouse, as "X,
// Y". An empty result means nothing is bound in that half; refresh and finishWaiting both depend
// on that.
std::string listOf(const std::vector<DeviceBinding>& list, bool controller) {
  std::string s;
  for (const DeviceBinding& b : list)
    if (b.onController() == controller) s += (s.empty() ? "" : ", ") + b.label();
  return s;
}

}  // namespace

// Handlers are attached by method name, so the strings used here must match the names added in
// registerMethods.
ControlsPanel& ControlsPanel::build(eng::GameObject& canvas, eng::GameObject* returnTo) {
  // The whole screen, however wide; what lies under it takes no clicks.
  eng::Image& back = ui::image(canvas, "ControlsScreen", {0.5f, 0.5f}, {0, 0}, {6000, 3000}, kBackdrop);
  back.raycastTarget = true;
  eng::GameObject& root = back.gameObject();
  ControlsPanel& panel = root.addComponent<ControlsPanel>();
  // The cells, Reset and Back move with the focus of every other screen;
  // Escape, B and the phone's back key close it. While a cell waits, the
  // device input takes the next press before the focus can see it.
  // The first focus is the first action's keyboard cell.
  root.addComponent<eng::FocusGroup>().onCancel = {eng::Ref<eng::Component>(&panel), "Close", {}};
  if (returnTo) panel.returnTo = eng::Ref<eng::GameObject>(returnTo);
  ui::text(root, "ControlsTitle", {0.5f, 0.5f}, {0, 318}, {600, 50}, "Controls", 40.0f, menu::kAccent);
  ui::text(root, "ControlsHeadAction", {0.5f, 0.5f}, {-430, 275}, {300, 30}, "Action", 20.0f, menu::kMuted,
           eng::TextAnchor::MiddleLeft);
  ui::text(root, "ControlsHeadKeys", {0.5f, 0.5f}, {-20, 275}, {400, 30}, "Keyboard / mouse", 20.0f, menu::kMuted);
  ui::text(root, "ControlsHeadPad", {0.5f, 0.5f}, {390, 275}, {340, 30}, "Controller", 20.0f, menu::kMuted);
  const auto& actions = bindableActions();
  for (size_t i = 0; i < actions.size(); ++i) {
    // Rows go downward from 236: the second sits at 204, the third at 172, with 3 units between
    // neighbours.
    const float y = kRowTop - float(i) * kRowStep;
    const std::string id = actions[i].id;
    Row row;
    row.label = eng::Ref<eng::Text>(&ui::text(root, "Action_" + id, {0.5f, 0.5f}, {-430, y}, {300, kRowHeight},
                                              actions[i].label, 21.0f, kText, eng::TextAnchor::MiddleLeft));
    eng::Button& keys = ui::button(root, "Bind_" + id + "_keys", {0.5f, 0.5f}, {-20, y}, {400, kRowHeight}, " ", kCell);
    keys.addHandler(panel, "BindKeys", id);
    eng::Button& pad = ui::button(root, "Bind_" + id + "_pad", {0.5f, 0.5f}, {390, y}, {340, kRowHeight}, " ", kCell);
    pad.addHandler(panel, "BindPad", id);
    for (eng::Button* b : {&keys, &pad})
      if (eng::Text* t = labelOf(b)) t->fontSize = 19.0f;
    row.keys = eng::Ref<eng::Button>(&keys);
    row.pad = eng::Ref<eng::Button>(&pad);
    // Rows are pushed in the order of bindableActions, so one index serves for the row, the action
    // and its bindings in the rest of the class.
    panel.rows.push_back(row);
  }
  panel.status = eng::Ref<eng::Text>(
      &ui::text(root, "ControlsStatus", {0.5f, 0.5f}, {0, -262}, {1100, 30}, "", 20.0f, menu::kAccent));
  panel.resetButton = eng::Ref<eng::Button>(
      &menu::button(root, "ControlsReset", {0.5f, 0.5f}, {-160, -308}, {280, 50}, "Reset to defaults", panel,
                    "ResetDefaults"));
  panel.backButton = eng::Ref<eng::Button>(
      &menu::button(root, "ControlsBack", {0.5f, 0.5f}, {160, -308}, {280, 50}, "Back", panel, "Close"));
  panel.hint = eng::Ref<eng::Text>(
      &ui::text(root, "ControlsHint", {0.5f, 0.5f}, {0, -346}, {1100, 24}, "", 18.0f, menu::kMuted));
  root.setActive(false);
  return panel;
}

bool ControlsPanel::isOpen() const { return gameObject().activeInHierarchy(); }

void ControlsPanel::Open() {
  gameObject().setActive(true);
  if (eng::GameObject* r = returnTo.get()) r->setActive(false);
  statusText_.clear();
  lastDevice_ = -1;
  refresh();
  eng::Log::info("The controls panel opened");
}

void ControlsPanel::Close() {
  // Comes first so that the capture is cancelled while the panel is still open. The onDisable that
  // follows hiding then finds nothing waiting.
  stopWaiting();
  gameObject().setActive(false);
  if (eng::GameObject* r = returnTo.get()) r->setActive(true);
}

// Covers the panel being hidden by something other than Close; a capture left running would take
// the next press meant for another screen.
void ControlsPanel::onDisable() { stopWaiting(); }

// Column 0 is keyboard and mouse, 1 the controller. The column only picks the prompt and the lit
// cell: finishWaiting binds whatever input arrives, and that input's own kind decides the half it
// is listed in.
void ControlsPanel::BindKeys(std::string_view id) { startWaiting(actionIndex(id), 0); }
void ControlsPanel::BindPad(std::string_view id) { startWaiting(actionIndex(id), 1); }

void ControlsPanel::ResetDefaults() {
  stopWaiting();
  PlayerBindings::get().resetToDefaults();
  statusText_ = "Every action is back on its default binding";
  eng::Log::info("Bindings reset to the defaults");
  refresh();
}

void ControlsPanel::startWaiting(int row, int column) {
  // Turns away an index without a row, since finishWaiting later uses waitingRow_ to index the
  // actions unchecked.
  if (row < 0 || size_t(row) >= rows.size()) return;
  eng::DeviceInput* d = devices();
  if (!d) {
    statusText_ = "No keyboard or controller reaches this run";
    refresh();
    return;
  }
  waitingRow_ = row;
  waitingColumn_ = column;
  d->beginCapture();
  statusText_.clear();
  refresh();
}

void ControlsPanel::stopWaiting() {
  // Makes repeated calls harmless: Close, onDisable and ResetDefaults call this without asking
  // whether a cell waits.
  if (waitingRow_ < 0) return;
  waitingRow_ = -1;
  if (eng::DeviceInput* d = devices()) d->cancelCapture();
  // The row is already cleared, so this draws the cell with its binding instead of the prompt. A
  // hidden panel is left alone, as Open refreshes it anyway.
  if (isOpen()) refresh();
}

void ControlsPanel::finishWaiting() {
  eng::DeviceInput* d = devices();
  eng::DeviceInput::Captured c;
  // Nothing pressed yet: the cell goes on waiting and update asks again next frame.
  if (!d || !d->takeCaptured(c)) return;
  using K = eng::DeviceInput::Captured::Kind;
  const int row = waitingRow_;
  // Cleared before any result is handled, so each path below ends in a refresh that shows the cell
  // at rest. The copy in `row` still names the action.
  waitingRow_ = -1;
  // Escape, the controller's B and a finger on the screen give up waiting.
  const bool cancel = c.kind == K::Touch || c.kind == K::None || (c.kind == K::Key && c.code == SDLK_ESCAPE) ||
                      (c.kind == K::PadButton && c.code == SDL_CONTROLLER_BUTTON_B);
  // Empty both when the player gives up and when the captured input makes no binding; either way
  // the old bindings stay.
  const auto b = cancel ? std::nullopt : DeviceBinding::from(c);
  const BindableAction& action = bindableActions()[size_t(row)];
  if (!b) {
    statusText_ = "Nothing changed";
  } else if (!accepts(action, *b)) {
    statusText_ = b->label() + " cannot move " + action.label + ": choose a key, a button or a stick";
  } else {
    // The new binding is in the table once this returns, with the indices of the actions that lost
    // theirs.
    const std::vector<int> losers = PlayerBindings::get().bind(row, *b);
    statusText_ = std::string(action.label) + ": " + b->label();
    for (int l : losers) {
      const BindableAction& other = bindableActions()[size_t(l)];
      // Read after the change, so it sees what the other action has left in the same half. The
      // status then reads like "X: K (taken from Y, now unbound)", or without the last part when
      // another binding remains.
      const bool left = listOf(PlayerBindings::get().current()[size_t(l)], b->onController()).empty();
      statusText_ += std::string(" (taken from ") + other.label + (left ? ", now unbound)" : ")");
    }
    eng::Log::info("Bound " + b->name() + " to " + action.id);
  }
  refresh();
}

void ControlsPanel::update() {
  if (waiting()) {
    finishWaiting();
    // Skips the device check, so the hint is not redrawn for a new device until the wait is over.
    return;
  }
  // refresh stores the device it drew for, so this redraws once per change and not every frame.
  if (int(eng::input().lastDevice()) != lastDevice_) refresh();
}

void ControlsPanel::refresh() {
  const ActionBindings& bound = PlayerBindings::get().current();
  const auto& actions = bindableActions();
  for (size_t i = 0; i < rows.size() && i < actions.size(); ++i) {
    const Row& r = rows[i];
    const std::vector<int> clash = conflictsOf(bound, int(i));
    if (eng::Text* t = r.label.get()) {
      t->text = actions[i].label;
      // Names just the first of the clashing actions, even when there are several.
      if (!clash.empty()) t->text += std::string("  (also ") + actions[size_t(clash.front())].label + ")";
      t->color = clash.empty() ? kText : kClash;
    }
    for (int column = 0; column < 2; ++column) {
      eng::Button* b = column == 0 ? r.keys.get() : r.pad.get();
      if (!b) continue;
      const bool waitingHere = waitingRow_ == int(i) && waitingColumn_ == column;
      std::string text = listOf(bound[i], column == 1);
      eng::Vec4 color = clash.empty() ? kText : kClash;
      // The prompt replaces the bindings and also the red of a clash, so the waiting cell reads
      // the same on every row.
      if (waitingHere) {
        text = column == 0 ? "Press a key or mouse button..." : "Press a button or move a stick...";
        color = kText;
      } else if (text.empty()) {
        text = "unbound";
        color = menu::kMuted;
      }
      setLabel(b, text, color);
      if (eng::Image* img = b->gameObject().getComponent<eng::Image>())
        img->color = waitingHere ? kWaiting : kCell;
    }
  }
  // The hints name the keys of the device last used; touch needs none.
  const eng::InputSource device = eng::input().lastDevice();
  lastDevice_ = int(device);
  // These defaults stand for touch: no hint, and a plain "Back". While waiting, the button also
  // stays plain, because the cancel key ends the wait and not the screen.
  std::string hintText, backText = "Back";
  if (waiting()) {
    hintText = device == eng::InputSource::Gamepad ? "B: cancel" : "Esc: cancel";
  } else if (device == eng::InputSource::Gamepad) {
    hintText = "D-pad: choose    A: change    B: back";
    backText = "Back  (B)";
  } else if (device == eng::InputSource::Keyboard) {
    hintText = "Arrows: choose    Enter: change    Esc: back";
    backText = "Back  [Esc]";
  }
  if (eng::Text* h = hint.get()) h->text = hintText;
  setLabel(backButton.get(), backText, kText);
  if (eng::Text* s = status.get()) s->text = statusText_;
}

}  // namespace game
