/*
 * Builds the main menu in three stages separated by yields: the manager with its sounds, the map,
 * then the camera above it and the canvas. Play and Quit call the MainMenu component by method
 * name, while Settings opens a panel of its own. The loading panel is made last and its pointers
 * are stored in MainMenu, which can then show it and move its bar.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiBuilder.h"
#include "game/cameras/MapFlyOver.h"
#include "game/content/Effects.h"
#include "game/content/MenuSounds.h"
#include "game/content/Sounds.h"
#include "game/host/SendMsgAndroidUtil.h"
#include "game/scenes/GameMap.h"
#include "game/scenes/MenuLook.h"
#include "game/ui/ConfirmHint.h"
#include "game/ui/MainMenu.h"
#include "game/ui/ButtonClicks.h"
#include "game/ui/MenuKeys.h"
#include "game/scenes/SettingsScreen.h"
#include "game/content/Icons.h"
#include "engine/ui/FocusGroup.h"

namespace game {

namespace ui = eng::ui;

eng::BuildSteps buildMainMenuScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  e.create("SendMsgAndroidUtil").addComponent<SendMsgAndroidUtil>();
  sounds::registerSounds();
  // Both registrations come before the lookups by name of "UiClick" and "StartGame" below.
  sounds::registerMenuSounds();
  eng::GameObject& menuObj = e.create("MainMenuManager");
  MainMenu& menu = menuObj.addComponent<MainMenu>();
  menuObj.addComponent<eng::AudioSource>().clip = eng::AudioClips::find("UiClick");
  menuObj.addComponent<ButtonClicks>();  // every button of the scene clicks
  menu.startBtnSound = eng::AudioClips::find("StartGame");
  co_yield 0.1f;
  // The valley behind the menu, seen from the air.
  buildGameMap(&effects::explosionTemplate("blast"));
  co_yield 0.7f;
  eng::GameObject& flight = e.create("FlyOverCamera");
  MapFlyOver& fly = flight.addComponent<MapFlyOver>();
  fly.radius = 220.0f;
  fly.height = 70.0f;
  fly.startDegrees = 140.0f;
  flight.addComponent<eng::Camera>().fieldOfView = 55.0f;

  // Registered before the gear picture on the settings button asks for its icon by name.
  icons::registerIcons();
  eng::GameObject& canvas = ui::canvas("MainMenuCanvas").gameObject();
  canvas.addComponent<eng::FocusGroup>();
  canvas.addComponent<MenuKeys>();
  // Black at 0.35 alpha keeps 65% of the valley's brightness, so the text stands out and the
  // flight still shows through.
  eng::Image& backdrop = ui::image(canvas, "MenuShade", {0.5f, 0.5f}, {0, 0}, {1280, 720}, eng::Vec4{0, 0, 0, 0.35f});
  backdrop.raycastTarget = false;
  backdrop.rectTransform()->stretch();  // the whole screen, whatever its shape
  menu::title(canvas, {0, 170}, 110.0f, "Robot. Car. Plane.");
  // The three buttons are spaced for 20 unit gaps: from Play to Settings, half heights 40 + 35
  // plus 20 make the step of 95, and from Settings to Quit 35 + 35 + 20 make 90.
  menu::button(canvas, "PlayButton", {0.5f, 0.5f}, {0, -60}, {320, 80}, "Play", menu, "PlayButton");
  // Built ahead of its button, because the handler needs the panel as its target.
  SettingsPanel& settingsPanel = buildSettingsPanel();
  eng::Button& settingsButton =
      menu::button(canvas, "SettingsButton", {0.5f, 0.5f}, {0, -155}, {320, 70}, "Settings", settingsPanel, "Open");
  ui::image(settingsButton.gameObject(), "SettingsButtonIcon", {0.0f, 0.5f}, {18, 0}, {40, 40}, eng::Vec4{1}, "IconGear")
      .raycastTarget = false;
  menu::button(canvas, "QuitButton", {0.5f, 0.5f}, {0, -245}, {320, 70}, "Quit", menu, "QuitButton");
  ConfirmHint::attach(canvas);  // beside Play, the first button
  const menu::LoadingPanel loading = menu::loadingPanel(canvas, "loadingSlider");
  menu.LoadingDailog = loading.panel;
  menu.loadingSlider = loading.bar;
}

}  // namespace game
