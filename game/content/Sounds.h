// The game's sounds, synthesized (no sound files) and registered by name in
// eng::AudioClips. registerSounds() registers them once; each clip is
// synthesized when it first plays, so a headless run makes none it never plays.
//
//   "GunBurst"       a short burst of gunfire
//   "MissileLaunch"  whoosh of a launched missile
//   "Explosion"      a deep blast with a rumbling tail
//   "EngineLoop"     the car and plane engine (loops; pitch it with speed)
//   "IdleLoop"       the robot's idle hum (loops)
//   "Footstep"       one heavy metal step
//   "Stomp"          the robot's ground stomp
//   "Transform"      the whirr and clunk of a change of form
//   "UiClick"        a button press
//   "TypeClick"      one typed letter
//   "WinJingle"      mission won
//   "LoseJingle"     mission lost
//   "HitTick"        a shot of the player's hit something
//   "Hurt"           the player took a hit
//   "KillBlast"      an enemy killed: a bright crack heard at the player
//   "Heartbeat"      the low-health warning (loops)
#pragma once

namespace game::sounds {

void registerSounds();

}  // namespace game::sounds
