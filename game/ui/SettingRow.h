// One line of the settings panel: a setting by its key (declared in
// eng::SettingsStore) and the control that sets it. A slider row sets the
// slider's value; a toggle row flips a flag (its icon a tick or a cross); a
// choice row steps through `choices` (a press goes forward, left and right
// on the keyboard or d-pad go either way) and shows the choice's label.
// Every change goes to the panel, which saves and applies it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ValueHolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class SettingsPanel;

class SettingRow : public eng::Script<SettingRow>, public eng::ValueHolder {
 public:
  enum class Kind { Slider, Toggle, Choice };
  std::string key;
  Kind kind = Kind::Slider;
  std::vector<double> choices;
  std::vector<std::string> labels;  // one per choice
  std::string otherLabel = "-";     // a value that is none of the choices
  double shownScale = 100.0;        // a slider's value as shown (percent)
  std::string shownUnit = "%";
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Text> valueText;
  eng::Ref<eng::Image> icon;  // a toggle's tick or cross
  eng::Ref<SettingsPanel> panel;

  // The slider moved (by a pointer or a key): its value as text.
  void Changed(std::string_view value);
  void Toggle();
  // "1" or "-1": the next or the previous choice (wrapping round).
  void Step(std::string_view direction);
  void Next() { Step("1"); }
  // Shows the stored value.
  void show();

  std::optional<double> probeValue() const override;

  static void registerMethods(eng::MethodsOf<SettingRow>& m) {
    m.add("Changed", &SettingRow::Changed).add("Toggle", &SettingRow::Toggle).add("Step", &SettingRow::Step);
    m.add("Next", &SettingRow::Next);
  }

 private:
  double current() const;
};

}  // namespace game
