// The HUD's figures: the countdown as minutes and seconds beside its bar
// (turning red for the last ten seconds), the player's health as a number
// on its bar, and the mission's number and name under the countdown. It
// reads the countdown and the health bar every frame, so whoever changes
// them (the manager, a hit, the clock) needs to know nothing of the labels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class Timer;

class HudReadout : public eng::Script<HudReadout> {
 public:
  eng::Ref<Timer> timer;
  eng::Ref<eng::Text> timeText;
  eng::Ref<eng::Slider> health;
  eng::Ref<eng::Text> healthText;
  eng::Ref<eng::Text> missionTitle;
  std::vector<std::string> missionNames;  // by mission index; an empty name shows the number alone
  eng::Vec4 timeColor{1.0f};
  eng::Vec4 hurryColor{1.0f, 0.3f, 0.22f, 1.0f};
  float hurryFrom = 10.0f;  // seconds left from which the countdown shows red

  void start() override;
  void lateUpdate() override;

  // "mm:ss" of the seconds left, counted up to the next whole second, so
  // "00:00" shows only once the time is up.
  static std::string countdownText(float seconds);
  // The health figure: whole points, a sliver of health left still shows 1.
  static std::string healthFigure(float health);
  // "Mission N" and, when the mission has a name, ": name".
  static std::string missionHeading(int index, const std::string& name);

 private:
  float shownTime_ = -1.0f;
  float shownHealth_ = -1.0f;
};

}  // namespace game
