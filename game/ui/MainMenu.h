// The main menu: the play button (the first focus of Return, Space, a controller's A)
// leads to the mission select behind a
// loading panel whose bar follows the background load; on the desktop a quit
// button ends the game; the settings button opens the settings, whose
// Controls page leads to the controls screen. The screen is kept awake
// while the game runs.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

namespace game {

class MainMenu : public eng::Script<MainMenu> {
 public:
  eng::Ref<eng::GameObject> LoadingDailog;
  eng::AudioClipPtr startBtnSound;
  eng::Ref<eng::Image> loadingSlider;
  std::shared_ptr<eng::AsyncLoad> asyncLevelLoad;

  void start() override;
  void fixedUpdate() override;

  void PlayButton();
  // Ends the game (desktop).
  void QuitButton();

  static void registerMethods(eng::MethodsOf<MainMenu>& m) {
    m.add("PlayButton", &MainMenu::PlayButton);
    m.add("QuitButton", &MainMenu::QuitButton);
  }

 private:
  eng::Routine Loading(std::string sceneName);
  eng::Ref<eng::AudioSource> myAudio;
};

}  // namespace game
