// Every scene the game loads or registers, by the name the scene registry
// knows it by. Buttons, the bot and the command line use these, never a bare
// string.
#pragma once

namespace game::scenes {

inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kSample = "Sample";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kGamePlay = "GamePlay";
inline constexpr const char* kFreeKillMode = "FreeKillMode";

// Developer scenes (game/devscenes): showcases and test grounds.
inline constexpr const char* kDevTest = "DevTest";
inline constexpr const char* kShowcase = "Showcase";
inline constexpr const char* kPhysicsDemo = "PhysicsDemo";
inline constexpr const char* kRobotYard = "RobotYard";

}  // namespace game::scenes
