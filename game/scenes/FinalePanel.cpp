/*
 * Lays a backdrop over the canvas and puts the title, the totals box and one button on it, then
 * hides the whole by switching the backdrop's object off. A CampaignFinale added to the canvas is
 * handed pointers to the panel, the button and the three lines of totals. It also gets the HUD's
 * win dialog as it stands at the call, so that field must be set beforehand.
 */
#include "game/scenes/FinalePanel.h"

#include "engine/ui/UiBuilder.h"
#include "game/scenes/HudLook.h"
#include "game/ui/CampaignFinale.h"
#include "game/ui/UIManager1.h"

namespace game {
namespace {
namespace ui = eng::ui;
using eng::Vec4;
const Vec4 kBackdrop{0.03f, 0.04f, 0.06f, 0.97f};
const Vec4 kLine{0.86f, 0.88f, 0.92f, 1.0f};
}  // namespace

eng::GameObject& buildFinalePanel(eng::GameObject& canvas, UIManager1& hud) {
  // Wider and taller than any screen's canvas, so it hides the mission on
  // a phone's long screen too, and takes every tap meant for what is under it.
  eng::Image& back = ui::image(canvas, "finaleDailog", {0.5f, 0.5f}, {0, 0}, {4000, 2400}, kBackdrop);
  eng::GameObject& panel = back.gameObject();
  ui::text(panel, "finaleTitle", {0.5f, 0.5f}, {0, 240}, {900, 70}, "Campaign complete", 54.0f, hud::kAccent);
  ui::text(panel, "finaleSubtitle", {0.5f, 0.5f}, {0, 180}, {900, 40}, "All ten missions won: the map is yours.",
           26.0f, kLine);
  eng::Image& box = ui::image(panel, "finaleTotals", {0.5f, 0.5f}, {0, 10}, {760, 240}, hud::kPanel, "Panel");
  box.raycastTarget = false;
  // The three lines start empty for CampaignFinale to fill; 70 apart and 44 high, they span 184 of
  // the box's 240.
  eng::Text& time = ui::text(box.gameObject(), "finaleTime", {0.5f, 0.5f}, {0, 70}, {720, 44}, "", 28.0f, kLine);
  eng::Text& coins = ui::text(box.gameObject(), "finaleCoins", {0.5f, 0.5f}, {0, 0}, {720, 44}, "", 28.0f, kLine);
  eng::Text& upgrades =
      ui::text(box.gameObject(), "finaleUpgrades", {0.5f, 0.5f}, {0, -70}, {720, 44}, "", 28.0f, kLine);
  eng::Button& home = ui::button(panel, "finaleMainMenu", {0.5f, 0.5f}, {0, -200}, {300, 72}, "Main menu");
  home.addHandler(hud, UIManager1::kToMainMenu.handler);
  panel.setActive(false);

  // The component goes on the canvas, not on the panel, because the panel is inactive until it is
  // shown.
  CampaignFinale& finale = canvas.addComponent<CampaignFinale>();
  finale.finaleDailog = &panel;
  finale.winDailog = hud.gameWinDailog;
  finale.backBtn = &home.gameObject();
  finale.timeText = &time;
  finale.coinsText = &coins;
  finale.upgradesText = &upgrades;
  return panel;
}

}  // namespace game
