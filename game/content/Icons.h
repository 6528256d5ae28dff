// The game's UI icons as vector sprites (see engine/ui/SpriteLibrary.h), drawn
// in white so an Image's colour tints them. registerIcons() adds them once;
// call it before building a scene's UI (it is cheap to call again).
//
//   "Crosshair"   aim marker          "IconFire"    gun / fire button
//   "IconMissile" missile button      "IconJump"    jump button
//   "IconStomp"   stomp button        "IconCar"     change to car
//   "IconPlane"   change to plane     "IconRobot"   change to robot
//   "IconAim"     shooting mode       "IconPause"   pause button
//   "IconPlay"    resume              "IconCoin"    coins
//   "IconHeart"   health              "IconLock"    locked item
//   "IconClock"   countdown           "IconStar"    rating / reward
//   "IconHome"    main menu           "IconRestart" restart
//   "IconGear"    upgrades
#pragma once

namespace game::icons {

void registerIcons();

}  // namespace game::icons
