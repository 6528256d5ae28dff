// The mission select: one button per mission under `levels` (child 0 is
// mission 1), the first "UnlockLevels" of them selectable, the others locked
// as the scene gives them. A mission button stores the mission to play and
// loads the gameplay scene behind the loading panel (the digit keys press a
// mission's button, Return, Space or a controller's A the highest unlocked
// one); the back button (also Escape and the phone's back key) returns to
// the main menu.
//
// The load of the next scene is held back at 0.9 until the activation step,
// `HideNavtiveAdd`, runs once and lets the new scene in.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

namespace game {

class LevelSelection : public eng::Script<LevelSelection> {
 public:
  eng::Ref<eng::Transform> levels;
  eng::Ref<eng::GameObject> LoadingDailog;
  eng::Ref<eng::Image> loadingBar;
  std::shared_ptr<eng::AsyncLoad> asyncLevelLoad;

  void start() override;
  void update() override;

  void SelectLevel(int levelNumb);
  void BackButton();
  void HideNavtiveAdd();

  int unlockLevels() const { return unlockLevels_; }
  // Times the activation step has run (it runs once per load).
  int activations() const { return activations_; }

  static void registerMethods(eng::MethodsOf<LevelSelection>& m) {
    m.add("SelectLevel", &LevelSelection::selectLevelNamed);
    m.add("BackButton", &LevelSelection::BackButton);
  }

 private:
  // A mission button passes its number as text.
  void selectLevelNamed(std::string_view levelNumb);
  eng::Routine Loading(std::string sceneName);

  eng::Ref<eng::AudioSource> myAudio;
  int unlockLevels_ = 0;
  int activations_ = 0;
  bool callOnce = true;
};

}  // namespace game
