// The keys of the saved progress, each declared once. Values are integers;
// a key never written reads 0.
#pragma once

namespace game::keys {

inline constexpr const char* kCoins = "coins";                      // coin balance
inline constexpr const char* kActiveLevel = "ActiveLevel";          // mission index to play, 0..9 (the mission count after the last win)
inline constexpr const char* kUnlockLevels = "UnlockLevels";        // missions 1..this may be chosen
inline constexpr const char* kHealthLevel = "healthLevel";          // health upgrades bought
inline constexpr const char* kGunLevel = "gunLevel";                // gun upgrades bought
inline constexpr const char* kBazokaActivated = "bazokaActivated";  // 1 once the bazooka is unlocked
inline constexpr const char* kStoryBox = "storyBox";                // 1 once the story dialog was closed
inline constexpr const char* kBazoka = "Bazoka";                    // 1 once the bazooka announcement was shown
inline constexpr const char* kBazokaImage = "bazokaImage";          // 1 once the bazooka image was hidden
inline constexpr const char* kPlaySeconds = "playSeconds";          // game seconds spent in missions, all told

// Free-kill mode.
inline constexpr const char* kFreeKillBest = "freeKillBest";        // most kills in one free-kill run

}  // namespace game::keys
