// The player's settings (eng::SettingsStore) reaching what they drive: the
// mixer's volumes, the look's speed per device, the UI's size, the drawing
// (shadows, anti-aliasing, draw distance, frame stats), the window
// (fullscreen, vsync) and the frame cap. A value never set takes the
// device's default: the frame cap from the screen's refresh rate, the UI
// size from the screen's density, 4x anti-aliasing in a window where the
// driver offers it (none offscreen, where screenshots want exact pixels).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/platform/DeviceInput.h"
#include "engine/platform/InputBindings.h"
#include "engine/store/SettingsStore.h"

namespace game::settings {

// The choices of the stepped settings.
inline constexpr int kFrameCaps[] = {30, 60, 120, 0};  // 0: unlimited
inline constexpr int kShadowSizes[] = {1024, 2048, 4096};
inline constexpr int kSampleChoices[] = {0, 2, 4, 8};
inline constexpr int kQualityLow = 0, kQualityMedium = 1, kQualityHigh = 2;

// The setting's default on this device.
double defaultOf(const std::string& key);
// The saved value, else the default.
double value(const eng::SettingsStore& s, const std::string& key);

// Everything, at start and after a load of the file.
void applyAll(const eng::SettingsStore& s);
// One setting that changed (a preset changes several: apply each).
void apply(const eng::SettingsStore& s, const std::string& key);
// The quality presets: shadows, their size, anti-aliasing and draw distance.
// Returns the keys it set.
std::vector<std::string> applyPreset(eng::SettingsStore& s, int quality);

// The device table with the look speed and invert-Y of the mouse and the
// stick folded in.
eng::InputBindings tunedBindings(eng::InputBindings base, const eng::SettingsStore& s);
// Installs the player's bindings (PlayerBindings) tuned so, with the look
// axes free to read past 1 (a stick faster than 1 at full tilt).
void installLook(eng::DeviceInput& devices, eng::Input& in, const eng::SettingsStore& s);

}  // namespace game::settings
