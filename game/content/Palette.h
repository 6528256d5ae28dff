// The game's colours: a small set so every model reads as one world.
#pragma once

#include "engine/core/Math.h"

namespace game::palette {

inline eng::Vec4 rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// The player's machine: white armour, red trim, dark joints, cyan lights.
inline const eng::Vec4 kArmour = rgb(232, 234, 238);
inline const eng::Vec4 kTrim = rgb(214, 48, 49);
inline const eng::Vec4 kTrimDark = rgb(150, 30, 34);
inline const eng::Vec4 kJoint = rgb(58, 62, 70);
inline const eng::Vec4 kSteel = rgb(120, 126, 136);
inline const eng::Vec4 kGunMetal = rgb(44, 47, 54);
inline const eng::Vec4 kGlass = rgb(60, 150, 210);
inline const eng::Vec4 kLight = rgb(90, 230, 255);
inline const eng::Vec4 kTyre = rgb(30, 30, 34);
// The enemy: olive and sand with orange markings.
inline const eng::Vec4 kOlive = rgb(96, 110, 62);
inline const eng::Vec4 kOliveDark = rgb(66, 76, 44);
inline const eng::Vec4 kSand = rgb(196, 176, 128);
inline const eng::Vec4 kWarn = rgb(240, 140, 30);
inline const eng::Vec4 kSkin = rgb(226, 180, 140);
inline const eng::Vec4 kEnemyJet = rgb(116, 126, 140);  // light enough to read from below
// Scenery.
inline const eng::Vec4 kGrass = rgb(106, 160, 72);
inline const eng::Vec4 kGrassDry = rgb(150, 168, 84);
inline const eng::Vec4 kDirt = rgb(150, 118, 82);
inline const eng::Vec4 kRock = rgb(128, 124, 118);
inline const eng::Vec4 kRockDark = rgb(98, 94, 90);
inline const eng::Vec4 kAsphalt = rgb(62, 64, 68);
inline const eng::Vec4 kConcrete = rgb(176, 172, 164);
inline const eng::Vec4 kConcreteDark = rgb(138, 134, 128);
inline const eng::Vec4 kApron = rgb(104, 106, 108);
inline const eng::Vec4 kPaint = rgb(240, 240, 232);
inline const eng::Vec4 kBark = rgb(110, 78, 52);
inline const eng::Vec4 kLeaf = rgb(62, 132, 58);
inline const eng::Vec4 kLeafDark = rgb(40, 100, 52);
inline const eng::Vec4 kLeafAutumn = rgb(196, 140, 52);
inline const eng::Vec4 kRoofRed = rgb(170, 70, 54);
inline const eng::Vec4 kRoofGrey = rgb(90, 96, 104);
inline const eng::Vec4 kWindow = rgb(70, 100, 130);
inline const eng::Vec4 kWater = rgb(60, 120, 170);

}  // namespace game::palette
