#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/gameplay/ProgressKeys.h"

namespace game {
namespace {

// The keys are what players' saved progress files hold: renaming one loses
// that part of everyone's progress.
TEST(ProgressKeys, KeepTheNamesSavedFilesUse) {
  using namespace keys;
  const std::pair<const char*, const char*> saved[] = {
      {kCoins, "coins"},         {kActiveLevel, "ActiveLevel"},         {kUnlockLevels, "UnlockLevels"},
      {kHealthLevel, "healthLevel"}, {kGunLevel, "gunLevel"},           {kBazokaActivated, "bazokaActivated"},
      {kStoryBox, "storyBox"},   {kBazoka, "Bazoka"},                   {kBazokaImage, "bazokaImage"},
      {kFreeKillBest, "freeKillBest"}, {kPlaySeconds, "playSeconds"},
  };
  std::set<std::string> seen;
  for (const auto& [key, name] : saved) {
    EXPECT_STREQ(key, name);
    EXPECT_TRUE(seen.insert(key).second) << key << " twice";
  }
}

}  // namespace
}  // namespace game
