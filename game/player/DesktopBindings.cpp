#include "game/player/DesktopBindings.h"

#include "game/gameplay/InputNames.h"

namespace game {

eng::InputBindings desktopBindings() {
  using namespace inputs;
  eng::InputBindings b;
  // The robot's guns and the car's fire together from one key: only one of
  // the two bodies is in play at a time.
  b.keys = {
      {SDLK_SPACE, kJump},
      {SDLK_j, kFireBullets},   {SDLK_j, kFireBullets1},   {SDLK_LCTRL, kFireBullets}, {SDLK_LCTRL, kFireBullets1},
      {SDLK_k, kFireMissile},   {SDLK_k, kFireMissile1},   {SDLK_e, kFireMissile},     {SDLK_e, kFireMissile1},
  };
  b.keyAxes = {
      {SDLK_a, SDLK_d, kHorizontal},      {SDLK_LEFT, SDLK_RIGHT, kHorizontal},
      {SDLK_s, SDLK_w, kVertical},        {SDLK_DOWN, SDLK_UP, kVertical},
      {SDLK_a, SDLK_d, kCarSteer},        {SDLK_LEFT, SDLK_RIGHT, kCarSteer},
      {SDLK_s, SDLK_w, kCarThrottle},     {SDLK_DOWN, SDLK_UP, kCarThrottle},
      {SDLK_UNKNOWN, SDLK_SPACE, kCarBrake}, {SDLK_UNKNOWN, SDLK_LSHIFT, kCarBrake},
      // The plane's throttle: R up, F down.
      {SDLK_f, SDLK_r, kPlaneThrottle},
  };
  b.mouseButtons = {
      {SDL_BUTTON_LEFT, kFireBullets},  {SDL_BUTTON_LEFT, kFireBullets1},
      {SDL_BUTTON_RIGHT, kFireMissile}, {SDL_BUTTON_RIGHT, kFireMissile1},
  };
  b.mouseMotion = {{kMouseX, kMouseLookPerPixel, 0.0f}, {kMouseY, 0.0f, kMouseLookPerPixel}};
  b.controllerButtons = {
      {SDL_CONTROLLER_BUTTON_A, kJump},
      {SDL_CONTROLLER_BUTTON_X, kFireBullets},
      {SDL_CONTROLLER_BUTTON_X, kFireBullets1},
      {SDL_CONTROLLER_BUTTON_B, kFireMissile},
      {SDL_CONTROLLER_BUTTON_B, kFireMissile1},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kFireMissile},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kFireMissile1},
      {SDL_CONTROLLER_BUTTON_START, kKeyEscape, true},
      {SDL_CONTROLLER_BUTTON_A, kKeyConfirm, true},  // the dialogs' confirm
      {SDL_CONTROLLER_BUTTON_Y, kKeyChangeCar, true},  // into the car and back
      // The plane button and the plane's robot button.
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kKeyPlaneForm, true},
      // The menus' focus and their way back.
      {SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp, true},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyDown, true},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft, true},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight, true},
      {SDL_CONTROLLER_BUTTON_B, kKeyPadCancel, true},
  };
  // The right stick turns the view twice as fast as a full-range axis.
  b.controllerAxes = {
      {SDL_CONTROLLER_AXIS_LEFTX, kHorizontal, 1.0f, kStickDeadZone},
      {SDL_CONTROLLER_AXIS_LEFTX, kCarSteer, 1.0f, kStickDeadZone},
      {SDL_CONTROLLER_AXIS_LEFTY, kVertical, -1.0f, kStickDeadZone},  // the stick reads down as positive
      {SDL_CONTROLLER_AXIS_LEFTY, kCarThrottle, -1.0f, kStickDeadZone},
      {SDL_CONTROLLER_AXIS_RIGHTX, kMouseX, 2.0f, kStickDeadZone},
      {SDL_CONTROLLER_AXIS_RIGHTY, kMouseY, -2.0f, kStickDeadZone},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, kCarBrake, 1.0f, 0.0f},
      // In flight the right stick's up and down is the throttle (the chase camera needs no look).
      {SDL_CONTROLLER_AXIS_RIGHTY, kPlaneThrottle, -1.0f, kStickDeadZone},
  };
  b.controllerAxisButtons = {
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFireBullets, 12000.0f / 32767.0f},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFireBullets1, 12000.0f / 32767.0f},
  };
  return b;
}

}  // namespace game
