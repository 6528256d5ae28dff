// The missions as data/missions.json gives them: countdown, instructions,
// start point, the trigger zone that offers the mission, and its targets.
// Their number is the game's mission count.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct MissionTarget {
  std::string kind;  // "soldier", "turret", "vehicle", "aircraft"
  eng::Vec3 position{0};
  float heading = 0.0f;
  // A target that travels: which of the mission's waypoint loops, the
  // waypoint it heads for first, its speed and turn-rate factor. loop -1: it stays.
  int loop = -1;
  int loopStart = 0;
  float speed = 0.0f;
  float rotationSpeed = 0.0f;
};

struct MissionData {
  std::string name;  // shown on the HUD after the mission's number; may be empty
  float levelTime = 0.0f;
  std::string levelInstructions;
  eng::Vec3 playerPos{0};
  float playerHeading = 0.0f;
  eng::Vec3 zonePos{0};
  eng::Vec3 zoneSize{8.0f, 4.0f, 8.0f};
  std::string missionText;
  std::vector<MissionTarget> targets;
  // Waypoint loops of the mission's travelling targets, each a list of
  // ground positions (x, z) in travel order.
  std::vector<std::vector<eng::Vec2>> wayPointLoops;
  // The forms the instructions send the player in ("robot", "car",
  // "plane"): what the level-design check proves each target reachable by,
  // and what the bot plays the mission with.
  std::vector<std::string> forms;
};

// Parses the missions file text; false with `error` set when it is malformed.
bool parseMissions(const std::string& text, std::vector<MissionData>& out, std::string& error);
// Reads data/missions.json.
bool loadMissions(std::vector<MissionData>& out, std::string& error);
// How many missions data/missions.json holds (0 when it cannot be read: the
// scene's own load of the file reports why).
int missionCount();

}  // namespace game
