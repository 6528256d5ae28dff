#include "game/ui/SettingsPanel.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/SettingsApply.h"

namespace game {

using S = eng::SettingsStore;

void SettingsPanel::Open() {
  if (eng::GameObject* r = root.get()) r->setActive(true);
  ShowPage(std::to_string(page_));
}

void SettingsPanel::Close() {
  if (eng::GameObject* r = root.get()) r->setActive(false);
}

bool SettingsPanel::isOpen() const {
  const eng::GameObject* r = root.get();
  return r && r->activeInHierarchy();
}

void SettingsPanel::ShowPage(std::string_view index) {
  int n = 0;
  std::from_chars(index.data(), index.data() + index.size(), n);
  if (n < 0 || n >= static_cast<int>(pages.size())) n = 0;
  page_ = n;
  for (size_t i = 0; i < pages.size(); ++i) {
    const bool on = static_cast<int>(i) == page_;
    if (eng::GameObject* b = pages[i].body.get()) b->setActive(on);
    // The chosen tab stands out.
    if (eng::GameObject* t = pages[i].tab.get())
      if (eng::Button* b = t->getComponent<eng::Button>()) b->normalTint = on ? eng::Vec4{1.35f, 1.35f, 1.35f, 1} : eng::Vec4{1};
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
  s.save();
  for (const std::string& k : changed) settings::apply(s, k);
  showRows();
}

}  // namespace game
