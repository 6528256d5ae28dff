/*
 * Turns the text of missions.json into a list of MissionData. loadMissions reads the file and
 * hands its text to parseMissions, which fills a local list and moves it into the caller's vector
 * at the very end, so a failed parse leaves that vector untouched. Missing or mistyped required
 * fields throw inside the JSON library and come back as a false return with a message.
 * missionCount repeats the whole read and parse on each call.
 */
#include "game/gameplay/MissionData.h"


#include <nlohmann/json.hpp>

#include "engine/platform/DataPath.h"

namespace game {
using nlohmann::json;

namespace {

// A value of the wrong shape quietly gives the fallback, but a three-element array holding a
// non-number throws, which parseMissions catches.
eng::Vec3 vec3(const json& j, const eng::Vec3& fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

bool parseMissions(const std::string& text, std::vector<MissionData>& out, std::string& error) {
  // The false argument turns off exceptions for syntax errors: bad text gives a discarded value,
  // which has to be tested before anything is read from it.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.contains("missions") || !doc["missions"].is_array()) {
    error = "missions.json: expected an object with a \"missions\" array";
    return false;
  }
  std::vector<MissionData> list;
  try {
    for (const json& m : doc["missions"]) {
      MissionData d;
      d.name = m.value("name", std::string());
      d.levelTime = m.at("levelTime").get<float>();
      d.levelInstructions = m.at("levelInstructions").get<std::string>();
      d.playerPos = vec3(m.at("playerPos"), d.playerPos);
      d.playerHeading = m.value("playerHeading", 0.0f);
      const json& zone = m.at("zone");
      d.zonePos = vec3(zone.at("position"), d.zonePos);
      // A missing size becomes a null JSON value, which is no array, so vec3 keeps the default of
      // 8 x 4 x 8.
      d.zoneSize = vec3(zone.value("size", json()), d.zoneSize);
      d.missionText = zone.at("missionText").get<std::string>();
      for (const json& t : m.at("targets"))
        d.targets.push_back({t.at("kind").get<std::string>(), vec3(t.at("position"), {}), t.value("heading", 0.0f)});
      if (m.contains("wayPointLoops"))
        for (const json& loop : m.at("wayPointLoops")) {
          std::vector<eng::Vec2>& points = d.wayPointLoops.emplace_back();
          for (const json& p : loop) points.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
          if (points.empty()) {
            // The list holds the missions already finished, so its size plus one is the one-based
            // number of the current mission.
            error = "missions.json: mission " + std::to_string(list.size() + 1) + " has an empty waypoint loop";
            return false;
          }
        }
      if (m.contains("forms"))
        for (const json& f : m.at("forms")) {
          const std::string form = f.get<std::string>();
          if (form != "robot" && form != "car" && form != "plane") {
            error = "missions.json: mission " + std::to_string(list.size() + 1) + " names an unknown form \"" + form + "\"";
            return false;
          }
          d.forms.push_back(form);
        }
      // Routes need a second pass because the loops they name are read after the targets. Targets
      // were pushed in JSON order, so index k means the same target in both lists.
      const json& targets = m.at("targets");
      for (size_t k = 0; k < targets.size(); ++k) {
        if (!targets[k].contains("route")) continue;
        const json& r = targets[k].at("route");
        MissionTarget& t = d.targets[k];
        t.loop = r.at("loop").get<int>();
        t.loopStart = r.value("start", 0);
        t.speed = r.at("speed").get<float>();
        t.rotationSpeed = r.at("rotationSpeed").get<float>();
        // The loop index is checked first, since the last test uses it to index wayPointLoops.
        // With two loops, the second having four points, loop 1 accepts starts 0 to 3; loop 2 or
        // start 4 is refused.
        if (t.loop < 0 || t.loop >= static_cast<int>(d.wayPointLoops.size()) || t.loopStart < 0 ||
            t.loopStart >= static_cast<int>(d.wayPointLoops[static_cast<size_t>(t.loop)].size())) {
          error = "missions.json: mission " + std::to_string(list.size() + 1) + " target " + std::to_string(k + 1) +
                  " names a waypoint loop or start it does not have";
          return false;
        }
      }
      list.push_back(std::move(d));
    }
  } catch (const json::exception& e) {
    error = std::string("missions.json: ") + e.what();
    return false;
  }
  out = std::move(list);
  return true;
}

bool loadMissions(std::vector<MissionData>& out, std::string& error) {
  std::string text;
  return eng::readDataFile("missions.json", text, error) && parseMissions(text, out, error);
}

int missionCount() {
  std::vector<MissionData> missions;
  std::string error;
  return loadMissions(missions, error) ? static_cast<int>(missions.size()) : 0;
}

}  // namespace game
