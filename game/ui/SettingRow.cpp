/*
 * Links one control to one stored setting. Changed, Toggle and Step work out a new number and hand
 * it to the panel, while show reads the store again and redraws the control.
 */
#include "game/ui/SettingRow.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/ui/SettingsApply.h"
#include "game/ui/SettingsPanel.h"

namespace game {

double SettingRow::current() const { return settings::value(SettingsPanel::store(), key); }

std::optional<double> SettingRow::probeValue() const { return current(); }

void SettingRow::Changed(std::string_view text) {
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number: "0.5x" or an empty text changes nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return;
  if (SettingsPanel* p = panel.get()) p->set(key, v);
}

void SettingRow::Toggle() {
  if (SettingsPanel* p = panel.get()) p->set(key, current() != 0 ? 0.0 : 1.0);
}

void SettingRow::Step(std::string_view direction) {
  if (choices.empty()) return;
  const int n = static_cast<int>(choices.size());
  int at = 0;
  // Starts from the choice nearest the stored value, so a value outside the list can still step:
  // with choices 30, 60 and 120, a stored 50 counts as 60. On a tie the earlier choice wins.
  for (int i = 0; i < n; ++i)
    if (std::abs(choices[static_cast<size_t>(i)] - current()) < std::abs(choices[static_cast<size_t>(at)] - current()))
      at = i;
  // Adding n keeps the index from going negative: from 0 of 3, "-1" gives -1, then 2. Other texts
  // step forward.
  at = ((at + (direction == "-1" ? -1 : 1)) % n + n) % n;
  if (SettingsPanel* p = panel.get()) p->set(key, choices[static_cast<size_t>(at)]);
}

void SettingRow::show() {
  const double v = current();
  std::string shown;
  switch (kind) {
    case Kind::Slider: {
      if (eng::Slider* s = slider.get()) s->setValue(static_cast<float>(v));
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.0f%s", v * shownScale, shownUnit.c_str());
      shown = buf;
      break;
    }
    case Kind::Toggle:
      if (eng::Image* i = icon.get()) i->sprite = v != 0 ? "Check" : "Cross";
      break;
    case Kind::Choice:
      for (size_t i = 0; i < choices.size() && i < labels.size(); ++i)
        if (std::abs(choices[i] - v) < 1e-6) shown = labels[i];
      if (shown.empty()) shown = otherLabel;
      break;
  }
  // A toggle row leaves `shown` empty, so a text attached to it is cleared.
  if (eng::Text* t = valueText.get()) t->text = shown;
}

}  // namespace game
