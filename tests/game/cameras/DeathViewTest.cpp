// The player's death as the camera shows it, and the end dialogs that follow:
// a mine's blast is seen (not the sky through a vanished body), a fallen robot
// is seen from above (not through its legs), and every end screen says why
// the mission ended and what it brought.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/combat/HitScript.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/player/PlayerController.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

struct Played {
  Played() : h({{keys::kStoryBox, 1}, {keys::kCoins, 7}}) {
    h.load();
    h.hud().HelpOK();
    h.run(1.0);
    body = h.obj("RobotBody");
    lens = h.obj("MainCamera");
    rig = h.obj("CameraRig");
  }
  // Whether the lens looks at `p` (within about 10 degrees) from clear air.
  bool sees(const eng::Vec3& p) const {
    const eng::Transform& l = lens->transform();
    return glm::dot(l.forward(), glm::normalize(p - l.position())) > 0.985f &&
           !eng::Physics::checkSphere(l.position(), 0.1f, layers::kSceneryMask);
  }
  std::string summary(const char* dialog) const { return h.label(dialog).text; }
  GamePlayHarness h;
  eng::GameObject* body = nullptr;
  eng::GameObject* lens = nullptr;
  eng::GameObject* rig = nullptr;
};

TEST(DeathView, AMineEmptiesTheHealthBarAndTheCameraHoldsOnTheBlast) {
  for (bool aiming : {false, true}) {
    SCOPED_TRACE(aiming ? "shooting mode" : "walking");
    Played p;
    eng::GameObject* mine = p.h.obj("Mine1");
    ASSERT_NE(mine, nullptr);
    const eng::Vec3 at = mine->transform().position();
    p.body->transform().setPosition(at + eng::Vec3(0.0f, 0.5f, -4.0f));
    p.h.run(0.3);
    if (aiming) p.body->getComponent<PlayerController>()->GroundShootingMode();
    p.h.run(0.3);
    eng::Collision touch;
    touch.gameObject = p.body;
    mine->getComponent<HitScript>()->onCollisionEnter(touch);
    ASSERT_EQ(p.rig->transform().parent(), nullptr) << p.rig->transform().parent()->gameObject().name();
    EXPECT_LE(p.h.gm().playerHealth, 0.0f);
    EXPECT_LE(p.h.gm().playerHealthSlider->value(), 0.0f);
    EXPECT_FALSE(p.body->activeSelf());
    // Every frame something is drawn: the lens is never gone with the body.
    for (int i = 0; i < 150; ++i) {
      p.h.engine().frame(0.01f);
      ASSERT_TRUE(p.lens->activeInHierarchy()) << "frame " << i;
      ASSERT_TRUE(p.lens->getComponent<eng::Camera>()->isActiveAndEnabled()) << "frame " << i;
    }
    EXPECT_EQ(p.rig->transform().parent(), nullptr);
    EXPECT_TRUE(p.sees(at + eng::Vec3(0, 1, 0)));
    EXPECT_LT(glm::length(p.lens->transform().position() - at), 12.0f);
    EXPECT_TRUE(p.h.active("gameLoseDailog"));
    EXPECT_NE(p.summary("loseSummaryText").find("Destroyed by a mine"), std::string::npos) << p.summary("loseSummaryText");
  }
}

// Shot down while aiming: the camera leaves the shoulder, rises and looks
// down on the robot where it fell.
TEST(DeathView, AFallenRobotIsSeenFromAboveNotThroughItsLegs) {
  Played p;
  p.body->getComponent<PlayerController>()->GroundShootingMode();
  p.h.run(0.5);
  p.h.gm().ReducePlayerHealth(1000.0f);
  p.h.run(2.5);
  const eng::Vec3 fallen = p.body->transform().position();
  EXPECT_EQ(p.rig->transform().parent(), nullptr);
  EXPECT_GT(p.lens->transform().position().y, fallen.y + 3.0f);
  EXPECT_TRUE(p.sees(fallen + eng::Vec3(0, 1, 0)));
  for (const char* aimingOnly : {"crossHair", "fireButton", "touchPannal"}) EXPECT_FALSE(p.h.active(aimingOnly)) << aimingOnly;
}

TEST(EndScreens, EachSaysWhyTheMissionEndedAndWhatItBrought) {
  struct Case {
    const char* how;
    const char* dialog;
    const char* why;
    const char* coins;
  };
  const Case cases[] = {
      {"shot", "loseSummaryText", "Destroyed", "Coins won: 0    Balance: 7"},
      {"time", "loseSummaryText", "Time is up", "Coins won: 0    Balance: 7"},
      {"win", "winSummaryText", "Every target destroyed", "Coins won: +5    Balance: 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Played p;
    const std::string how = c.how;
    if (how == "shot") p.h.gm().ReducePlayerHealth(1000.0f);
    if (how == "time") p.h.timer().StartTimer(0.05f);
    if (how == "win") p.h.gm().GameOver(true);
    p.h.run(3.2);
    EXPECT_EQ(p.summary(c.dialog), std::string(c.why) + "\n" + c.coins);
  }
}

}  // namespace
}  // namespace game
