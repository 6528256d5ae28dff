// The level-design check: every mission of data/missions.json, on the built
// map, is fair to a player who does what its instructions say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Damage.h"
#include "game/combat/DestroyPlayer.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/HitScript.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/MissionData.h"
#include "game/player/PlaneController.h"
#include "game/scenes/GameMap.h"
#include "tests/game/DataFolder.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;
using testing::DataFolder;
using testing::GamePlayHarness;

constexpr float kCell = 2.0f;       // the walking grid
constexpr float kRobotStep = 0.6f;  // what the robot and the car roll over
constexpr float kAirClearance = 25.0f;  // aircraft over what lies under their loop
constexpr float kAirCeiling = 150.0f;               // above the ground: out of sight of the chase

bool names(const MissionData& m, const char* form) {
  return std::find(m.forms.begin(), m.forms.end(), form) != m.forms.end();
}

// The top of whatever solid scenery (or ground) lies under a point, from high above.
float surfaceAt(float x, float z) {
  const float ground = mapGroundHeight(x, z);
  eng::RaycastHit hit;
  if (eng::Physics::raycast({x, ground + 60.0f, z}, {0, -1, 0}, hit, 80.0f, layers::kSceneryMask)) return hit.point.y;
  return ground;
}

// Cells of the map the robot and the car can stand on: no scenery taller than
// a step, no mine or deadly volume near. `clearance` cells of margin around
// what blocks (the car is wider than the robot).
struct WalkGrid {
  Vec2 lo, hi;
  int nx = 0, nz = 0;
  std::vector<char> blocked;
  int index(float x, float z) const {
    const int i = static_cast<int>((x - lo.x) / kCell), k = static_cast<int>((z - lo.y) / kCell);
    return i < 0 || k < 0 || i >= nx || k >= nz ? -1 : k * nx + i;
  }
  Vec2 centre(int c) const { return {lo.x + (static_cast<float>(c % nx) + 0.5f) * kCell, lo.y + (static_cast<float>(c / nx) + 0.5f) * kCell}; }

  WalkGrid(Vec2 a, Vec2 b, const std::vector<Vec3>& hazards, int clearance) : lo(a), hi(b) {
    nx = static_cast<int>((hi.x - lo.x) / kCell) + 1;
    nz = static_cast<int>((hi.y - lo.y) / kCell) + 1;
    std::vector<char> solid(static_cast<size_t>(nx * nz), 0);
    for (int c = 0; c < nx * nz; ++c) {
      const Vec2 p = centre(c);
      solid[static_cast<size_t>(c)] = surfaceAt(p.x, p.y) > mapGroundHeight(p.x, p.y) + kRobotStep;
    }
    for (const Vec3& h : hazards)
      if (int c = index(h.x, h.z); c >= 0) solid[static_cast<size_t>(c)] = 1;
    blocked = solid;
    for (int c = 0; c < nx * nz; ++c)
      if (solid[static_cast<size_t>(c)])
        for (int dz = -clearance; dz <= clearance; ++dz)
          for (int dx = -clearance; dx <= clearance; ++dx) {
            const int i = c % nx + dx, k = c / nx + dz;
            if (i >= 0 && k >= 0 && i < nx && k < nz) blocked[static_cast<size_t>(k * nx + i)] = 1;
          }
  }
  // Every cell reachable from `from` in steps of one cell (with diagonals).
  std::vector<char> reach(const Vec3& from) const {
    std::vector<char> seen(blocked.size(), 0);
    std::queue<int> open;
    if (int c = index(from.x, from.z); c >= 0 && !blocked[static_cast<size_t>(c)]) {
      seen[static_cast<size_t>(c)] = 1;
      open.push(c);
    }
    while (!open.empty()) {
      const int c = open.front();
      open.pop();
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          const int i = c % nx + dx, k = c / nx + dz;
          if (i < 0 || k < 0 || i >= nx || k >= nz) continue;
          const size_t n = static_cast<size_t>(k * nx + i);
          if (blocked[n] || seen[n]) continue;
          seen[n] = 1;
          open.push(static_cast<int>(n));
        }
    }
    return seen;
  }
  // A reached cell within `radius` metres of the point.
  bool near(const std::vector<char>& reached, const Vec3& p, float radius) const {
    for (float dz = -radius; dz <= radius; dz += kCell)
      for (float dx = -radius; dx <= radius; dx += kCell)
        if (int c = index(p.x + dx, p.z + dz); c >= 0 && reached[static_cast<size_t>(c)]) return true;
    return false;
  }
};

// Mines and deadly volumes, sampled every metre or so, as the bot reads them.
std::vector<Vec3> hazards() {
  std::vector<Vec3> out;
  std::vector<HitScript*> mines;
  eng::engine().findObjectsOfType(mines);
  for (HitScript* m : mines) out.push_back(m->transform().position());
  std::vector<DestroyPlayer*> deadly;
  eng::engine().findObjectsOfType(deadly);
  for (DestroyPlayer* d : deadly)
    if (auto* box = d->gameObject().getComponent<eng::BoxCollider>()) {
      const Vec3 size = box->size();
      for (float x = -size.x * 0.5f; x <= size.x * 0.5f; x += 1.0f)
        for (float z = -size.z * 0.5f; z <= size.z * 0.5f; z += 1.0f) out.push_back(d->transform().transformPoint({x, 0, z}));
    }
  return out;
}

// Where a route's mover is, every few metres of one lap, by the mover's own
// rule (turn a share of the way toward the waypoint it heads for each frame,
// the next waypoint once inside the 28 m zone). Empty when a lap takes
// longer than three times its length at the mover's speed: a loop it cannot follow.
std::vector<Vec2> lap(const std::vector<Vec2>& loop, Vec2 at, int next, float speed, float rotationSpeed, float heading) {
  std::vector<Vec2> path;
  float perimeter = 0.0f;
  for (size_t i = 0; i < loop.size(); ++i) perimeter += glm::length(loop[(i + 1) % loop.size()] - loop[i]);
  const float dt = 1.0f / 60.0f;
  int passed = 0;
  for (float t = 0; t < 3.0f * perimeter / speed; t += dt) {
    const Vec2 goal = loop[static_cast<size_t>(next)];
    if (std::fabs(goal.x - at.x) < 14.0f && std::fabs(goal.y - at.y) < 14.0f) {
      next = (next + 1) % static_cast<int>(loop.size());
      if (++passed > static_cast<int>(loop.size())) return path;
      continue;
    }
    const float want = std::atan2(goal.x - at.x, goal.y - at.y);
    float turn = std::remainder(want - heading, 2.0f * glm::pi<float>());
    heading += turn * std::min(1.0f, rotationSpeed * speed * dt);
    at += Vec2(std::sin(heading), std::cos(heading)) * speed * dt;
    if (path.empty() || glm::length(at - path.back()) > 4.0f) path.push_back(at);
  }
  return {};
}

// Everything unfair about the missions of the loaded gameplay scene, one
// line each, "mission N: ..."; empty when each is fair to a player who does
// what its instructions say.
std::vector<std::string> designFaults(const GamePlayHarness& h, const std::vector<MissionData>& missions) {
  std::vector<std::string> faults;
  const std::vector<Vec3> dangers = hazards();
  const PlaneController plane;
  // Full throttle pushes it on by moveSpeed x step each step, and drag takes
  // its share: the speed where the two meet.
  const float planeTop = plane.moveSpeed * eng::Time::fixedDeltaTime() / plane.planeDrag;
  const float planeTurn = plane.rotationSpeedH / eng::Time::fixedDeltaTime();  // degrees a second
  // What the instructions must say for each form: its name, the key that
  // changes into it (the robot is the start) and the one that fights.
  const std::map<std::string, std::vector<std::string>> keysOf = {
      {"robot", {"Q", "left"}}, {"car", {"V", "left mouse"}}, {"plane", {"T", "K"}}};
  auto at = [](const Vec2& q) { return std::to_string(static_cast<int>(q.x)) + ", " + std::to_string(static_cast<int>(q.y)); };

  for (size_t i = 0; i < missions.size(); ++i) {
    const MissionData& m = missions[i];
    const std::string n = std::to_string(i + 1);
    auto fault = [&](const std::string& what) { faults.push_back("mission " + n + ": " + what); };
    if (m.forms.empty()) fault("the instructions name no form");
    for (const std::string& form : m.forms) {
      if (m.levelInstructions.find(form) == std::string::npos) fault("the instructions do not name the " + form);
      for (const std::string& key : keysOf.at(form))
        if (m.levelInstructions.find(key) == std::string::npos) fault("the instructions do not give the " + form + "'s key " + key);
    }
    // The robot's and the car's missile come with the bazooka, which a player
    // who picks the mission from the select may not own: without the plane
    // (whose missiles are its own) a missile named is one the bazooka brings.
    if (!names(m, "plane") && m.levelInstructions.find("missile") != std::string::npos &&
        m.levelInstructions.find("bazooka") == std::string::npos)
      fault("the instructions name a missile without saying it comes with the bazooka");
    eng::GameObject* group = h.obj("Mission" + n);
    eng::GameObject* startPoint = h.obj("Mission" + n + "Start");
    if (!group || !startPoint) {
      fault("not built");
      continue;
    }
    const Vec3 start = startPoint->transform().position();

    // Nothing buried: the start and each ground target stand on the ground
    // or a deck, with no scenery over their footprint.
    auto standsClear = [](const Vec3& p, float radius) {
      for (const Vec2 o : {Vec2(0), Vec2(radius, 0), Vec2(-radius, 0), Vec2(0, radius), Vec2(0, -radius)})
        if (surfaceAt(p.x + o.x, p.z + o.y) > p.y + 0.3f) return false;
      return p.y >= mapGroundHeight(p.x, p.z) - 0.3f;
    };
    if (!standsClear(start, 0.6f)) fault("the start is buried");

    Vec2 lo{start.x, start.z}, hi = lo;
    for (const eng::Transform* t : group->transform().children()) {
      lo = glm::min(lo, Vec2(t->position().x, t->position().z));
      hi = glm::max(hi, Vec2(t->position().x, t->position().z));
    }
    const WalkGrid robotGrid(lo - 40.0f, hi + 40.0f, dangers, 0);
    const WalkGrid carGrid(lo - 40.0f, hi + 40.0f, dangers, 1);
    const std::vector<char> onFoot = robotGrid.reach(start), byCar = carGrid.reach(start);

    for (size_t k = 0; k < m.targets.size(); ++k) {
      const MissionTarget& spec = m.targets[k];
      const std::string what = "target " + std::to_string(k + 1) + " (" + spec.kind + ")";
      eng::GameObject* built = h.obj("Mission" + n + "Target" + std::to_string(k + 1));
      if (!built) {
        fault(what + " is not built");
        continue;
      }
      const eng::Transform& t = built->transform();
      const Vec3 p = t.position();
      if (spec.kind == "aircraft") {
        // In the air within the plane's reach: a named plane, slower than it
        // and turning no tighter, on a loop it flies round, clear of what is
        // under it and below the ceiling.
        if (!names(m, "plane")) fault(what + " needs the plane, which the instructions do not name");
        if (spec.speed > 0.6f * planeTop) fault(what + " is too fast for the plane");
        if (spec.rotationSpeed * spec.speed * 90.0f > 0.8f * planeTurn) fault(what + " turns tighter than the plane");
        const std::vector<Vec2> path = lap(m.wayPointLoops[static_cast<size_t>(spec.loop)], {p.x, p.z}, spec.loopStart,
                                           spec.speed, spec.rotationSpeed, glm::radians(t.eulerAngles().y));
        if (path.empty()) fault(what + " cannot follow its loop");
        for (const Vec2& q : path) {
          if (p.y - surfaceAt(q.x, q.y) < kAirClearance) {
            fault(what + " flies too low over " + at(q));
            break;
          }
          if (p.y - mapGroundHeight(q.x, q.y) > kAirCeiling) {
            fault(what + " flies above the plane's ceiling at " + at(q));
            break;
          }
        }
        continue;
      }
      if (!standsClear(p, spec.kind == "soldier" ? 0.5f : 1.5f)) fault(what + " is buried");
      // On the ground: reachable from the start by a named ground form; the
      // plane's missiles reach armour, never a soldier.
      const bool armour = spec.kind != "soldier";
      const bool reached = (names(m, "robot") && robotGrid.near(onFoot, p, 6.0f)) ||
                           (names(m, "car") && carGrid.near(byCar, p, 8.0f)) || (names(m, "plane") && armour);
      if (!reached) fault(what + " cannot be reached from the start by the forms named");
      // A ground route stays on level ground: a mover keeps its height.
      if (spec.loop >= 0) {
        const std::vector<Vec2> path = lap(m.wayPointLoops[static_cast<size_t>(spec.loop)], {p.x, p.z}, spec.loopStart,
                                           spec.speed, spec.rotationSpeed, glm::radians(t.eulerAngles().y));
        if (path.empty()) fault(what + " cannot follow its loop");
        for (const Vec2& q : path)
          if (std::fabs(surfaceAt(q.x, q.y) - p.y) > 0.5f) {
            fault(what + " leaves the level ground (or meets scenery) at " + at(q));
            break;
          }
      }
    }

    // No start in an enemy's line of fire: every gun within its range of the
    // start has scenery between its muzzle and the player's chest.
    const Vec3 chest = start + Vec3(0, 1.2f, 0);
    for (eng::Transform* t : group->transform().children()) {
      EnemyFireGrounded* gun = vehicleShooter(t->gameObject());
      if (!gun) gun = t->gameObject().getComponent<EnemyFireGrounded>();
      if (!gun) continue;
      const Vec3 muzzle = gun->bulletSpawnLocation ? gun->bulletSpawnLocation->position() : gun->transform().position() + Vec3(0, 1.2f, 0);
      const Vec3 d = chest - gun->transform().position();
      if (glm::dot(d, d) >= gun->maxRange) continue;
      eng::RaycastHit hit;
      if (!eng::Physics::linecast(muzzle, chest, hit, layers::kSceneryMask))
        fault(t->gameObject().name() + " has the start in its line of fire");
    }
  }
  return faults;
}

std::string lines(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

TEST(MissionDesign, EveryMissionIsFairToAPlayerWhoFollowsItsInstructions) {
  std::vector<MissionData> missions;
  std::string error;
  ASSERT_TRUE(loadMissions(missions, error)) << error;
  ASSERT_EQ(missions.size(), 10u);
  GamePlayHarness h;
  h.load();
  const std::vector<std::string> faults = designFaults(h, missions);
  EXPECT_TRUE(faults.empty()) << lines(faults);
}

// The check finds what it is for: one mission of the real map with a
// soldier inside the fuel tank, a turret that has the start in the open
// before it, a soldier on top of the radar hill where no robot can climb, an
// aircraft faster than the plane that also turns too wide for its own loop,
// instructions without the plane's key, and a second mission that names the
// car's missile as if every player had the bazooka.
TEST(MissionDesign, TheCheckFindsEachKindOfFault) {
  DataFolder data;
  data.write("missions.json", R"({"missions": [{
      "levelTime": 60, "forms": ["robot", "plane"],
      "levelInstructions": "As the robot: Q, then the left button. Then the plane with T.",
      "playerPos": [0, 0, 0], "zone": {"position": [0, 0, 8], "missionText": "A bad mission."},
      "targets": [
        {"kind": "soldier", "position": [34, 0, 56]},
        {"kind": "turret", "position": [0, 0, -30]},
        {"kind": "soldier", "position": [44, 8, -118]},
        {"kind": "aircraft", "position": [0, 60, 100], "route": {"loop": 0, "speed": 30, "rotationSpeed": 0.01}}],
      "wayPointLoops": [[[0, 100], [150, 100], [150, 250], [0, 250]]]},
      {"levelTime": 60, "forms": ["robot", "car"],
      "levelInstructions": "As the robot: Q, then the left button; as the car: V, the left mouse and the missile.",
      "playerPos": [0, 0, 0], "zone": {"position": [0, 0, 8], "missionText": "A missile not owned."},
      "targets": []}]})");
  std::vector<MissionData> missions;
  std::string error;
  ASSERT_TRUE(loadMissions(missions, error)) << error;
  GamePlayHarness h({{"ActiveLevel", 0}});
  h.load();
  const std::vector<std::string> faults = designFaults(h, missions);
  const std::string all = lines(faults);
  for (const char* expected : {"mission 1: the instructions do not give the plane's key K",
                               "mission 1: target 1 (soldier) is buried",
                               "mission 1: Mission1Target2 has the start in its line of fire",
                               "mission 1: target 3 (soldier) cannot be reached from the start by the forms named",
                               "mission 1: target 4 (aircraft) is too fast for the plane",
                               "mission 1: target 4 (aircraft) cannot follow its loop",
                               "mission 2: the instructions name a missile without saying it comes with the bazooka"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nfound:\n" << all;
  EXPECT_EQ(faults.size(), 7u) << all;
}

}  // namespace
}  // namespace game
