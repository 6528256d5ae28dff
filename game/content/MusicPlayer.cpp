/*
 * Keeps one kept object's music matched to the active scene. install() builds the object with a
 * silent looping source and the player, awake() registers the clips, and update() then does the
 * rest each frame: it picks the loop the scene wants, checks for a pause, swaps clips once the
 * level is down to zero and moves the level towards its target.
 */
#include "game/content/MusicPlayer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/content/Music.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SceneNames.h"
#include "game/ui/UIManager1.h"

namespace game {

MusicPlayer& MusicPlayer::install(eng::Engine& engine) {
  eng::GameObject& go = engine.create(kObjectName);
  engine.dontDestroyOnLoad(go);
  eng::AudioSource& src = go.addComponent<eng::AudioSource>();
  src.group = eng::AudioGroup::Music;
  src.loop = true;
  src.volume = 0.0f;
  return go.addComponent<MusicPlayer>();
}

const char* MusicPlayer::loopFor(std::string_view scene) {
  if (scene == scenes::kGamePlay || scene == scenes::kFreeKillMode) return sounds::kMissionMusic;
  if (scene == scenes::kSplash || scene == scenes::kSample || scene == scenes::kMainMenu ||
      scene == scenes::kLevelSelection)
    return sounds::kMenuMusic;
  return nullptr;
}

void MusicPlayer::awake() {
  sounds::registerMusic();
  // Where there is sound, both loops are made now on a thread of their own,
  // so the first scene that plays one does not wait tens of milliseconds for it.
  if (eng::AudioSystem::get()) {
    eng::AudioClipPtr menu = eng::AudioClips::find(sounds::kMenuMusic), mission = eng::AudioClips::find(sounds::kMissionMusic);
    // The future is kept in made_ because one from std::async waits in its destructor: dropped
    // here, it would hold awake() until both loops were made.
    made_ = std::async(std::launch::async, [menu, mission] {
              menu->data();
              mission->data();
            }).share();
  }
}

eng::AudioSource* MusicPlayer::source() { return gameObject().getComponent<eng::AudioSource>(); }

void MusicPlayer::update() {
  eng::AudioSource* src = source();
  if (!src) return;
  const eng::Scene* scene = eng::engine().activeScene();
  const char* wanted = scene ? loopFor(scene->name()) : nullptr;
  const std::string_view want = wanted ? wanted : "";

  bool ducked = false;
  if (GameManager* gm = GameManager::instance.get())
    if (const UIManager1* ui = gm->gameObject().getComponent<UIManager1>()) ducked = ui->paused();
  if (ducked != ducked_) eng::Log::info(ducked ? "Music ducked while paused" : "Music back to its level");
  ducked_ = ducked;

  // The loop changes once the old one has faded out.
  if (want != loop_ && level_ <= 0.0f) {
    // A scene that wants the old loop again before this point just lets it rise, with no restart.
    loop_ = want;
    src->stop();
    if (!loop_.empty()) {
      src->clip = eng::AudioClips::find(loop_);
      src->play();
      eng::Log::info("Music: " + loop_);
    }
  }
  // Computed after the swap, so a new loop starts rising in the same frame.
  const float target = want != loop_ || loop_.empty() ? 0.0f : volume * (ducked_ ? duckedShare : 1.0f);
  // With volume and fadeSeconds both 0.6, a 0.1 s frame moves the level by 0.1; ducking from 0.6
  // to 0.18 takes 0.42 s.
  const float step = volume * eng::Time::unscaledDeltaTime() / std::max(fadeSeconds, 1e-3f);
  level_ = level_ < target ? std::min(target, level_ + step) : std::max(target, level_ - step);
  src->volume = level_;
}

}  // namespace game
