// The background music: one object kept across scenes that plays the menus'
// loop in the front end and the missions' loop in the two gameplay scenes
// (the developer scenes have none), in the mixer's Music group, so the music
// volume sets its level. A change of loop fades the old one out and the new
// one in; while the mission is paused the loop is ducked to a share of its
// level. Fades count real time: a paused game runs its clock a thousandfold
// slower. Losing the window's focus silences the whole mixer (the display
// tells the audio system), the music with it.
#pragma once

#include <future>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace eng {
class AudioSource;
class Engine;
}  // namespace eng

namespace game {

class MusicPlayer : public eng::Script<MusicPlayer> {
 public:
  static constexpr const char* kObjectName = "Music";
  // Makes the kept object with its audio source and player.
  static MusicPlayer& install(eng::Engine& engine);
  // The loop a scene plays, or null for none.
  static const char* loopFor(std::string_view scene);

  float volume = 0.6f;        // the loop's level at full music volume
  float duckedShare = 0.3f;   // of that level, while the mission is paused
  float fadeSeconds = 0.6f;   // real seconds from silence to full level

  // The loop playing (or fading in or out), empty for none.
  const std::string& loop() const { return loop_; }
  float level() const { return level_; }
  bool ducked() const { return ducked_; }

  void awake() override;
  void update() override;

 private:
  eng::AudioSource* source();
  std::shared_future<void> made_;  // the loops being made; its end waits for them
  std::string loop_;
  float level_ = 0.0f;
  bool ducked_ = false;
};

}  // namespace game
