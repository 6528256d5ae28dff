#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/player/PlayerController.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using eng::Vec2;
using testing::GamePlayHarness;

// A mission under way with the robot in shooting mode, the pointer held for
// mouse look.
struct Shooting {
  Shooting() : h({{"storyBox", 1}}) {
    h.load();
    h.hud().HelpOK();
    h.run(0.1);
    h.obj("RobotBody")->getComponent<PlayerController>()->GroundShootingMode();
    h.run(0.1);
  }
  // A screen point on the look panel that no dialog covers, if there is one.
  bool panelPointOffDialogs(Vec2& out) const {
    const eng::RectTransform* panel = h.obj("touchPannal")->getComponent<eng::RectTransform>();
    const Vec2 c = panel->screenPosition();
    for (float dx = -600; dx <= 600; dx += 10)
      for (float dy = -400; dy <= 400; dy += 10) {
        const Vec2 p = c + Vec2{dx, dy};
        if (!panel->containsScreenPoint(p)) continue;
        bool covered = false;
        for (const char* d : {"gameWinDailog", "gameLoseDailog", "pauseDailog"})
          covered = covered || h.obj(d)->getComponent<eng::RectTransform>()->containsScreenPoint(p);
        if (!covered) {
          out = p;
          return true;
        }
      }
    return false;
  }
  GamePlayHarness h;
};

TEST(PointerUnderDialogs, EveryDialogFreesThePointerAndSwitchesOffTheLookPanel) {
  struct Case {
    const char* name;
    void (*open)(GamePlayHarness&);
  };
  const Case cases[] = {
      {"win", [](GamePlayHarness& h) { h.hud().GameOverUI(true); }},
      {"lose", [](GamePlayHarness& h) { h.hud().GameOverUI(false); }},
      {"pause", [](GamePlayHarness& h) { h.hud().PauseGame(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shooting s;
    eng::Engine& e = s.h.engine();
    ASSERT_TRUE(s.h.active("touchPannal"));
    ASSERT_TRUE(e.app.cursorLocked);
    Vec2 p;
    ASSERT_TRUE(s.panelPointOffDialogs(p));
    const eng::Image* panelImage = s.h.obj("touchPannal")->getComponent<eng::Image>();
    EXPECT_EQ(eng::UiSystem::raycast(p), panelImage);
    c.open(s.h);
    s.h.run(0.05);
    EXPECT_FALSE(e.app.cursorLocked);
    EXPECT_TRUE(e.app.cursorVisible);
    EXPECT_NE(eng::UiSystem::raycast(p), panelImage);  // the panel takes no drags under a dialog
  }
}

TEST(PointerUnderDialogs, ResumingGivesMouseLookBack) {
  Shooting s;
  s.h.hud().PauseGame();
  s.h.run(0.05);
  s.h.hud().ResumeGame();
  s.h.run(0.05);
  EXPECT_TRUE(s.h.engine().app.cursorLocked);
  EXPECT_TRUE(s.h.obj("touchPannal")->getComponent<eng::Image>()->enabled());
}

}  // namespace
}  // namespace game
