/*
 * Loads the gameplay scene and checks what a player or a scripted scenario relies on: unique
 * names, wired buttons, dialogs with a working way out, and the ten missions. The harness builds
 * the scene and finds objects by name, which the tests compare with tables or with the missions
 * file read separately. Button handlers are bound by method name, so a wrong one shows only at run
 * time. The check for stranding buttons presses each in a fresh harness, since a press can change
 * the whole scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MissionData.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "game/gameplay/StartMission.h"
#include "game/host/UIManager.h"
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
    // Groups hang below "Objectives" and targets below the groups, so an ancestor whose
    // grandparent is "Objectives" is a target. Without this climb, UI parts inside targets would
    // count as HUD elements and repeat from one target to the next.
    for (const eng::Transform* t = g.transform().parent(); t && t->parent(); t = t->parent())
      if (t->parent()->parent() == &groups) return false;  // inside a target
    const eng::Transform* p = g.transform().parent();
    // Accepts top-level objects, their direct children, and UI elements at any depth.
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
  // Maps an object's name to its method. Several buttons can share one: WinMainMenu and
  // LoseMainMenu both lead to MainMenu.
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
    // Exactly one call is expected; a handler added twice would run twice on a press.
    ASSERT_EQ(b->onClick.size(), 1u) << name;
    EXPECT_EQ(b->onClick[0].method, handler) << name;
    ASSERT_NE(b->onClick[0].target.get(), nullptr) << name;
    // The name has to be in the target's method table too, as a misspelt one would still compile.
    const eng::MethodTable* methods = b->onClick[0].target->methods();
    EXPECT_TRUE(methods && methods->find(handler)) << name;
  }
}

TEST(GameScenes, TheScenesRunsStartInAreRegistered) {
  GamePlayHarness h;
  // Nothing is loaded here; constructing the harness is enough to have the scenes registered.
  for (const char* scene : {scenes::kGamePlay, scenes::kDevTest, scenes::kShowcase, scenes::kPhysicsDemo, scenes::kRobotYard})
    EXPECT_TRUE(h.engine().hasScene(scene)) << scene;
}

// Each way out of the scene in the pause, win and lose dialogs: a button that
// leads to a registered scene shows with its dialog; one whose scene is not
// registered (the front end's, until it is built) stays hidden.
TEST(GamePlayScene, WaysOutShowOnlyWhileTheirSceneIsRegistered) {
  struct Opening {
    const char* dialog;
    std::function<void(UIManager1&)> open;
  };
  const Opening openings[] = {
      {"pauseDailog", [](UIManager1& hud) { hud.PauseGame(); }},
      {"gameWinDailog", [](UIManager1& hud) { hud.GameOverUI(true); }},
      {"gameLoseDailog", [](UIManager1& hud) { hud.GameOverUI(false); }},
  };
  for (bool frontEndBuilt : {false, true}) {
    for (const Opening& o : openings) {
      SCOPED_TRACE(std::string(o.dialog) + (frontEndBuilt ? " with the front end" : ""));
      GamePlayHarness h({{keys::kStoryBox, 1}}, testing::SceneSet::WithoutFrontEnd);
      // Empty scenes will do, as only their registration counts; the co_return makes each lambda a
      // coroutine that builds nothing. They are added before the dialog opens, when its buttons
      // are shown or hidden.
      if (frontEndBuilt)
        for (const char* scene : {scenes::kMainMenu, scenes::kFreeKillMode})
          h.engine().registerScene(scene, [](eng::Scene&) -> eng::BuildSteps { co_return; });
      h.load();
      o.open(h.hud());
      const eng::Transform& dialog = h.obj(o.dialog)->transform();
      int ways = 0, hidden = 0;
      h.engine().forEachObject([&](const eng::GameObject& g) {
        const eng::Button* b = g.getComponent<eng::Button>();
        if (!b || !g.transform().isChildOf(&dialog)) return;
        for (const eng::UiCall& call : b->onClick) {
          // Gives null for a method that is not a way out, and such buttons are left out of the
          // count.
          const UIManager1::WayOut* way = UIManager1::wayOut(call.method);
          if (!way || call.target.get() != &h.hud()) continue;
          ++ways;
          hidden += g.activeInHierarchy() ? 0 : 1;
          EXPECT_EQ(g.activeInHierarchy(), h.engine().hasScene(way->scene)) << g.name() << " to " << way->scene;
        }
      });
      // Keeps the comparison above from passing because no button was matched.
      EXPECT_GE(ways, 2);
      if (frontEndBuilt) EXPECT_EQ(hidden, 0);
      else EXPECT_GE(hidden, 1) << "every dialog has a main-menu button";
    }
  }
}

// Shows every button of the scene as its dialog would (its parents shown,
// then the HUD's check of the ways out), presses it and names those that
// asked for a scene that does not exist or left the loading screen up with
// nothing loading. `plant` may add to the scene before it starts.
std::vector<std::string> buttonsThatStrandThePlayer(const std::function<void(GamePlayHarness&)>& plant, int& pressed) {
  std::vector<std::string> names;
  {
    // Serves only to collect names. Its objects end with this block, so names are kept instead of
    // pointers.
    GamePlayHarness h;
    h.build();
    plant(h);
    h.engine().forEachObject([&](const eng::GameObject& g) {
      for (const eng::Component* c : g.components())
        if (dynamic_cast<const eng::Pressable*>(c)) {
          names.push_back(g.name());
          // One entry is enough even if an object has several pressable components, as all of them
          // are pressed together later.
          break;
        }
    });
  }
  std::vector<std::string> stranding;
  // Counts the buttons really pressed, so the caller can tell a clean result from one where
  // nothing was tried.
  pressed = 0;
  for (const std::string& name : names) {
    GamePlayHarness h({{keys::kStoryBox, 1}});
    h.build();
    plant(h);
    // A frame of zero length lets the scene start without moving time on.
    h.engine().frame(0.0f);
    eng::GameObject* g = h.obj(name);
    if (!g) continue;
    for (eng::Transform* t = &g->transform(); t; t = t->parent()) t->gameObject().setActive(true);
    // Has to follow the activation above, which also shows buttons the HUD had hidden. This hides
    // those whose scene is not registered again, and the next check skips them.
    h.hud().showWaysOut();
    if (!g->activeInHierarchy()) continue;
    for (eng::Component* c : g->components())
      if (auto* p = dynamic_cast<eng::Pressable*>(c)) p->press();
    ++pressed;
    // A press may only ask for a load, so a few frames are needed before the error or the loading
    // screen can show up.
    h.run(0.1, 0.02f);
    const bool loadingStuck = h.active("LoadingDailog") && !h.hud().loadUnderWay();
    if (eng::Log::contains("No scene named", eng::LogLevel::Error) || loadingStuck) stranding.push_back(name);
  }
  return stranding;
}

// A handler that asks for a scene the game does not have.
class LoadsMissingScene : public eng::Script<LoadsMissingScene> {
 public:
  void Go() { eng::engine().loadScene("Nowhere"); }
  // Makes Go known by name, which is how addHandler refers to it below.
  static void registerMethods(eng::MethodsOf<LoadsMissingScene>& m) { m.add("Go", &LoadsMissingScene::Go); }
};

TEST(GamePlayScene, NoShownButtonLoadsASceneThatIsNotRegistered) {
  int pressed = 0;
  EXPECT_EQ(buttonsThatStrandThePlayer([](GamePlayHarness&) {}, pressed), std::vector<std::string>{});
  // Sixteen is also the number of buttons in the wiring table above.
  EXPECT_GE(pressed, 16);
  // A button that would load a scene the game does not have is caught.
  const auto planted = [](GamePlayHarness& h) {
    // Runs in every fresh harness, so the stray button is there both when names are collected and
    // when it is pressed.
    eng::GameObject& hooks = h.engine().create("Hooks");
    LoadsMissingScene& stray = hooks.addComponent<LoadsMissingScene>();
    eng::GameObject* pause = h.obj("pauseDailog");
    eng::ui::button(*pause, "StrayBtn", {0.5f, 0}, {0, 40}, {220, 64}, "Stray").addHandler(stray, "Go");
  };
  EXPECT_EQ(buttonsThatStrandThePlayer(planted, pressed), std::vector<std::string>{"StrayBtn"});
}

TEST(GamePlayScene, TenMissionsFromTheMissionsFile) {
  std::vector<MissionData> missions;
  std::string error;
  // Read apart from the scene, so that the objects built can be compared with the data.
  ASSERT_TRUE(loadMissions(missions, error)) << error;
  ASSERT_EQ(missions.size(), 10u);
  GamePlayHarness h;
  h.load();
  for (size_t i = 0; i < missions.size(); ++i) {
    // Object names count from 1 and the list from 0: missions[0] belongs to Mission1, whose zone
    // has missionNumb 0.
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
    // Equal counts mean that each target in the file was spawned; a start point kept below the
    // group would spoil the sum.
    EXPECT_EQ(group->transform().childCount(), missions[i].targets.size());
    const StartMission* zone = h.obj("MissionZone" + n)->getComponent<StartMission>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->missionNumb, static_cast<int>(i));
  }
}

TEST(MissionData, MalformedFilesAreRefused) {
  // The faults go from the outside in: no text, a root that is not an object, missions that are
  // not a list, a mission without most of its fields, and a complete one whose levelTime is a
  // string.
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
