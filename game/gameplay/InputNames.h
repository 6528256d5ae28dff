// The virtual buttons and axes the game reads, each declared once. The
// on-screen controls, the device bindings (DesktopBindings), the bot and
// scenario files feed them by these names.
#pragma once

namespace game::inputs {

// Axes, -1..1 (the look axes are deltas: degrees-ish per frame).
inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";
inline constexpr const char* kMouseX = "Mouse X";
inline constexpr const char* kMouseY = "Mouse Y";
inline constexpr const char* kCarThrottle = "CarThrottle";
inline constexpr const char* kCarSteer = "CarSteer";
inline constexpr const char* kCarBrake = "CarBrake";  // 0..1

// Buttons.
inline constexpr const char* kFireBullets = "FireBullets";    // held: robot and plane guns
inline constexpr const char* kFireMissile = "FireMissile";    // went down: robot and plane missiles
inline constexpr const char* kFireBullets1 = "FireBullets1";  // held: car guns
inline constexpr const char* kFireMissile1 = "FireMissile1";  // went down: car missile
inline constexpr const char* kJump = "Jump";

// Raw keys the game reads by name (a key's lower-case name). Those of the
// robot's, car's and plane's buttons are actions the player can move onto
// other keys (DesktopBindings): the name is then made by the new key only.
inline constexpr const char* kKeyEscape = "escape";        // pause and resume; a controller's Start
inline constexpr const char* kKeyBack = "ac back";         // the phone's back key: pause
inline constexpr const char* kKeyCrouch = "c";             // held: the robot crouches
inline constexpr const char* kKeyShootingMode = "q";       // the shooting-mode button (Q and Tab)
inline constexpr const char* kKeyStomp = "g";              // the stomp button
inline constexpr const char* kKeyChangeCar = "v";          // the car button, and the car's robot button

// The menus: Return (or "Jump": Space, a controller's A) confirms; the digit
// keys pick a mission ("1".."9", "0" for the tenth).
inline constexpr const char* kKeyConfirm = "return";
inline constexpr const char* kKeyConfirmAlt = "space";  // the dialogs' confirm beside Return
inline constexpr const char* kKeyDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
// The focus of the menus and dialogs, the controls screen's too: the arrows
// (a controller's d-pad feeds the same keys), Tab and Shift+Tab; a
// controller's A feeds Return, and its B backs out beside Escape and the
// phone's back key. These are the menus' only names for those buttons (the
// game's actions read the virtual buttons instead).
inline constexpr const char* kKeyUp = "up";
inline constexpr const char* kKeyDown = "down";
inline constexpr const char* kKeyLeft = "left";
inline constexpr const char* kKeyRight = "right";
inline constexpr const char* kKeyNextControl = "tab";
inline constexpr const char* kKeyShift = "left shift";
inline constexpr const char* kKeyShiftRight = "right shift";
inline constexpr const char* kPadCancel = "pad-b";

// The plane: its throttle axis (keys and the right stick move the throttle
// slider), and the key of the plane button and of the robot button of the
// plane controls (only one of the two is ever shown).
inline constexpr const char* kPlaneThrottle = "PlaneThrottle";  // -1..1: throttle down / up
inline constexpr const char* kKeyPlaneForm = "t";  // take off; also lands as the robot

}  // namespace game::inputs
