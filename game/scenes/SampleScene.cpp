/*
 * Builds the scene that shows the controls table and the title over a camera flying across the
 * game map. The work is a coroutine cut into steps: the timed switch first, then the map, then the
 * camera and canvas, with a co_yield between them that hands control back to whoever runs the
 * build. The function keeps no state of its own; what it creates carries on through its
 * components.
 */
#include "game/scenes/SampleScene.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/UiBuilder.h"
#include "game/cameras/MapFlyOver.h"
#include "game/content/Effects.h"
#include "game/scenes/GameMap.h"
#include "game/scenes/MenuLook.h"
#include "game/ui/StartNextScene.h"

namespace game {

namespace ui = eng::ui;

eng::BuildSteps buildSampleScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  // The main menu is build index 1, the timed switch's default.
  e.create("StartNextScene").addComponent<StartNextScene>();
  co_yield 0.1f;
  buildGameMap(&effects::explosionTemplate("blast"));
  co_yield 0.7f;
  eng::GameObject& flight = e.create("FlyOverCamera");
  flight.addComponent<MapFlyOver>();
  flight.addComponent<eng::Camera>().fieldOfView = 55.0f;

  eng::GameObject& canvas = ui::canvas("SampleCanvas").gameObject();
  eng::Image& panel = ui::image(canvas, "ControlsPanel", {0.0f, 0.5f}, {40, 0}, {560, 600}, menu::kPanel, "Panel");
  panel.raycastTarget = false;
  ui::text(panel.gameObject(), "ControlsTitle", {0.5f, 1.0f}, {0, -40}, {520, 48}, "Controls", 34.0f, menu::kAccent);
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"Walk, drive, fly", "W A S D / arrows, left stick"},
      {"Look and aim", "mouse, right stick"},
      {"Fire guns", "left mouse, J, right trigger"},
      {"Fire missile", "right mouse, K, B"},
      {"Jump", "Space, A"},
      {"Shooting mode", "Q or Tab, right stick press"},
      {"Stomp", "G, left stick press"},
      {"Car / plane / robot", "V car, T plane; Y, LB; on screen"},
      {"Pause", "Escape, Start"},
  };
  // Rows go down 50 at a time from -110, so the nine of them end at -510, still inside the panel's
  // 600; an eleventh would fall at -610, outside it.
  float y = -110.0f;
  int i = 0;
  for (const auto& [what, keys] : rows) {
    // Counted from 1, so the first row's texts are ControlWhat1 and ControlKeys1.
    const std::string n = std::to_string(++i);
    ui::text(panel.gameObject(), "ControlWhat" + n, {0.0f, 1.0f}, {30, y}, {230, 34}, what, 22.0f, eng::Vec4{1},
             eng::TextAnchor::MiddleLeft);
    ui::text(panel.gameObject(), "ControlKeys" + n, {0.0f, 1.0f}, {260, y}, {280, 34}, keys, 20.0f, menu::kMuted,
             eng::TextAnchor::MiddleLeft);
    y -= 50.0f;
  }
  ui::text(canvas, "SampleTitle", {1.0f, 0.0f}, {-40, 40}, {500, 60}, "TRIMORPH", 48.0f, menu::kAccent,
           eng::TextAnchor::MiddleRight);
}

}  // namespace game
