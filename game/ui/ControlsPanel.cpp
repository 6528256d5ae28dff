#include "game/ui/ControlsPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiBuilder.h"
#include "game/gameplay/InputNames.h"
#include "game/player/DesktopBindings.h"
#include "game/player/PlayerBindings.h"
#include "game/scenes/MenuLook.h"

namespace game {

namespace ui = eng::ui;

namespace {

const eng::Vec4 kBackdrop{0.03f, 0.04f, 0.06f, 1.0f};
const eng::Vec4 kCell{0.12f, 0.15f, 0.21f, 0.95f};
const eng::Vec4 kSelected{0.30f, 0.42f, 0.62f, 1.0f};
const eng::Vec4 kWaiting{0.55f, 0.45f, 0.15f, 1.0f};
const eng::Vec4 kClash{0.95f, 0.35f, 0.3f, 1.0f};
const eng::Vec4 kText{1.0f};

constexpr int kColumns = 2;
constexpr float kRowTop = 236.0f, kRowStep = 32.0f, kRowHeight = 29.0f;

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

std::string listOf(const std::vector<DeviceBinding>& list, bool controller) {
  std::string s;
  for (const DeviceBinding& b : list)
    if (b.onController() == controller) s += (s.empty() ? "" : ", ") + b.label();
  return s;
}

}  // namespace

ControlsPanel& ControlsPanel::build(eng::GameObject& canvas, eng::GameObject* returnTo) {
  eng::Image& back = ui::image(canvas, "ControlsScreen", {0.5f, 0.5f}, {0, 0}, {1280, 720}, kBackdrop);
  back.raycastTarget = true;  // the menu under it takes no clicks
  eng::GameObject& root = back.gameObject();
  ControlsPanel& panel = root.addComponent<ControlsPanel>();
  if (returnTo) panel.returnTo = eng::Ref<eng::GameObject>(returnTo);
  ui::text(root, "ControlsTitle", {0.5f, 0.5f}, {0, 318}, {600, 50}, "Controls", 40.0f, menu::kAccent);
  ui::text(root, "ControlsHeadAction", {0.5f, 0.5f}, {-430, 275}, {300, 30}, "Action", 20.0f, menu::kMuted,
           eng::TextAnchor::MiddleLeft);
  ui::text(root, "ControlsHeadKeys", {0.5f, 0.5f}, {-20, 275}, {400, 30}, "Keyboard / mouse", 20.0f, menu::kMuted);
  ui::text(root, "ControlsHeadPad", {0.5f, 0.5f}, {390, 275}, {340, 30}, "Controller", 20.0f, menu::kMuted);
  const auto& actions = bindableActions();
  for (size_t i = 0; i < actions.size(); ++i) {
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
  selRow_ = 0;
  selColumn_ = 0;
  statusText_.clear();
  lastDevice_ = -1;
  refresh();
  eng::Log::info("The controls panel opened");
}

void ControlsPanel::Close() {
  stopWaiting();
  gameObject().setActive(false);
  if (eng::GameObject* r = returnTo.get()) r->setActive(true);
}

void ControlsPanel::onDisable() { stopWaiting(); }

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
  if (row < 0 || size_t(row) >= rows.size()) return;
  selRow_ = row;
  selColumn_ = column;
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
  if (waitingRow_ < 0) return;
  waitingRow_ = -1;
  if (eng::DeviceInput* d = devices()) d->cancelCapture();
  if (isOpen()) refresh();
}

void ControlsPanel::finishWaiting() {
  eng::DeviceInput* d = devices();
  eng::DeviceInput::Captured c;
  if (!d || !d->takeCaptured(c)) return;
  using K = eng::DeviceInput::Captured::Kind;
  const int row = waitingRow_;
  waitingRow_ = -1;
  // Escape, the controller's B and a finger on the screen give up waiting.
  const bool cancel = c.kind == K::Touch || c.kind == K::None || (c.kind == K::Key && c.code == SDLK_ESCAPE) ||
                      (c.kind == K::PadButton && c.code == SDL_CONTROLLER_BUTTON_B);
  const auto b = cancel ? std::nullopt : DeviceBinding::from(c);
  const BindableAction& action = bindableActions()[size_t(row)];
  if (!b) {
    statusText_ = "Nothing changed";
  } else if (!accepts(action, *b)) {
    statusText_ = b->label() + " cannot move " + action.label + ": choose a key, a button or a stick";
  } else {
    const std::vector<int> losers = PlayerBindings::get().bind(row, *b);
    statusText_ = std::string(action.label) + ": " + b->label();
    for (int l : losers) {
      const BindableAction& other = bindableActions()[size_t(l)];
      const bool left = listOf(PlayerBindings::get().current()[size_t(l)], b->onController()).empty();
      statusText_ += std::string(" (taken from ") + other.label + (left ? ", now unbound)" : ")");
    }
    selColumn_ = b->onController() ? 1 : 0;
    eng::Log::info("Bound " + b->name() + " to " + action.id);
  }
  refresh();
}

eng::Button* ControlsPanel::cell(int row, int column) const {
  if (row == int(rows.size())) return column == 0 ? resetButton.get() : backButton.get();
  if (row < 0 || row > int(rows.size())) return nullptr;
  return column == 0 ? rows[size_t(row)].keys.get() : rows[size_t(row)].pad.get();
}

void ControlsPanel::moveSelection(int dRow, int dColumn) {
  const int count = int(rows.size()) + 1;
  selRow_ = (selRow_ + dRow + count) % count;
  selColumn_ = (selColumn_ + dColumn + kColumns) % kColumns;
  refresh();
}

void ControlsPanel::activateSelection() {
  if (selRow_ == int(rows.size())) {
    if (eng::Button* b = cell(selRow_, selColumn_)) b->press();
    return;
  }
  startWaiting(selRow_, selColumn_);
}

void ControlsPanel::update() {
  if (waiting()) {
    finishWaiting();
    return;
  }
  eng::Input& in = eng::input();
  if (int(in.lastDevice()) != lastDevice_) refresh();
  using namespace inputs;
  if (in.getKeyDown(kKeyEscape) || in.getKeyDown(kPadCancel)) {
    Close();
    return;
  }
  if (in.getKeyDown(kKeyUp) || in.getKeyDown(kPadUp)) moveSelection(-1, 0);
  if (in.getKeyDown(kKeyDown) || in.getKeyDown(kPadDown)) moveSelection(1, 0);
  if (in.getKeyDown(kKeyLeft) || in.getKeyDown(kPadLeft)) moveSelection(0, -1);
  if (in.getKeyDown(kKeyRight) || in.getKeyDown(kPadRight)) moveSelection(0, 1);
  if (in.getKeyDown(kKeyConfirm)) activateSelection();
}

void ControlsPanel::refresh() {
  const ActionBindings& bound = PlayerBindings::get().current();
  const auto& actions = bindableActions();
  for (size_t i = 0; i < rows.size() && i < actions.size(); ++i) {
    const Row& r = rows[i];
    const std::vector<int> clash = conflictsOf(bound, int(i));
    if (eng::Text* t = r.label.get()) {
      t->text = actions[i].label;
      if (!clash.empty()) t->text += std::string("  (also ") + actions[size_t(clash.front())].label + ")";
      t->color = clash.empty() ? kText : kClash;
    }
    for (int column = 0; column < kColumns; ++column) {
      eng::Button* b = column == 0 ? r.keys.get() : r.pad.get();
      if (!b) continue;
      const bool waitingHere = waitingRow_ == int(i) && waitingColumn_ == column;
      std::string text = listOf(bound[i], column == 1);
      eng::Vec4 color = clash.empty() ? kText : kClash;
      if (waitingHere) {
        text = column == 0 ? "Press a key or mouse button..." : "Press a button or move a stick...";
        color = kText;
      } else if (text.empty()) {
        text = "unbound";
        color = menu::kMuted;
      }
      setLabel(b, text, color);
      if (eng::Image* img = b->gameObject().getComponent<eng::Image>())
        img->color = waitingHere ? kWaiting : (selRow_ == int(i) && selColumn_ == column ? kSelected : kCell);
    }
  }
  for (int column = 0; column < kColumns; ++column)
    if (eng::Button* b = cell(int(rows.size()), column))
      if (eng::Image* img = b->gameObject().getComponent<eng::Image>())
        img->color = selRow_ == int(rows.size()) && selColumn_ == column ? kSelected : menu::kButton;
  // The hints name the keys of the device last used; touch needs none.
  const eng::InputSource device = eng::input().lastDevice();
  lastDevice_ = int(device);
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
