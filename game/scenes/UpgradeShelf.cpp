/*
 * Builds the upgrade shelf and the bazooka pop-up on the gameplay canvas and wires them to the
 * UIManager1. Presses go to the manager by method name; in return it gets references to the level
 * marks, the lock, the price tag and the pop-up. Shelf and pop-up both start hidden.
 * ShowWithDialogs, on the canvas, is then given the shelf and the manager's pause and win dialogs,
 * so the manager must already hold those two when this runs.
 */
#include "game/scenes/UpgradeShelf.h"

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/MenuSounds.h"
#include "game/scenes/MenuLook.h"
#include "game/ui/ShowWithDialogs.h"
#include "engine/ui/FocusGroup.h"
#include "game/ui/UIManager1.h"

namespace game {
namespace {

namespace ui = eng::ui;
using eng::Vec2;
using eng::Vec4;

// Taken from the manager's own limit, so the row of marks follows when that changes.
constexpr int kMarks = UIManager1::kUpgradeLevels;

// A row: the buy button and the level marks beside it, each mark over an
// empty slot so the levels still to buy show too.
std::vector<eng::Ref<eng::GameObject>> upgradeRow(eng::GameObject& shelf, UIManager1& hud, const std::string& handler,
                                                  const std::string& mark, const std::string& label, float y) {
  // The handler text serves twice, as the button's object name and as the method called on the
  // manager, so it must be spelled exactly like that method.
  menu::button(shelf, handler, {0.0f, 1.0f}, {20, y}, {170, 60}, label, hud, handler);
  std::vector<eng::Ref<eng::GameObject>> marks;
  for (int i = 0; i < kMarks; ++i) {
    const std::string n = std::to_string(i + 1);
    eng::Image& slot = ui::image(shelf, mark + "Slot" + n, {0.0f, 1.0f}, {206.0f + 40.0f * static_cast<float>(i), y - 14},
                                 {32, 32}, Vec4{0.2f, 0.22f, 0.26f, 1.0f}, "Circle");
    slot.raycastTarget = false;
    eng::Image& on = ui::image(slot.gameObject(), mark + n, {0.5f, 0.5f}, {0, 0}, {26, 26}, menu::kAccent, "IconStar");
    on.raycastTarget = false;
    on.gameObject().setActive(false);
    // Kept in level order: index 0 is the mark of level 1, at x 206, and index 1 that of level 2,
    // at 246.
    marks.push_back(&on.gameObject());
  }
  return marks;
}

}  // namespace

void buildUpgradeShelf(eng::GameObject& canvas, UIManager1& hud) {
  // Has to come first, since the two lookups below find their clips by name.
  sounds::registerMenuSounds();
  hud.buyUpgrade = eng::AudioClips::find("BuyUpgrade");
  hud.notEnoughMoney = eng::AudioClips::find("NotEnoughMoney");

  eng::Image& shelfBack = ui::image(canvas, "upgradeShelf", {1.0f, 0.5f}, {-16, -44}, {340, 520}, menu::kPanel, "Panel");
  eng::GameObject& shelf = shelfBack.gameObject();
  ui::text(shelf, "upgradeShelfTitle", {0.5f, 1.0f}, {0, -30}, {320, 40}, "Upgrades", 30.0f, menu::kAccent);
  // The prices here and on the bazooka are plain captions; changing what a purchase costs means
  // changing these texts too.
  ui::text(shelf, "upgradePrice", {0.5f, 1.0f}, {0, -64}, {320, 28}, "5 coins a level", 18.0f, menu::kMuted);
  hud.gunLevels = upgradeRow(shelf, hud, "gunUpgrade", "gunLevel", "Gun", -100);
  hud.healthLevels = upgradeRow(shelf, hud, "healthUpgrade", "healthLevel", "Health", -180);

  // The bazooka: locked until 25 coins or a fourth unlocked mission; its
  // price tag goes once it is taken.
  eng::Button& bazooka = menu::button(shelf, "BazokaUpgrade", {0.0f, 1.0f}, {15, -270}, {310, 110}, "", hud,
                                      "BazokaUpgrade");
  ui::image(bazooka.gameObject(), "bazookaIcon", {0.0f, 0.5f}, {16, 0}, {64, 64}, Vec4{1}, "IconMissile").raycastTarget =
      false;
  ui::text(bazooka.gameObject(), "bazookaName", {0.0f, 0.5f}, {96, 18}, {200, 36}, "Bazooka", 26.0f, Vec4{1},
           eng::TextAnchor::MiddleLeft);
  // Coin and caption hang on this one element, so switching it off takes the whole price away in
  // one go.
  eng::RectTransform& tag = ui::element(bazooka.gameObject(), "bazokaImage", {0.0f, 0.5f}, {96, -20}, {200, 30});
  ui::image(tag.gameObject(), "bazookaPriceCoin", {0.0f, 0.5f}, {0, 0}, {26, 26}, menu::kAccent, "IconCoin").raycastTarget =
      false;
  ui::text(tag.gameObject(), "bazookaPrice", {0.0f, 0.5f}, {32, 0}, {180, 30}, "25, free from 4 missions", 15.0f,
           menu::kMuted, eng::TextAnchor::MiddleLeft);
  eng::Image& lock = ui::image(bazooka.gameObject(), "lockedImage", {1.0f, 1.0f}, {-10, -10}, {40, 40}, menu::kAccent,
                               "IconLock");
  lock.raycastTarget = false;
  hud.lockedImage = &lock.gameObject();
  // A coin for a rewarded video, when the host has one to show.
  eng::Button& video = menu::button(shelf, "ShowRewardedVideo", {0.0f, 1.0f}, {15, -400}, {310, 64}, "", hud,
                                    "ShowRewardedVideo");
  ui::image(video.gameObject(), "videoIcon", {0.0f, 0.5f}, {16, 0}, {40, 40}, Vec4{1}, "IconPlay").raycastTarget = false;
  ui::text(video.gameObject(), "videoLabel", {0.0f, 0.5f}, {70, 0}, {230, 40}, "Watch a video: +1 coin", 20.0f, Vec4{1},
           eng::TextAnchor::MiddleLeft);
  hud.bazokaImage = &tag.gameObject();
  shelf.setActive(false);

  // Shown by the bazooka button while it cannot be had yet.
  eng::Image& pop = ui::image(canvas, "popUp", {0.5f, 0.5f}, {0, 0}, {560, 280}, menu::kPanel, "Panel");
  ui::text(pop.gameObject(), "popUpTitle", {0.5f, 1.0f}, {0, -36}, {520, 44}, "Bazooka", 32.0f, menu::kAccent);
  ui::text(pop.gameObject(), "popUpText", {0.5f, 0.5f}, {0, 10}, {500, 100},
           "The bazooka costs 25 coins. Win missions for coins: it is free once the fourth mission is open.", 22.0f);
  menu::button(pop.gameObject(), "OK", {0.5f, 0.0f}, {0, 50}, {200, 60}, "OK", hud, "OK");
  eng::FocusGroup& popKeys = pop.gameObject().addComponent<eng::FocusGroup>();
  // Cancel runs the same OK handler as the button above.
  popKeys.onCancel = {eng::Ref<eng::Component>(&hud), "OK", {}};
  pop.gameObject().setActive(false);
  hud.popUp = &pop.gameObject();

  // It sits on the canvas, not on the shelf: an inactive shelf could not bring itself back.
  ShowWithDialogs& beside = canvas.addComponent<ShowWithDialogs>();
  beside.panel = &shelf;
  // The two references are copied at this moment. A dialog that is still null is passed over
  // below, and one that gets its FocusGroup later will not have the shelf among its keys.
  beside.dialogs = {hud.pauseDailog, hud.gameWinDailog};
  // The keys reach the shelf's buttons from either dialog.
  for (const auto& d : beside.dialogs)
    if (eng::GameObject* g = d.get())
      if (eng::FocusGroup* keys = g->getComponent<eng::FocusGroup>()) keys->alsoHolds.push_back(&shelf);
}

}  // namespace game
