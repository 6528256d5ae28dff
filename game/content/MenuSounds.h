// The menus' own sounds, synthesized once like the rest (game/content/Sounds):
//
//   "StartGame"       the main menu's play button: a rising two-note call
//   "BuyUpgrade"      an upgrade bought: a bright coin chime
//   "NotEnoughMoney"  a purchase refused: a low double buzz
#pragma once

namespace game::sounds {

void registerMenuSounds();

}  // namespace game::sounds
