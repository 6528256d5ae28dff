/*
 * Runs the mission menu, from unlocked buttons to the scene load. A press saves the chosen mission
 * in the preferences, shows the loading panel and starts the Loading routine, which holds the new
 * scene back. While asyncLevelLoad is set, update reads no input; it follows the progress and lets
 * the scene in once. The scene can therefore only appear while update keeps running.
 */
#include "game/ui/LevelSelection.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "game/host/SendMsgAndroidUtil.h"

namespace game {

using eng::Prefs;

void LevelSelection::start() {
  // A first start unlocks the first mission.
  if (Prefs::getInt(keys::kUnlockLevels) == 0) Prefs::setInt(keys::kUnlockLevels, 1);
  unlockLevels_ = Prefs::getInt(keys::kUnlockLevels);
  if (eng::Transform* list = levels.get()) {
    // The saved count may exceed the buttons in the list: 12 unlocked with 10 buttons opens 10.
    const int n = std::min(unlockLevels_, static_cast<int>(list->childCount()));
    for (int i = 0; i < n; ++i) {
      eng::GameObject& button = list->child(static_cast<size_t>(i))->gameObject();
      // Buttons are only ever enabled here; those past n keep the state the scene gave them.
      if (eng::Button* b = button.getComponent<eng::Button>()) b->setInteractable(true);
      // The lock mark of an unlocked mission goes.
      if (eng::Transform* lock = button.transform().find("Lock" + std::to_string(i + 1)))
        lock->gameObject().setActive(false);
    }
    // Return (the first focus) starts the newest open mission.
    if (n > 0)
      if (eng::Transform* canvas = list->parent())
        if (auto* keys = canvas->gameObject().getComponent<eng::FocusGroup>())
          keys->defaultControl = list->child(static_cast<size_t>(n - 1))->gameObject().getComponent<eng::Button>();
  }
  myAudio = gameObject().getComponent<eng::AudioSource>();
  if (SendMsgAndroidUtil* h = SendMsgAndroidUtil::Instance()) h->LoadScene("LevelSelection");
}

void LevelSelection::update() {
  if (asyncLevelLoad) {
    if (eng::Image* bar = loadingBar.get()) {
      const float p = std::clamp(asyncLevelLoad->progress(), 0.0f, 1.0f);
      bar->setFillAmount(p);
      // The scene is let in from 0.9 on, without waiting for a full bar.
      if (p >= 0.9f && callOnce) {
        // This branch is reached every frame until the scene changes; the flag keeps the release
        // and its count from repeating.
        callOnce = false;
        HideNavtiveAdd();
      }
    } else {
      eng::Log::info("Async not loaded!");
      // Without a bar the load must still come in: let it in at once.
      if (callOnce && asyncLevelLoad->progress() >= 0.9f) {
        callOnce = false;
        HideNavtiveAdd();
      }
    }
    return;
  }
  eng::Input& in = eng::input();
  if (in.getKeyDown(inputs::kKeyEscape) || in.getKeyDown(inputs::kKeyBack)) {
    BackButton();
    return;
  }
  // Digit keys press the mission buttons, as a click would: a locked one does
  // nothing. Return and Space press the focused button (MenuKeys).
  int pick = 0;
  // Index 0 stands for mission 1, so pick stays 0 when no digit went down. If several go down in
  // one frame, the highest index wins.
  for (int i = 0; i < 10; ++i)
    if (in.getKeyDown(inputs::kKeyDigits[i])) pick = i + 1;
  eng::Transform* list = levels.get();
  if (pick < 1 || !list || pick > static_cast<int>(list->childCount())) return;
  if (eng::Button* b = list->child(static_cast<size_t>(pick - 1))->gameObject().getComponent<eng::Button>()) b->press();
}

void LevelSelection::selectLevelNamed(std::string_view levelNumb) {
  int n = 0;
  // The whole argument must be a number from 1 up: "3" passes, while "", "0", "3a" and " 3" are
  // refused. Checking `end` catches trailing characters, which from_chars alone would accept.
  const auto [end, ec] = std::from_chars(levelNumb.data(), levelNumb.data() + levelNumb.size(), n);
  if (ec != std::errc() || end != levelNumb.data() + levelNumb.size() || n < 1) {
    eng::Log::errorOnce("LevelSelection.arg", "LevelSelection: a mission button passes no mission number");
    return;
  }
  SelectLevel(n);
}

void LevelSelection::SelectLevel(int levelNumb) {
  if (asyncLevelLoad) return;  // one load at a time: the first press wins
  if (eng::AudioSource* a = myAudio.get()) a->play();
  // Buttons count from 1 and the saved index from 0, so mission 3 is stored as 2. It is written
  // before the load starts, so the value is in place when the next scene comes up.
  Prefs::setInt(keys::kActiveLevel, levelNumb - 1);
  if (eng::GameObject* panel = LoadingDailog.get()) panel->setActive(true);
  startRoutine(Loading(scenes::kGamePlay));
  if (SendMsgAndroidUtil* h = SendMsgAndroidUtil::Instance()) h->ClickSelectBtn("SelectLevel" + std::to_string(levelNumb));
}

void LevelSelection::BackButton() {
  // The same guard as in SelectLevel, so going back and choosing a mission cannot both start a
  // load.
  if (asyncLevelLoad) return;
  if (eng::AudioSource* a = myAudio.get()) a->play();
  if (eng::GameObject* panel = LoadingDailog.get()) panel->setActive(true);
  startRoutine(Loading(scenes::kMainMenu));
  if (SendMsgAndroidUtil* h = SendMsgAndroidUtil::Instance()) h->ClickReturnBtn();
}

void LevelSelection::HideNavtiveAdd() {
  ++activations_;
  if (asyncLevelLoad) asyncLevelLoad->allowSceneActivation = true;
}

// Takes the name by value because the routine lives on across frames; a reference to the caller's
// temporary string would dangle after the first wait.
eng::Routine LevelSelection::Loading(std::string sceneName) {
  asyncLevelLoad = eng::engine().loadSceneAsync(sceneName);
  // When no load starts, the panel goes away and asyncLevelLoad stays empty, so the menu takes
  // presses again.
  if (!asyncLevelLoad) {
    if (eng::GameObject* panel = LoadingDailog.get()) panel->setActive(false);
    co_return;
  }
  // Holds the loaded scene until HideNavtiveAdd sets this to true; the loop below just keeps the
  // routine alive until then.
  asyncLevelLoad->allowSceneActivation = false;
  while (!asyncLevelLoad->isDone()) co_await eng::nextFrame();
}

}  // namespace game
