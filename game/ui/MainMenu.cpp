/*
 * Runs the main menu's buttons and the background load of the next scene. PlayButton starts the
 * Loading routine, which keeps the load in asyncLevelLoad. fixedUpdate reads that shared pointer
 * to fill the bar, and PlayButton reads it to ignore further presses.
 */
#include "game/ui/MainMenu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/SceneNames.h"
#include "game/host/SendMsgAndroidUtil.h"

namespace game {

void MainMenu::start() {
  // Looked up once here; the buttons test the reference before playing a sound.
  myAudio = gameObject().getComponent<eng::AudioSource>();
  eng::engine().app.neverSleep = true;
  if (SendMsgAndroidUtil* h = SendMsgAndroidUtil::Instance()) h->LoadScene("MainMenu");
}

void MainMenu::fixedUpdate() {
  // Null until a load begins, and again after one that could not start.
  if (!asyncLevelLoad) return;
  if (eng::Image* bar = loadingSlider.get())
    bar->setFillAmount(std::clamp(asyncLevelLoad->progress(), 0.0f, 1.0f));
  else
    eng::Log::info("Async not loaded!");
}

void MainMenu::PlayButton() {
  // A second press while the mission select loads changes nothing.
  if (asyncLevelLoad) return;
  if (eng::AudioSource* a = myAudio.get()) a->playOneShot(startBtnSound);
  if (eng::GameObject* panel = LoadingDailog.get()) panel->setActive(true);
  startRoutine(Loading(scenes::kLevelSelection));
  if (SendMsgAndroidUtil* h = SendMsgAndroidUtil::Instance()) h->ClickSelectBtn("PlayButton");
}

void MainMenu::QuitButton() {
  if (eng::AudioSource* a = myAudio.get()) a->play();
  if (SendMsgAndroidUtil* h = SendMsgAndroidUtil::Instance()) h->ClickExitGameBtn();
  eng::engine().quitRequested = true;
}

eng::Routine MainMenu::Loading(std::string sceneName) {
  asyncLevelLoad = eng::engine().loadSceneAsync(sceneName);
  if (!asyncLevelLoad) {
    // The engine has logged the missing scene; the menu stays usable.
    if (eng::GameObject* panel = LoadingDailog.get()) panel->setActive(false);
    // asyncLevelLoad is null here, so PlayButton's guard lets a later press try again.
    co_return;
  }
  asyncLevelLoad->allowSceneActivation = true;
  while (!asyncLevelLoad->isDone()) co_await eng::nextFrame();
}

}  // namespace game
