/*
 * Switches the settings overlay's pages and carries a row's change to the store. Opening returns
 * to the page last shown, as page_ outlives Close(). A change enters through set(), which writes
 * the store, saves it, applies the keys that changed and refreshes the rows, so a preset also
 * updates the rows it touched.
 */
#include "game/ui/SettingsPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/SettingsApply.h"

namespace game {

using S = eng::SettingsStore;

void SettingsPanel::start() { settings::apply(store(), S::kTouchSensitivity); }

void SettingsPanel::Open() {
  if (eng::GameObject* r = root.get()) r->setActive(true);
  ShowPage(std::to_string(page_));
}

void SettingsPanel::Close() {
  if (eng::GameObject* r = root.get()) r->setActive(false);
}

void SettingsPanel::OpenControls() {
  if (ControlsPanel* c = controls.get()) c->Open();
}

bool SettingsPanel::isOpen() const {
  const eng::GameObject* r = root.get();
  return r && r->activeInHierarchy();
}

void SettingsPanel::ShowPage(std::string_view index) {
  int n = 0;
  // from_chars leaves n at 0 for text that is no number or too large for an int; with five pages
  // "5" falls back to page 0 as well.
  std::from_chars(index.data(), index.data() + index.size(), n);
  if (n < 0 || n >= static_cast<int>(pages.size())) n = 0;
  page_ = n;
  for (size_t i = 0; i < pages.size(); ++i) {
    const bool on = static_cast<int>(i) == page_;
    if (eng::GameObject* b = pages[i].body.get()) b->setActive(on);
    // The chosen tab stands out in the accent colour.
    if (eng::GameObject* t = pages[i].tab.get())
      if (eng::Image* img = t->getComponent<eng::Image>()) img->color = on ? tabChosen : tabOther;
  }
  // The keys start on the page's first control.
  if (eng::GameObject* r = root.get())
    if (auto* keys = r->getComponent<eng::FocusGroup>()) {
      // With no pages page_ is still 0, so indexing would run past the end.
      const eng::GameObject* body = pages.empty() ? nullptr : pages[static_cast<size_t>(page_)].body.get();
      auto inBody = [body](const eng::Component* c) {
        // Climbs the parents, so a control nested at any depth in the body counts as the page's.
        for (const eng::Transform* t = &c->transform(); t; t = t->parent())
          if (&t->gameObject() == body) return true;
        return false;
      };
      std::vector<eng::Component*> controls;
      keys->controls(controls);
      const auto first = std::find_if(controls.begin(), controls.end(), inBody);
      keys->defaultControl = first == controls.end() ? nullptr : *first;
    }
  showRows();
}

void SettingsPanel::showRows() {
  for (const auto& r : rows)
    if (SettingRow* row = r.get()) row->show();
}

void SettingsPanel::set(const std::string& key, double value) {
  S& s = store();
  std::vector<std::string> changed{key};
  if (key == S::kQuality) {
    changed = settings::applyPreset(s, static_cast<int>(value));
  } else {
    s.setNumber(key, value);
    // A hand-made change to what a preset sets is no preset any more.
    if (key == S::kShadows || key == S::kShadowMapSize || key == S::kAntiAliasing || key == S::kDrawDistance)
      s.setNumber(S::kQuality, -1);
  }
  // apply() takes the store and a key, not a value, so the new values must be stored before this
  // point.
  s.save();
  for (const std::string& k : changed) settings::apply(s, k);
  showRows();
}

}  // namespace game
