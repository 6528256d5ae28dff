/*
 * Builds the mission select as a coroutine: the manager object with its sound comes first, then,
 * after one yield, the canvas with the mission grid, the Back button and the loading panel. Each
 * button reports to the LevelSelection component by method name, and that component is handed the
 * grid's parent and the loading panel's two pointers once they exist.
 */
#include "game/scenes/LevelSelectionScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/Icons.h"
#include "game/content/Sounds.h"
#include "game/gameplay/MissionData.h"
#include "game/host/SendMsgAndroidUtil.h"
#include "game/scenes/MenuLook.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/ButtonClicks.h"
#include "game/ui/MenuKeys.h"
#include "engine/ui/FocusGroup.h"

namespace game {

namespace ui = eng::ui;

eng::BuildSteps buildLevelSelectionScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  icons::registerIcons();
  sounds::registerSounds();
  e.create("SendMsgAndroidUtil").addComponent<SendMsgAndroidUtil>();
  eng::GameObject& selectObj = e.create("LevelSelectionManager");
  LevelSelection& select = selectObj.addComponent<LevelSelection>();
  // The clip is found by name, so the sounds are registered before this.
  selectObj.addComponent<eng::AudioSource>().clip = eng::AudioClips::find("UiClick");
  selectObj.addComponent<ButtonClicks>();  // every button of the scene clicks
  co_yield 0.3f;

  eng::GameObject& canvas = ui::canvas("LevelSelectionCanvas").gameObject();
  canvas.addComponent<eng::FocusGroup>();  // its first focus: the newest open mission (LevelSelection)
  canvas.addComponent<MenuKeys>();
  eng::Image& backdrop = ui::image(canvas, "SelectBackdrop", {0.5f, 0.5f}, {0, 0}, {1280, 720}, menu::kBackdrop);
  backdrop.raycastTarget = false;
  backdrop.rectTransform()->stretch();  // the whole screen, whatever its shape
  ui::text(canvas, "SelectTitle", {0.5f, 1.0f}, {0, -70}, {800, 70}, "Choose a mission", 48.0f, menu::kAccent);
  // Two rows of five; locked missions show the lock and do not respond.
  eng::RectTransform& levels = ui::element(canvas, "levels", {0.5f, 0.5f}, {0, 10}, {1000, 340});
  select.levels = &levels.transform();
  // At least ten buttons are made even when there are fewer missions.
  const int count = std::max(missionCount(), 10);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    // The 200 step leaves 40 units between buttons 160 wide. For i = 7, x is -400 + 200 * 2 = 0
    // and y is -85, the middle of the lower row.
    const float x = -400.0f + 200.0f * static_cast<float>(i % 5);
    const float y = i < 5 ? 85.0f : -85.0f;
    // The number counts from 1 and is name suffix, caption and argument at once: i = 7 makes
    // SelectLevel8, which passes "8" as text.
    eng::Button& b = menu::button(levels.gameObject(), "SelectLevel" + n, {0.5f, 0.5f}, {x, y}, {160, 140}, n, select,
                                  "SelectLevel", n);
    // Starts locked, so a mission stays closed until something enables its button.
    b.setInteractable(false);
    ui::image(b.gameObject(), "Lock" + n, {1.0f, 1.0f}, {-10, -10}, {40, 40}, menu::kAccent, "IconLock").raycastTarget =
        false;
  }
  menu::button(canvas, "BackButton", {0.0f, 0.0f}, {40, 40}, {220, 70}, "Back", select, "BackButton");
  const menu::LoadingPanel loading = menu::loadingPanel(canvas, "loadingBar");
  select.LoadingDailog = loading.panel;
  select.loadingBar = loading.bar;
}

}  // namespace game
