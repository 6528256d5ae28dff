#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/StartMission.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

// The mission of "ActiveLevel" 0 with its scene targets replaced by `n`
// small targets of the test's own.
struct Mission {
  explicit Mission(int targets, float levelTime = 120.0f, std::map<std::string, int> prefs = {{"storyBox", 1}})
      : h(prefs) {
    h.load();
    group = h.obj("Mission1");
    for (eng::Transform* t : std::vector<eng::Transform*>(group->transform().children()))
      t->setParent(nullptr);
    for (int i = 0; i < targets; ++i) h.engine().create("Target" + std::to_string(i), &group->transform());
    group->getComponent<LevelStats>()->levelTime = levelTime;
  }
  // A target's death: it leaves the group and tells the manager.
  void kill(int i) {
    h.obj("Target" + std::to_string(i))->transform().setParent(nullptr);
    h.gm().updateSubObjective();
  }
  GamePlayHarness h;
  eng::GameObject* group = nullptr;
};

TEST(MissionStart, PlacesThePlayerStartsTheCountdownAndHidesTheZones) {
  Mission m(1, 75.0f, {{"storyBox", 1}, {"bazokaActivated", 1}});
  m.h.gm().ActiveMissionDailog(6, "another mission");  // a zone's offer does not decide the mission
  m.h.hud().HelpOK();
  EXPECT_TRUE(m.h.active("RobotBody"));
  EXPECT_TRUE(m.h.active("timerObj"));
  EXPECT_FALSE(m.h.active("missionDailog"));
  EXPECT_FALSE(m.h.active("missionStartPoints"));
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_EQ(m.h.gm().missionNumber(), 0);
  EXPECT_FALSE(m.h.timer().stop);
  EXPECT_FLOAT_EQ(m.h.timer().remaining(), 75.0f);
  EXPECT_FLOAT_EQ(m.h.timer().timeSlider->maxValue(), 75.0f);
  const eng::Transform& start = m.h.obj("Mission1Start")->transform();
  EXPECT_EQ(m.h.obj("RobotBody")->transform().position(), start.position());
}

TEST(MissionStart, MissileControlsNeedTheBazooka) {
  for (int bazooka : {0, 1}) {
    GamePlayHarness h({{"storyBox", 1}, {"bazokaActivated", bazooka}});
    h.load();
    h.obj("carMissileBtn")->setActive(true);
    h.obj("playerMissileBtn")->setActive(true);  // as if shooting mode had shown it
    h.hud().HelpOK();
    SCOPED_TRACE(bazooka);
    EXPECT_EQ(h.obj("playerMissileBtn")->activeSelf(), bazooka == 1);
    EXPECT_EQ(h.obj("carMissileBtn")->activeSelf(), bazooka == 1);
    EXPECT_EQ(h.obj("carMissileGun")->activeSelf(), bazooka == 1);
  }
}

TEST(MissionOffer, OnlyThePlayerOpensTheDialogAndClosingResetsIt) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  game::StartMission& zone = *h.obj("MissionZone3")->getComponent<game::StartMission>();
  eng::GameObject& stranger = h.engine().create("Stranger");
  zone.entered(stranger);
  EXPECT_FALSE(h.active("missionDailog"));
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);

  zone.entered(*h.obj("RobotBody"));
  EXPECT_TRUE(h.active("missionDailog"));
  EXPECT_EQ(h.label("missionText").text, zone.missionText);
  EXPECT_EQ(h.gm().missionNumber(), 2);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.01f);

  h.gm().DeActiveMissionDailog();
  EXPECT_FALSE(h.active("missionDailog"));
  EXPECT_EQ(h.label("missionText").text, " ");
  EXPECT_EQ(h.gm().missionNumber(), 0);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_EQ(GamePlayHarness::events().back(), "ClickDeActiveMissionDailog");
}

TEST(MissionOffer, TheBodyWalkingIntoAZoneOpensItsMission) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  eng::GameObject& body = *h.obj("RobotBody");
  body.addComponent<eng::Rigidbody>().setKinematic(true);
  body.addComponent<eng::SphereCollider>();
  body.transform().setPosition({200, 0, 200});
  body.setActive(true);
  const eng::Vec3 zone = h.obj("MissionZone4")->transform().position();
  for (int i = 0; i <= 20 && !h.active("missionDailog"); ++i) {
    body.transform().setPosition(zone + eng::Vec3(0, 0, 10.0f - static_cast<float>(i)));
    h.engine().frame(0.02f);
  }
  EXPECT_TRUE(h.active("missionDailog"));
  EXPECT_EQ(h.gm().missionNumber(), 3);
}

TEST(MissionObjective, TwoKillsASecondApartGiveOneCheckTwoSecondsAfterTheSecond) {
  Mission m(2);
  m.h.hud().HelpOK();
  m.kill(0);
  m.h.run(1.0);
  m.kill(1);
  m.h.run(1.5);  // the first kill's check would have found the group empty by now
  EXPECT_FALSE(m.h.timer().stop);
  m.h.run(0.6);
  EXPECT_TRUE(m.h.timer().stop);
  m.h.run(2.8);
  EXPECT_FALSE(m.h.active("gameWinDailog"));
  m.h.run(0.2);  // 5 s after the last kill
  EXPECT_TRUE(m.h.active("gameWinDailog"));
  EXPECT_EQ(GamePlayHarness::count("OpenGameWin"), 1);
}

TEST(MissionObjective, AGroupWithTargetsLeftIsNotWon) {
  Mission m(2);
  m.h.hud().HelpOK();
  m.kill(0);
  m.h.run(6.0);
  EXPECT_FALSE(m.h.timer().stop);
  EXPECT_FALSE(m.h.active("gameWinDailog"));
}

TEST(MissionCountdown, ASumOfExactlyTheLevelTimeDoesNotEndIt) {
  Mission m(1, 90.0f);
  m.h.hud().HelpOK();
  m.h.run(90.0, 0.25f);  // quarters add up exactly
  EXPECT_FLOAT_EQ(m.h.timer().remaining(), 0.0f);
  EXPECT_FALSE(m.h.timer().stop);
  EXPECT_FALSE(m.h.gm().gameOver);
  m.h.engine().frame(0.25f);
  EXPECT_TRUE(m.h.timer().stop);
  EXPECT_TRUE(m.h.gm().gameOver);
  EXPECT_TRUE(m.h.active("gameLoseDailog"));
}

TEST(MissionRaces, OneEndPerScene) {
  struct Case {
    const char* what;
    float levelTime;
    float killAt;   // -1: never
    float deathAt;  // -1: never
    bool won;
  };
  const Case cases[] = {
      // The last kill with less than 2 s left: the countdown ends it first.
      {"kill near the end", 10.0f, 9.0f, -1.0f, false},
      // The countdown runs out, the player dies later: one loss.
      {"countdown then death", 5.0f, -1.0f, 7.0f, false},
      // The win delay (5 s after the kill) ends before the foot death delay (3 s after 2.5 s).
      {"win before death delay", 60.0f, 0.0f, 2.5f, true},
      // The foot death delay (3 s after 1 s) ends before the win (5 s after 0.5 s).
      {"death delay before win", 60.0f, 0.5f, 1.0f, false},
  };
  for (const Case& c : cases) {
    Mission m(1, c.levelTime);
    m.h.hud().HelpOK();
    SCOPED_TRACE(c.what);
    for (int step = 0; step <= 1500; ++step) {
      const float t = static_cast<float>(step) * 0.01f;
      if (c.killAt >= 0 && std::abs(t - c.killAt) < 0.005f) m.kill(0);
      if (c.deathAt >= 0 && std::abs(t - c.deathAt) < 0.005f) m.h.gm().ReducePlayerHealth(1000.0f);
      m.h.engine().frame(0.01f);
    }
    EXPECT_EQ(m.h.active("gameWinDailog"), c.won);
    EXPECT_EQ(m.h.active("gameLoseDailog"), !c.won);
    EXPECT_EQ(GamePlayHarness::count("OpenGameWin") + GamePlayHarness::count("OpenGameLose"), 1);
    EXPECT_EQ(eng::Prefs::getInt("coins"), c.won ? 5 : 0);
  }
}

}  // namespace
}  // namespace game
