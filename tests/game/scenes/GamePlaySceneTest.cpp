#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MissionData.h"
#include "game/gameplay/StartMission.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

// Scenarios address objects by name: every HUD element, every top-level
// object and each of their children has a name of its own. Parts deeper
// inside models and targets are reached through their owner.
TEST(GamePlayScene, ObjectNamesAreUnique) {
  GamePlayHarness h;
  h.load();
  const eng::Transform& groups = h.obj("Objectives")->transform();
  auto addressed = [&](const eng::GameObject& g) {
    for (const eng::Transform* t = g.transform().parent(); t && t->parent(); t = t->parent())
      if (t->parent()->parent() == &groups) return false;  // inside a target
    const eng::Transform* p = g.transform().parent();
    return !p || !p->parent() || g.getComponent<eng::RectTransform>() != nullptr;
  };
  std::map<std::string, int> seen;
  h.engine().forEachObject([&](const eng::GameObject& g) {
    if (addressed(g)) ++seen[g.name()];
  });
  for (const auto& [name, n] : seen) EXPECT_EQ(n, 1) << name;
}

TEST(GamePlayScene, ButtonsCallTheHandlersTheirNamesPromise) {
  GamePlayHarness h;
  h.load();
  const std::map<std::string, std::string> buttons = {
      {"PauseGame", "PauseGame"},       {"ResumeGame", "ResumeGame"},
      {"RestartGame", "RestartGame"},   {"FreeKillRestart", "FreeKillRestart"},
      {"MainMenu", "MainMenu"},         {"storyOkBtn", "StoryOK"},
      {"okBtn", "HelpOK"},              {"nextBtn", "NextLevel"},
      {"WinMainMenu", "MainMenu"},      {"LoseRestartGame", "RestartGame"},
      {"LoseMainMenu", "MainMenu"},     {"BazokaOK", "BazokaOK"},
      {"Later", "Later"},               {"RateUS", "RateUS"},
      {"StartMission", "StartMission"}, {"DeActiveMissionDailog", "DeActiveMissionDailog"},
  };
  for (const auto& [name, handler] : buttons) {
    eng::GameObject* g = h.obj(name);
    ASSERT_NE(g, nullptr) << name;
    const eng::Button* b = g->getComponent<eng::Button>();
    ASSERT_NE(b, nullptr) << name;
    ASSERT_EQ(b->onClick.size(), 1u) << name;
    EXPECT_EQ(b->onClick[0].method, handler) << name;
    ASSERT_NE(b->onClick[0].target.get(), nullptr) << name;
    const eng::MethodTable* methods = b->onClick[0].target->methods();
    EXPECT_TRUE(methods && methods->find(handler)) << name;
  }
}

TEST(GamePlayScene, TenMissionsFromTheMissionsFile) {
  std::vector<MissionData> missions;
  std::string error;
  ASSERT_TRUE(loadMissions(missions, error)) << error;
  ASSERT_EQ(missions.size(), 10u);
  GamePlayHarness h;
  h.load();
  for (size_t i = 0; i < missions.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    SCOPED_TRACE(n);
    const eng::GameObject* group = h.obj("Mission" + n);
    ASSERT_NE(group, nullptr);
    const LevelStats* stats = group->getComponent<LevelStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_GT(stats->levelTime, 0.0f);
    EXPECT_FALSE(stats->levelInstructions.empty());
    ASSERT_TRUE(stats->playerPos);
    EXPECT_FALSE(stats->playerPos->isChildOf(&group->transform())) << "only targets below a group";
    EXPECT_EQ(group->transform().childCount(), missions[i].targets.size());
    const StartMission* zone = h.obj("MissionZone" + n)->getComponent<StartMission>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->missionNumb, static_cast<int>(i));
  }
}

TEST(MissionData, MalformedFilesAreRefused) {
  const char* bad[] = {
      "", "[]", "{\"missions\": 3}",
      "{\"missions\": [{\"levelTime\": 10}]}",
      "{\"missions\": [{\"levelTime\": \"long\", \"levelInstructions\": \"\", \"playerPos\": [0,0,0],"
      " \"zone\": {\"position\": [0,0,0], \"missionText\": \"\"}, \"targets\": []}]}",
  };
  for (const char* text : bad) {
    std::vector<MissionData> out;
    std::string error;
    EXPECT_FALSE(parseMissions(text, out, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace game
