/*
 * Writes the countdown, the health figure and the mission heading to their labels. The heading is
 * set once in start, which then runs lateUpdate itself so the figures are filled in straight away.
 * After that a number is rebuilt only when its rounded-up value differs from the one last shown.
 */
#include "game/ui/HudReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/Timer.h"

namespace game {

std::string HudReadout::countdownText(float seconds) {
  // 59.2 becomes 60 and reads "01:00", 0.3 reads "00:01", and zero or less reads "00:00".
  const int whole = seconds > 0.0f ? static_cast<int>(std::ceil(seconds)) : 0;
  char out[16];
  std::snprintf(out, sizeof out, "%02d:%02d", whole / 60, whole % 60);
  return out;
}

std::string HudReadout::healthFigure(float value) {
  return std::to_string(value > 0.0f ? static_cast<int>(std::ceil(value)) : 0);
}

std::string HudReadout::missionHeading(int index, const std::string& name) {
  std::string out = "Mission " + std::to_string(index + 1);
  if (!name.empty()) out += ": " + name;
  return out;
}

void HudReadout::start() {
  const GameManager* gm = GameManager::instance.get();
  // Without a manager the heading is that of the first mission. An index outside the list gives an
  // empty name, so only the number shows.
  const int index = gm ? gm->activeLevelIndex() : 0;
  const std::string& name =
      index >= 0 && index < static_cast<int>(missionNames.size()) ? missionNames[static_cast<size_t>(index)] : "";
  if (eng::Text* t = missionTitle.get()) t->text = missionHeading(index, name);
  lateUpdate();
}

void HudReadout::lateUpdate() {
  if (const Timer* clock = timer.get())
    if (eng::Text* t = timeText.get()) {
      // The label changes once a second; the text is rebuilt only then.
      const float left = std::max(0.0f, std::ceil(clock->remaining()));
      // The stored value starts at -1 and `left` is never below 0, so the first pass always writes
      // the label.
      if (left != shownTime_) {
        shownTime_ = left;
        t->text = countdownText(clock->remaining());
      }
      // Compares the exact time, not the rounded one: at 10.4 the label reads "00:11" in the
      // normal colour, and at 10.0 it turns. It is set every frame, so a clock that gains time
      // goes back to the normal colour.
      t->color = clock->remaining() <= hurryFrom ? hurryColor : timeColor;
    }
  if (const eng::Slider* bar = health.get())
    if (eng::Text* t = healthText.get()) {
      const float points = std::max(0.0f, std::ceil(bar->value()));
      if (points != shownHealth_) {
        shownHealth_ = points;
        t->text = healthFigure(bar->value());
      }
    }
}

}  // namespace game
