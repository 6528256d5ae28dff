/*
 * Supplies defaults for the settings and carries stored values into audio, canvas, input and
 * renderer. value reads the store with defaultOf as the fallback, and apply uses it to push one
 * key to the system it belongs to. A new value must therefore be in the store before apply is
 * called. Mouse and stick settings go through tunedBindings and installLook, which rebuild the
 * whole binding table, while touch settings are set on the TouchLook objects. applyPreset only
 * writes to the store and returns the keys it wrote.
 */
#include "game/ui/SettingsApply.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/camerarig/TouchLook.h"
#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/InputNames.h"
#include "game/player/DesktopBindings.h"
#include "game/player/PlayerBindings.h"

namespace game::settings {

using S = eng::SettingsStore;

namespace {

bool is(const std::string& key, const char* name) { return key == name; }

bool isLook(const std::string& key) {
  return is(key, S::kMouseSensitivity) || is(key, S::kStickSensitivity) || is(key, S::kTouchSensitivity) ||
         is(key, S::kMouseInvertY) || is(key, S::kStickInvertY) || is(key, S::kTouchInvertY);
}

// The frame cap nearest the screen's own rate.
int capFor(int refresh) {
  int best = kFrameCaps[0];
  // Caps of zero or less are passed over as candidates, since apply treats them as no cap. The
  // strict comparison keeps the earlier of two equally near: with 60 and 120 listed in that order,
  // a 90 Hz screen gets 60.
  for (int c : kFrameCaps)
    if (c > 0 && std::abs(c - refresh) < std::abs(best - refresh)) best = c;
  return best;
}

}  // namespace

double defaultOf(const std::string& key) {
  // There may be no display; the fallbacks are then a scale of 1.0, a 60 Hz screen and 4 samples.
  const eng::Display* d = eng::Display::current();
  if (is(key, S::kUiScale)) return d && d->dpi() >= 200.0f ? 1.15 : 1.0;  // a phone's dense screen: larger controls
  if (is(key, S::kFrameCap)) return capFor(d ? d->refreshRate() : 60);
  // Offscreen runs (screenshots, checks) draw every pixel exactly and cheaply
  // unless the player's file asks for more.
  if (is(key, S::kAntiAliasing)) return d ? (d->offscreen() || d->maxSamples() < 2 ? 0 : std::min(4, d->maxSamples())) : 4;
  if (is(key, S::kQuality)) return kQualityHigh;
  if (is(key, S::kShadowMapSize)) return 2048;
  if (is(key, S::kDrawDistance)) return 1500;
  if (is(key, S::kMouseInvertY) || is(key, S::kTouchInvertY) || is(key, S::kStickInvertY) || is(key, S::kFullscreen) ||
      is(key, S::kFrameStats))
    return 0;
  // A key that none of the tests above names also ends up here.
  return 1;  // volumes, sensitivities, shadows, vsync
}

// The default is worked out on each call, so it follows the display current at that moment.
double value(const S& s, const std::string& key) { return s.number(key, defaultOf(key)); }

// Takes a copy of an untuned table and multiplies into it. Passing a table that is already tuned
// would apply the sensitivity twice: 2 would act as 4.
eng::InputBindings tunedBindings(eng::InputBindings base, const S& s) {
  const float mouse = static_cast<float>(value(s, S::kMouseSensitivity));
  const float stick = static_cast<float>(value(s, S::kStickSensitivity));
  const float mouseY = value(s, S::kMouseInvertY) != 0 ? -1.0f : 1.0f;
  const float stickY = value(s, S::kStickInvertY) != 0 ? -1.0f : 1.0f;
  for (auto& m : base.mouseMotion) {
    if (m.axis == inputs::kMouseX) m.perPixelX *= mouse;
    // The sign carries the inversion: sensitivity 1.5 with inverted Y multiplies by -1.5. Only the
    // Y axis gets it.
    if (m.axis == inputs::kMouseY) m.perPixelY *= mouse * mouseY;
  }
  for (auto& a : base.controllerAxes) {
    if (a.target == inputs::kMouseX) a.scale *= stick;
    if (a.target == inputs::kMouseY) a.scale *= stick * stickY;
  }
  return base;
}

// Starts from the plain binding table each time, so repeated calls do not compound the
// sensitivities.
void installLook(eng::DeviceInput& devices, eng::Input& in, const S& s) {
  // Full tilt reads the stick's scale times its sensitivity (the table's 2
  // for the look, so a full tilt turns twice as fast as one unit).
  for (const char* axis : {inputs::kMouseX, inputs::kMouseY}) in.setAxisLimit(axis, 8.0f);
  // The player's own bindings, as PlayerBindings installs them after a rebinding.
  devices.setBindings(tunedBindings(bindingTable(PlayerBindings::get().current()), s), in);
}

void apply(const S& s, const std::string& key) {
  const double v = value(s, key);
  if (is(key, S::kMasterVolume) || is(key, S::kMusicVolume) || is(key, S::kEffectsVolume)) {
    if (eng::AudioSystem* audio = eng::AudioSystem::get()) {
      const float f = static_cast<float>(std::clamp(v, 0.0, 1.0));
      if (is(key, S::kMasterVolume)) audio->setMasterVolume(f);
      else if (is(key, S::kMusicVolume)) audio->setMusicVolume(f);
      else audio->setEffectsVolume(f);
    }
    // Volumes, like the UI scale, frame cap and look keys below, return before the display test,
    // so they do not depend on that test.
    return;
  }
  if (is(key, S::kUiScale)) {
    eng::Canvas::setUiScale(static_cast<float>(v));
    return;
  }
  if (is(key, S::kFrameCap)) {
    // The cap is cut to a whole number, and zero or a negative value becomes 0.
    if (eng::Engine::exists()) eng::engine().app.targetFrameRate = v > 0 ? static_cast<int>(v) : 0;
    return;
  }
  if (isLook(key)) {
    if (eng::Engine::exists()) {
      std::vector<eng::TouchLook*> looks;
      eng::engine().findObjectsOfType(looks, true);
      for (eng::TouchLook* l : looks) {
        // Both touch values are set whichever look key changed, so one call brings every TouchLook
        // found up to date.
        l->dragScale = static_cast<float>(value(s, S::kTouchSensitivity));
        l->dragInvertY = value(s, S::kTouchInvertY) != 0;
      }
    }
    // The touch keys skip the rebuild because tunedBindings does not use them.
    if (eng::Display* d = eng::Display::current(); d && eng::Engine::exists())
      if (!is(key, S::kTouchSensitivity) && !is(key, S::kTouchInvertY))
        installLook(d->devices(), eng::engine().input(), s);
    return;
  }
  eng::Display* d = eng::Display::current();
  // What follows acts on the display or its renderer. A key with no branch below, such as
  // kQuality, has no effect of its own.
  if (!d) return;
  eng::Renderer& r = d->renderer();
  if (is(key, S::kShadows)) r.shadows = v != 0;
  else if (is(key, S::kShadowMapSize)) r.setShadowMapSize(static_cast<int>(v));
  else if (is(key, S::kAntiAliasing)) d->setSamples(static_cast<int>(v));
  else if (is(key, S::kDrawDistance)) r.drawDistance = static_cast<float>(v);
  else if (is(key, S::kFrameStats)) r.showStats = v != 0;
  else if (is(key, S::kFullscreen)) {
    // Switches only on a real change, so applying all settings does not set the window to the mode
    // it already has.
    if (d->fullscreen() != (v != 0)) d->setFullscreen(v != 0);
  } else if (is(key, S::kVsync))
    d->setVsync(v != 0);
}

void applyAll(const S& s) {
  // kMouseSensitivity stands for all the mouse and stick keys, since applying it rebuilds the
  // bindings from every one of them. kQuality is left out because apply does nothing for it.
  for (const char* key : {S::kMasterVolume, S::kMusicVolume, S::kEffectsVolume, S::kUiScale, S::kFrameCap,
                          S::kMouseSensitivity, S::kTouchSensitivity, S::kShadows, S::kShadowMapSize,
                          S::kAntiAliasing, S::kDrawDistance, S::kFrameStats, S::kFullscreen, S::kVsync})
    apply(s, key);
}

// Nothing changes on screen until the caller passes the returned keys to apply.
std::vector<std::string> applyPreset(S& s, int quality) {
  struct Preset {
    bool shadows;
    int shadowSize, samples, distance;
  };
  // Low is for weak phones: no shadow pass, no multisampling, a short view.
  const Preset presets[] = {{false, 1024, 0, 350}, {true, 1024, 2, 800}, {true, 2048, 4, 1500}};
  // Out-of-range values take the nearest preset: 7 becomes 2, which gives 2048 shadow maps, 4
  // samples and a distance of 1500. The same clamped number is stored as the quality, so it
  // matches the values written with it.
  const Preset& p = presets[std::clamp(quality, 0, 2)];
  s.setNumber(S::kQuality, std::clamp(quality, 0, 2));
  s.setFlag(S::kShadows, p.shadows);
  s.setNumber(S::kShadowMapSize, p.shadowSize);
  s.setNumber(S::kAntiAliasing, p.samples);
  s.setNumber(S::kDrawDistance, p.distance);
  return {S::kQuality, S::kShadows, S::kShadowMapSize, S::kAntiAliasing, S::kDrawDistance};
}

}  // namespace game::settings
