#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/DataPath.h"
#include "game/gameplay/MissionData.h"
#include "tests/game/DataFolder.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::DataFolder;
using testing::GamePlayHarness;

// The mission count is the number of missions in the file: with a file of
// two, the second is the last (its win offers no next mission).
TEST(MissionCount, IsTheNumberOfMissionsInTheFile) {
  std::stringstream real;
  real << std::ifstream(eng::dataFile("missions.json")).rdbuf();
  nlohmann::json doc = nlohmann::json::parse(real.str());
  ASSERT_GT(doc["missions"].size(), 2u);
  EXPECT_EQ(missionCount(), static_cast<int>(doc["missions"].size()));

  DataFolder data;
  doc["missions"].erase(doc["missions"].begin() + 2, doc["missions"].end());
  data.write("missions.json", doc.dump());
  EXPECT_EQ(missionCount(), 2);
  GamePlayHarness h({{"storyBox", 1}, {"ActiveLevel", 1}, {"UnlockLevels", 2}});
  h.load();
  EXPECT_EQ(h.obj("Mission3"), nullptr);
  h.hud().GameOverUI(true);
  EXPECT_TRUE(h.active("gameWinDailog"));
  EXPECT_FALSE(h.active("nextBtn"));
  EXPECT_EQ(eng::Prefs::getInt("ActiveLevel"), 2);
  EXPECT_EQ(eng::Prefs::getInt("UnlockLevels"), 2);  // nothing past the last to unlock
}

}  // namespace
}  // namespace game
