/*
 * Opens the SDL window and GL context, passes events on to the input, UI and audio, and draws the
 * frames. open() adds the subsystems the engine does not have yet; the present hook among them
 * reaches the display through gCurrent, so it does nothing once the display is gone. pumpEvents()
 * stamps the start of the frame, which pace() later measures from. presentFrame() and screenshot()
 * share drawFrame(), which goes through a multisampled framebuffer when samples are asked for. GL
 * work needs the context that create() makes.
 */
#include "engine/platform/Display.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

Display* gCurrent = nullptr;

// Draws and swaps at the end of each frame, while a display is open.
class PresentHook : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Present; }
  void present(float) override {
    if (Display* d = Display::current()) d->presentFrame();
  }
};

}  // namespace

Display* Display::current() { return gCurrent; }

Display::Display(Engine& engine, const DisplayOptions& options) : engine_(engine), options_(options) {}

std::unique_ptr<Display> Display::open(Engine& engine, const DisplayOptions& options) {
  std::unique_ptr<Display> d(new Display(engine, options));
  // On failure the destructor of `d` cleans up whatever create() had made; gCurrent is not
  // touched.
  if (!d->create()) return nullptr;
  gCurrent = d.get();
  if (!engine.subsystem<UiSystem>()) engine.addSubsystem(std::make_unique<UiSystem>());
  d->ui_ = engine.subsystem<UiSystem>();
  if (!engine.subsystem<AudioSystem>()) engine.addSubsystem(std::make_unique<AudioSystem>());
  d->audio_ = engine.subsystem<AudioSystem>();
  // Without a window the audio subsystem still exists, but no sound device is opened for it.
  if (options.window) d->audio_->openDevice();
  if (!engine.subsystem<PresentHook>()) engine.addSubsystem(std::make_unique<PresentHook>());
  engine.presenting = true;
  // Gives the canvas its size before the first frame, without waiting for a resize event.
  d->resized();
  return d;
}

bool Display::create() {
  // Keeps SDL from making mouse events out of touches and touches out of the mouse, which would
  // deliver one press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // A phone's back button is the game's key ("ac back"), not the end of the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A driver already named in the environment wins over the offscreen one.
  if (!options_.window && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);

  // Tries one API: ES 3.0 or desktop core 3.3. The attributes are reset so that nothing of a
  // failed try carries over, and a window that got no context is destroyed, because the next try
  // needs one created with its own attributes.
  auto tryWindow = [&](bool es) -> bool {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (options_.samples > 1) {
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options_.samples);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.window ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      return false;
    }
    es_ = es;
    return true;
  };

  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    if (attempt == 1) {
      // The offscreen driver is missing or has no GL here: try the default one.
      if (options_.window || !std::getenv("SDL_VIDEODRIVER")) break;
      // SDL picks its driver when the video subsystem starts, so it is shut down before the
      // variable is removed and started again below.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      unsetenv("SDL_VIDEODRIVER");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) continue;
    // With no display SDL falls back to a driver that shows nothing; a window
    // there would be a run nobody sees and nothing ends.
    if (options_.window) {
      const char* driver = SDL_GetCurrentVideoDriver();
      if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        SDL_SetError("no display was found (the video driver is '%s'; DISPLAY and WAYLAND_DISPLAY unset?)", driver);
        break;
      }
    }
    // TRIMORPH_GLES=1 asks for OpenGL ES 3.0 first (the phone's API) on the desktop.
    const char* es = std::getenv("TRIMORPH_GLES");
    // Whichever API is asked for first, the other one is the fallback.
    ok = es && *es == '1' ? tryWindow(true) || tryWindow(false) : tryWindow(false) || tryWindow(true);
  }
  if (!ok) {
    Log::error(std::string("No display: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return false;
  }
  gl::setEs(es_);
  gl::contextCreated();
  vsync_ = options_.vsync;
  // Frames without a window have no screen to wait for, so their swap interval stays 0.
  SDL_GL_SetSwapInterval(options_.window && options_.vsync ? 1 : 0);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  renderer_ = std::make_unique<Renderer>();
  if (!renderer_->init()) {
    Log::error("The GL context cannot run the game's shaders");
    return false;
  }
  Log::info(std::string("Display: ") + SDL_GetCurrentVideoDriver() + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return true;
}

// The order matters: the multisample buffers and the renderer go while the context still exists,
// then the context, then its window, and video last. The null checks cover a create() that stopped
// halfway. gCurrent is cleared only if it points here, so a second display that failed to open
// does not unhook the first.
Display::~Display() {
  if (gCurrent == this) gCurrent = nullptr;
  engine_.presenting = false;
  if (audio_) audio_->closeDevice();
  if (context_) releaseMsaa();
  renderer_.reset();
  if (context_) {
    gl::contextDestroyed();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  devices_.closeControllers();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

Vec2 Display::drawableSize() const {
  int w = options_.width, h = options_.height;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least 1 by 1, so that callers neither divide by zero nor make empty buffers.
  return {float(std::max(w, 1)), float(std::max(h, 1))};
}

void Display::resized() { Canvas::setScreenSize(drawableSize()); }

void Display::setFullscreen(bool on) {
  if (!window_ || offscreen()) return;
  fullscreen_ = on;
  // The desktop kind of fullscreen keeps the monitor's video mode and stretches the window over
  // it, so the drawable size changes and the canvas must be told.
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  resized();
}

void Display::setVsync(bool on) {
  // Remembered even when offscreen, where no swap interval is set.
  vsync_ = on;
  if (window_ && !offscreen()) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

// Only stores the wish; the next drawFrame() rebuilds or frees the buffers to match. Both 0 and 1
// mean no multisampling.
void Display::setSamples(int samples) { samples_ = std::max(samples, 0); }

int Display::refreshRate() const {
  SDL_DisplayMode mode;
  // The index is negative when SDL cannot tell the display; the first one is then asked. A rate of
  // 0 means unknown and gives 60.
  const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(std::max(index, 0), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

float Display::dpi() const {
  float d = 0.0f;
  const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetDisplayDPI(std::max(index, 0), &d, nullptr, nullptr) == 0 && d > 0.0f) return d;
  return 96.0f;
}

void Display::releaseMsaa() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  // Zeroed names and sizes make the next ensureMsaa() build afresh, and make a second release
  // harmless.
  msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  msaaW_ = msaaH_ = msaaSamples_ = 0;
}

bool Display::ensureMsaa(int width, int height) {
  // The capped count is what gets compared and stored: with 8 asked for and a limit of 4, `want`
  // is 4 on each frame and the buffers are kept instead of rebuilt.
  const int want = std::min(samples_, std::max(maxSamples_, 1));
  if (msaaFbo_ && msaaW_ == width && msaaH_ == height && msaaSamples_ == want) return true;
  releaseMsaa();
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, want, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, want, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Log::errorOnce("Display.msaa", "The driver cannot draw multisampled frames: anti-aliasing is off");
    releaseMsaa();
    // Keeps drawFrame() from trying again on each frame; a later setSamples() allows a new try.
    samples_ = 0;
    return false;
  }
  msaaW_ = width;
  msaaH_ = height;
  msaaSamples_ = want;
  return true;
}

void Display::drawFrame(int width, int height) {
  if (samples_ > 1 && maxSamples_ > 1 && ensureMsaa(width, height)) {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    renderer_->render(width, height);
    // The driver may give more samples than asked for, so the real count is read back.
    GLint got = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
    drawnSamples_ = std::max(got, 1);
    // The blit resolves the samples into the window's own framebuffer. For a multisampled source
    // both rectangles must have the same size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++resolvedFrames_;
    return;
  }
  // Reached with buffers left over when multisampling has been turned off.
  if (msaaFbo_) releaseMsaa();
  drawnSamples_ = 1;
  renderer_->render(width, height);
}

void Display::applyAppSettings() {
  const AppSettings& a = engine_.app;
  // SDL is called only when one of these settings changed; appliedOnce_ forces the first pass,
  // when they may equal the defaults. The target frame rate is not compared, as pace() reads it
  // directly.
  if (appliedOnce_ && a.cursorVisible == applied_.cursorVisible && a.cursorLocked == applied_.cursorLocked &&
      a.neverSleep == applied_.neverSleep)
    return;
  appliedOnce_ = true;
  applied_ = a;
  // Comes before the offscreen return, so mouse look changes the input routing there too.
  devices_.setMouseLook(a.cursorLocked);
  if (offscreen()) return;
  SDL_SetRelativeMouseMode(a.cursorLocked ? SDL_TRUE : SDL_FALSE);
  // A locked cursor is hidden whatever cursorVisible says.
  SDL_ShowCursor(a.cursorVisible && !a.cursorLocked ? SDL_ENABLE : SDL_DISABLE);
  if (a.neverSleep) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

bool Display::pumpEvents() {
  frameStart_ = SDL_GetPerformanceCounter();
  applyAppSettings();
  bool keepRunning = true;
  Vec2 drawable = drawableSize();
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  // Drawable pixels per window unit: 2560 pixels across a window 1280 wide give 2.
  Vec2 scale{drawable.x / float(std::max(ww, 1)), drawable.y / float(std::max(wh, 1))};
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: keepRunning = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) resized();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          Application::setFocused(false);
          if (audio_) audio_->setFocusMuted(true);
          // Releases made while another window has the focus may not arrive here, so held input is
          // dropped now or it would stick.
          devices_.releaseAll(engine_.input(), ui_);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          Application::setFocused(true);
          if (audio_) audio_->setFocusMuted(false);
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) {
          if (e.key.keysym.sym == SDLK_F11 ||
              (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
            setFullscreen(!fullscreen_);
        }
        // The fullscreen keys are passed on as well, so bindings on them still work.
        devices_.handle(e, engine_.input(), ui_, drawable, scale);
        break;
      default: devices_.handle(e, engine_.input(), ui_, drawable, scale); break;
    }
  }
  if (engine_.quitRequested) keepRunning = false;
  return keepRunning;
}

void Display::presentFrame() {
  // F3 (a device key, or a scenario's "key f3") shows the frame stats.
  if (engine_.input().getKeyDown("f3")) renderer_->showStats = !renderer_->showStats;
  const Clock& clock = engine_.clock();
  // The steps run since the last call: fixed time that moved by 0.04 with a step of 0.02 gives 2.
  // Rounding absorbs floating-point error, and the fallback avoids dividing by zero.
  float step = clock.fixedDeltaTime > 0 ? clock.fixedDeltaTime : 0.02f;
  renderer_->stats().physicsTicks = int(std::lround((clock.fixedTime - lastFixedTime_) / double(step)));
  lastFixedTime_ = clock.fixedTime;
  // Offscreen, frames are drawn only for screenshots unless asked for each.
  if (offscreen() && !options_.drawOffscreen) return;
  const uint64_t t0 = SDL_GetPerformanceCounter();
  Vec2 size = drawableSize();
  drawFrame(int(size.x), int(size.y));
  if (offscreen())
    glFinish();  // the time drawn is the time the frame took, not the time to queue it
  else
    SDL_GL_SwapWindow(window_);
  lastDrawSeconds_ = double(SDL_GetPerformanceCounter() - t0) / double(SDL_GetPerformanceFrequency());
}

void Display::pace() {
  int fps = engine_.app.targetFrameRate;
  // No target means no limit, and 0 here means pumpEvents() has not run yet.
  if (fps <= 0 || frameStart_ == 0) return;
  double elapsed = double(SDL_GetPerformanceCounter() - frameStart_) / double(SDL_GetPerformanceFrequency());
  // At 60 frames per second with 10 ms used, about 6.67 ms are left and the delay is cut to 6, as
  // SDL_Delay() takes whole milliseconds and may overrun.
  double left = 1.0 / fps - elapsed;
  if (left > 0.001) SDL_Delay(Uint32(left * 1000.0));
}

bool Display::screenshot(const std::string& pngPath) {
  Vec2 size = drawableSize();
  int w = int(size.x), h = int(size.y);
  // Draws the frame anew, because the back buffer's content is undefined after a swap.
  drawFrame(w, h);
  glFinish();
  std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows go bottom-up; PNG rows top-down. Make it opaque.
  std::vector<unsigned char> flipped(pixels.size());
  // With h = 1080, PNG row 0 is copied from GL row 1079.
  for (int y = 0; y < h; ++y)
    std::copy_n(&pixels[size_t(h - 1 - y) * size_t(w) * 4], size_t(w) * 4, &flipped[size_t(y) * size_t(w) * 4]);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(pngPath.c_str(), w, h, 4, flipped.data(), w * 4)) {
    Log::error("Cannot write the screenshot " + pngPath);
    return false;
  }
  return true;
}

}  // namespace eng
