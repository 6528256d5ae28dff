// The game's two background loops, synthesized like its other sounds (no
// sound files) and registered by name in eng::AudioClips; each is made the
// first time it plays. Both are whole bars long and every note's tail wraps
// round to the start, so they loop without a seam.
//
//   "MenuMusic"     the front end: a calm minor-key pad, bass and arpeggio
//   "MissionMusic"  the missions: a driving bass line over drums and stabs
#pragma once

namespace game::sounds {

inline constexpr const char* kMenuMusic = "MenuMusic";
inline constexpr const char* kMissionMusic = "MissionMusic";

void registerMusic();

}  // namespace game::sounds
