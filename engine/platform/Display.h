// The game's window (or an offscreen surface for screenshots) with its GL
// context, and everything that presents: the renderer, the sound mixer and
// the routing of device input to the virtual inputs and the UI.
//
//   auto display = eng::Display::open(engine, {.window = true});
//   while (display && display->pumpEvents()) { engine.frame(dt); }
//
// open() installs the UI pointer routing, the audio system and a present
// hook (drawing, then the buffer swap) as engine subsystems and sets
// engine.presenting. With `window` false it draws offscreen (SDL's
// "offscreen" video driver, no X needed; failing that, a hidden window) and
// opens no sound device. It returns null, with an error in the log, when no
// display or no usable GL context can be had.
//
// Keys of the window itself: F11 or Alt+Enter toggles fullscreen, F3 the
// frame-stats overlay (also the virtual key "f3"). TRIMORPH_GLES=1 asks
// for an OpenGL ES 3.0 context first. Losing the focus mutes the sound and lets go of every
// held input (Application::focused() tells the game).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceInput.h"

namespace eng {

class Renderer;
class UiSystem;
class AudioSystem;

struct DisplayOptions {
  bool window = true;  // false: offscreen
  bool drawOffscreen = false;  // offscreen: draw every frame, else only for screenshots
  int width = 1280, height = 720;
  bool vsync = true;
  int samples = 0;  // multisampling of the window's edges (0: none)
  std::string title = "Trimorph";
};

class Display {
 public:
  static std::unique_ptr<Display> open(Engine& engine, const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // SDL events -> eng::input() and the UI; false when the window asks to quit.
  bool pumpEvents();
  // Draws the current state and writes it as a PNG; false on failure.
  bool screenshot(const std::string& pngPath);
  // Draws and shows one frame (the present hook calls it).
  void presentFrame();
  // Wall seconds the last presentFrame spent drawing (finished, offscreen).
  double lastDrawSeconds() const { return lastDrawSeconds_; }
  // Sleeps what is left of the frame when Engine::app.targetFrameRate is set.
  void pace();

  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Waits for the screen's refresh at each swap (windows only).
  void setVsync(bool on);
  bool vsync() const { return vsync_; }
  // Anti-aliasing: the frame is drawn into a target of `samples` samples per
  // pixel (up to maxSamples) and resolved into the window; 0 or 1 draws
  // straight into the window. Takes effect at the next frame.
  void setSamples(int samples);
  int samples() const { return samples_; }
  int maxSamples() const { return maxSamples_; }
  // Samples per pixel of the target actually drawn into last frame (1: none),
  // and how many frames went through it.
  int drawnSamples() const { return drawnSamples_; }
  long long resolvedFrames() const { return resolvedFrames_; }
  // The screen's refresh rate in Hz (60 when it does not say).
  int refreshRate() const;
  // Pixels per inch of the screen the window is on (96 when it does not say).
  float dpi() const;
  bool offscreen() const { return !options_.window; }
  bool isEs() const { return es_; }
  Vec2 drawableSize() const;
  Renderer& renderer() { return *renderer_; }
  // The keyboard, mouse and controller routing; the game installs its
  // bindings here (devices().setBindings).
  DeviceInput& devices() { return devices_; }

  static Display* current();

 private:
  Display(Engine& engine, const DisplayOptions& options);
  bool create();
  void applyAppSettings();
  void resized();
  // Draws the frame, through the multisampled target when there is one.
  void drawFrame(int width, int height);
  bool ensureMsaa(int width, int height);
  void releaseMsaa();

  Engine& engine_;
  DisplayOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  UiSystem* ui_ = nullptr;
  AudioSystem* audio_ = nullptr;
  DeviceInput devices_;
  bool fullscreen_ = false;
  bool vsync_ = true;
  int samples_ = 0, maxSamples_ = 0, drawnSamples_ = 1;
  long long resolvedFrames_ = 0;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int msaaW_ = 0, msaaH_ = 0, msaaSamples_ = 0;
  bool es_ = false;
  AppSettings applied_;
  bool appliedOnce_ = false;
  double lastPresent_ = 0.0;
  double lastFixedTime_ = 0.0;
  double lastDrawSeconds_ = 0.0;
  uint64_t frameStart_ = 0;
};

}  // namespace eng
